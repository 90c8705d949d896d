#!/usr/bin/env bash
# Saves over a file in place, cut short at every step: ended there as by a kill, or with the
# step failing. After a kill the next read puts the old bytes back; after a failure the save
# puts them back itself and says it failed. Either way no reader ever gets torn bytes and no
# rollback copy stays behind. The replace is refused by a fault as well, so the in-place
# path runs on any system.
#   interrupted_save.sh INTERRUPTER WORK_DIR [EMULATOR...]
# The rollback copies go to the user's own folder, found from the user database whatever the
# environment says (Linux: ~/.cache/q820, or /tmp/q820-UID-N for a user without a home of
# its own), or under Wine to the Windows user's folders inside the prefix: they are searched
# there, told apart from other tests' copies by the target's file number, which ends the
# copy's name (the file's identity) on both systems.
set -u
interrupter=$1 work=$2
shift 2
emulator=("$@")
rm -rf "$work" && mkdir -p "$work"
copy_places() {  # a Windows program keeps its copies in the prefix; any other in the user's
  if [[ $interrupter != *.exe ]]; then
    echo "$(getent passwd "$(id -u)" | cut -d: -f6)/.cache/q820"
    ls -d /tmp/q820-"$(id -u)"-* 2>/dev/null
  else
    echo "${WINEPREFIX:-$HOME/.wine}/drive_c/users"
  fi
}
failures=0
check() {  # check DESCRIPTION COMMAND...: the command must succeed
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
target_number=none target_birth=none
fresh() {  # fresh SOURCE: the target gets SOURCE's bytes (as the same file when it exists)
  cp "$1" "$target" && target_number=$(stat -c %i "$target") && target_birth=$(stat -c %W "$target")
}
# The rollback copies of the target left behind, named after its identity: the file number
# (Windows), or on Linux the number and the birth time where the file system has one, so
# that a copy an earlier run left of another file under a reused number is not counted.
leftover_copies() {
  find $(copy_places) -name 'q820-rollback-*' 2>/dev/null |
    grep -c -- "-$target_number\.tmp\$\|-$target_number-$target_birth-[0-9]*\.tmp\$"
}
# The steps of saving as the library names them (the interrupter prints its table): a fault
# at a name it does not have would never act, and its case would pass without testing anything.
mapfile -t save_steps < <("${emulator[@]}" "$interrupter" steps 2>/dev/null | tr -d '\r')
((${#save_steps[@]} > 0)) || { echo "FAIL the interrupter names no steps of saving"; exit 1; }
interrupter_run() {  # interrupter_run COMMAND TARGET [ARGS...]: the exit code
  local argument step
  for argument in "$@"; do
    [[ $argument == kill:*:* || $argument == fail:*:* ]] || continue
    step=${argument#*:}
    step=${step%:*}
    [[ " ${save_steps[*]} " == *" $step "* ]] ||
      { echo "FAIL $argument: the library has no step of saving called $step"; exit 1; }
  done
  "${emulator[@]}" "$interrupter" "$@" 2>/dev/null
}

# Old and new contents of several pieces (the copies go a megabyte at a time), the new
# longer than the old and shorter.
make_bytes() {  # make_bytes FILE KIBIBYTES SEED
  awk -v n="$2" -v s="$3" 'BEGIN { for (i = 0; i < n * 16; i++) printf "%s %063d\n", s, i }' >"$1"
}
make_bytes "$work/old" 2600 old
make_bytes "$work/longer" 3700 new
make_bytes "$work/shorter" 1500 short
make_bytes "$work/host" 3200 host
target=$work/TARGET.TXT
torn_on_disk=0 kills=0

# --- Killed at each step: the next read puts the old bytes back -----------------------
kill_steps=(rollback-create:1 rollback-copy:1 rollback-copy:3 rollback-seal:1 overwrite:1
            overwrite:2 overwrite-length:1 overwrite-flush:1 rollback-discard:1)
for new in longer shorter; do
  for step in "${kill_steps[@]}"; do
    fresh "$work/old"
    interrupter_run save "$target" "$work/$new" fail:replace:0 "kill:$step"
    code=$?
    kills=$((kills + 1))
    check "$new, killed at $step: ended there (got $code)" test "$code" -eq 137
    cmp -s "$target" "$work/old" || cmp -s "$target" "$work/$new" || torn_on_disk=$((torn_on_disk + 1))
    interrupter_run read "$target"
    code=$?
    check "$new, killed at $step: the next read succeeds (got $code)" test "$code" -eq 0
    check "$new, killed at $step: the file holds the old bytes" cmp -s "$target" "$work/old"
    check "$new, killed at $step: no rollback copy left" test "$(leftover_copies)" -eq 0
  done
done
echo "in-place saves killed at each step: $kills kills, $torn_on_disk left the file torn on disk, all restored by the next read"

# --- A step that fails: the save says so and the file keeps its old bytes -------------
fail_steps=(rollback-create:1 rollback-copy:2 rollback-seal:1 overwrite:1 overwrite:2
            overwrite-length:1 overwrite-flush:1)
for step in "${fail_steps[@]}"; do
  fresh "$work/old"
  interrupter_run save "$target" "$work/longer" fail:replace:0 "fail:$step"
  code=$?
  check "$step failing: the save fails (got $code)" test "$code" -eq 1
  check "$step failing: the file holds the old bytes" cmp -s "$target" "$work/old"
  check "$step failing: no rollback copy left" test "$(leftover_copies)" -eq 0
done

# --- Putting the old bytes back fails too: the file goes (the folder allows it) --------
fresh "$work/old"
interrupter_run save "$target" "$work/longer" fail:replace:0 fail:overwrite:2 fail:restore:1
code=$?
check "copy and restore failing: the save fails (got $code)" test "$code" -eq 1
check "copy and restore failing: no torn file remains" test ! -e "$target"
check "copy and restore failing: no rollback copy left" test "$(leftover_copies)" -eq 0

# --- Killed while putting the old bytes back: the next read finishes it ----------------
fresh "$work/old"
interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:2
# The search for leftovers finds a copy that is there: the checks above can fail.
check "killed while writing: its copy is found where copies go" test "$(leftover_copies)" -eq 1
interrupter_run read "$target" kill:restore:2
code=$?
check "killed while restoring: ended there (got $code)" test "$code" -eq 137
interrupter_run read "$target"
check "killed while restoring: the next read puts the old bytes back" cmp -s "$target" "$work/old"
check "killed while restoring: no rollback copy left" test "$(leftover_copies)" -eq 0

# --- A complete save in place: the new bytes, nothing left ----------------------------
fresh "$work/old"
interrupter_run save "$target" "$work/shorter" fail:replace:0
code=$?
check "in-place save: succeeds (got $code)" test "$code" -eq 0
check "in-place save: the file holds the new bytes" cmp -s "$target" "$work/shorter"
check "in-place save: no rollback copy left" test "$(leftover_copies)" -eq 0

# --- Another program writes the file after the kill (the host's next selection, truncated and
# rewritten: the same file): the copy is dropped, the new contents kept ----------------
for rewrite in "$work/shorter" "$work/host"; do
  fresh "$work/old"
  interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:2
  cat "$rewrite" >"$target"
  interrupter_run read "$target"
  code=$?
  check "rewritten after the kill ($(basename "$rewrite")): the read succeeds (got $code)" test "$code" -eq 0
  check "rewritten after the kill ($(basename "$rewrite")): the later contents stay" cmp -s "$target" "$rewrite"
  check "rewritten after the kill ($(basename "$rewrite")): no rollback copy left" test "$(leftover_copies)" -eq 0
done

# --- A later file under the killed file's identity (a reused file number: here the same
# file, emptied and given other contents of the old length) is never given its bytes ------
fresh "$work/old"
interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:1
tr 'a-z' 'A-Z' <"$work/old" >"$work/other"
cat "$work/other" >"$target"
interrupter_run read "$target"
check "another file under the identity: its contents stay" cmp -s "$target" "$work/other"
check "another file under the identity: no rollback copy left" test "$(leftover_copies)" -eq 0

# --- Nothing stays for good: a later run removes the copy of a file that is gone, and the
# lock files of ended runs --------------------------------------------------------------
fresh "$work/old"
interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:2
rm "$target"
mkdir -p "$work/folder"
interrupter_run lock "$work/folder"
check "a later run removes the copy of a file that is gone" test "$(leftover_copies)" -eq 0
if [ ${#emulator[@]} -eq 0 ]; then
  lock_files() {  # the lock files of the run lock of FOLDER
    find $(copy_places) -name "q820-run-$(stat -c '%d-%i' "$1").lock" 2>/dev/null | wc -l
  }
  interrupter_run lock "$work"
  interrupter_run lock "$work/folder"
  check "a later run removes the lock files of ended runs" test "$(lock_files "$work")" -eq 0
fi

# --- A run that still writes the file (holds its lock) is waited for, a bounded time ---
if [ ${#emulator[@]} -eq 0 ] && command -v python3 >/dev/null; then
  hold() {  # hold SECONDS: locks the file as a writer does while a read starts; prints the
            # read's exit code and whether the file was left alone while locked (1)
    python3 - "$target" "$interrupter" "$1" <<'EOF2'
import fcntl, subprocess, sys, time
with open(sys.argv[1], "r+b") as held:
    fcntl.lockf(held, fcntl.LOCK_EX | fcntl.LOCK_NB)
    before = held.read()  # through the one handle: closing another would drop the lock
    reader = subprocess.Popen([sys.argv[2], "read", sys.argv[1]], stderr=subprocess.DEVNULL)
    time.sleep(float(sys.argv[3]))
    held.seek(0)
    untouched = held.read() == before
    fcntl.lockf(held, fcntl.LOCK_UN)
    print(reader.wait(), int(untouched))
EOF2
  }
  fresh "$work/old"
  interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:2
  result=$(hold 1)
  check "locked for a second: the read waits, then succeeds (got $result)" test "$result" = "0 1"
  check "locked for a second: then the old bytes are back" cmp -s "$target" "$work/old"
  fresh "$work/old"
  interrupter_run save "$target" "$work/longer" fail:replace:0 kill:overwrite:2
  result=$(hold 28)
  check "locked past the wait: the read fails, the file untouched (got $result)" test "$result" = "1 1"
fi

exit $((failures > 0))
