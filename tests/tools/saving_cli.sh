#!/usr/bin/env bash
# Saving from the tools: targets that are not regular files, a link on the in-place path, a
# full disk on the in-place path, two writers of one file at once, four q820-batch runs on
# one folder at once, an unreadable exchange file, exchange and settings files that are not
# regular files, a folder that cannot be entered, jwtool and q820-batch on one exchange file,
# the run lock from another network namespace, a run lock that cannot be taken, names that
# are not UTF-8, a short name in a folder near the limit on path lengths, a refusal whose
# settings cannot be kept, a read-only settings file, and runs killed at random moments (no
# torn file, no leftover), on the in-place path too (the next reader gets the old bytes back).
# The in-place cases run as an ordinary user in a folder that refuses new entries (as root:
# the user nobody).
#   saving_cli.sh BATCH JWTOOL FIXTURES_DIR WORK_DIR [KILL_RUNS] [BATCH_ROUNDS]
set -u
batch=$1 jwtool=$2 fixtures=$3 work=$4 kill_runs=${5:-40} rounds=${6:-8}
rm -rf "$work" && mkdir -p "$work" && chmod 755 "$work"
failures=0
check() {  # check DESCRIPTION COMMAND...: the command must succeed
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
same() { cmp -s "$1" "$2"; }
lines() { wc -l <"$1"; }

# Runs a command as an ordinary user; `own PATH...` hands files to that user.
if [ "$(id -u)" -eq 0 ]; then
  as_user() { setpriv --reuid=65534 --regid=65534 --clear-groups "$@"; }
  own() { chown 65534:65534 "$@"; }
  # The build may sit below a folder that user cannot enter (a checkout in a private temporary
  # folder): then the programs and the work run from a folder of their own that it can.
  if ! as_user test -x "$batch" -a -x "$jwtool" -a -x "$work"; then
    reachable=$(mktemp -d /tmp/q820-saving.XXXXXX) && chmod 755 "$reachable" || exit 1
    trap 'rm -rf "$reachable"' EXIT
    cp "$batch" "$jwtool" "$reachable/"
    batch=$reachable/$(basename "$batch") jwtool=$reachable/$(basename "$jwtool") work=$reachable/work
    mkdir -p "$work" && chmod 755 "$work"
  fi
else
  as_user() { "$@"; }
  own() { :; }
fi

# Two large exchange files (the echo takes a while) and their echoes.
worked=$fixtures/app/batch/worked_example/input
make_input() {  # make_input FILE OFFSET
  { cat "$worked/JWC_TEMP.TXT"
    awk -v k="$2" 'BEGIN { for (i = 0; i < 300000; i++) printf "%d %d %d %d\r\n", i, i + k, i + 2, i + 3 }'
  } >"$1"
}
make_input "$work/a.in" 1
make_input "$work/b.in" 7
"$jwtool" echo "$work/a.in" "$work/a.out" && "$jwtool" echo "$work/b.in" "$work/b.out"
check "the echoes to compare with are made" test -s "$work/a.out" -a -s "$work/b.out"
own "$work/a.in" "$work/b.in"

# --- Targets that are not regular files: refused with one line, never replaced ---------
dv=$work/dv
mkdir -p "$dv/folder"
ln -s /dev/null "$dv/null-link"
mkfifo "$dv/fifo"
ln -s folder "$dv/folder-link"
python3 -c "import socket, sys; socket.socket(socket.AF_UNIX).bind(sys.argv[1])" "$dv/socket"
targets=("$dv/null-link" "$dv/fifo" "$dv/folder" "$dv/folder-link" "$dv/socket")
# A device of its own rather than the system's /dev/null, which a faulty build would replace.
[ "$(id -u)" -eq 0 ] && mknod -m 666 "$dv/null" c 1 3 2>/dev/null && targets+=("$dv/null")
for target in "${targets[@]}"; do
  kind=$(stat -L -c %F "$target")
  before=$(ls -A "$dv" | sort | tr '\n' ' ')
  timeout 20 "$jwtool" echo "$work/a.in" "$target" 2>"$work/stderr"
  code=$?
  check "$target ($kind): exit 7 (got $code)" test "$code" -eq 7
  check "$target: one line on stderr" test "$(lines "$work/stderr")" -eq 1
  check "$target: still a $kind" test "$(stat -L -c %F "$target")" = "$kind"
  check "$target: nothing added to the folder" test "$(ls -A "$dv" | sort | tr '\n' ' ')" = "$before"
done

# --- The in-place path never follows a link ---------------------------------------------
mkdir -p "$work/ro-link"
echo "outside bytes" >"$work/outside.txt"
own "$work/outside.txt"
ln -s ../outside.txt "$work/ro-link/link.txt"
chmod 555 "$work/ro-link"
as_user "$jwtool" echo "$work/a.in" "$work/ro-link/link.txt" 2>"$work/stderr"
code=$?
check "link to an outside file on the in-place path: exit 1 (got $code)" test "$code" -eq 1
check "the outside file is untouched" test "$(cat "$work/outside.txt")" = "outside bytes"
check "the link is still a link" test -L "$work/ro-link/link.txt"

# --- A full disk on the in-place path keeps the old file --------------------------------
mkdir -p "$work/full"
if [ "$(id -u)" -eq 0 ] && mount -t tmpfs -o size=1m tmpfs "$work/full" 2>/dev/null; then
  echo "old complete file" >"$work/full/OUT.TXT"
  own "$work/full/OUT.TXT"
  chmod 555 "$work/full"
  as_user "$jwtool" echo "$work/a.in" "$work/full/OUT.TXT" 2>"$work/stderr"
  code=$?
  check "full disk, in place: exit 1 (got $code)" test "$code" -eq 1
  check "full disk, in place: the old file is complete" test "$(cat "$work/full/OUT.TXT")" = "old complete file"
  check "full disk, in place: nothing else in the folder" test "$(ls -A "$work/full")" = "OUT.TXT"
  umount "$work/full"
else
  echo "skip full disk on the in-place path (needs root to mount a small tmpfs)"
fi

# --- Two writers of one file in place at once -------------------------------------------
mkdir -p "$work/pair"
cp "$work/a.out" "$work/pair/OUT.TXT"
own "$work/pair/OUT.TXT"
chmod 555 "$work/pair"
torn=0 saved=0
for round in $(seq 1 "$rounds"); do
  as_user "$jwtool" echo "$work/a.in" "$work/pair/OUT.TXT" 2>/dev/null & first=$!
  as_user "$jwtool" echo "$work/b.in" "$work/pair/OUT.TXT" 2>/dev/null & second=$!
  wait $first; c1=$?
  wait $second; c2=$?
  for c in $c1 $c2; do
    check "concurrent in-place writer: exit 0 or 4 (got $c)" test "$c" -eq 0 -o "$c" -eq 4
    [ "$c" -eq 0 ] && saved=$((saved + 1))
  done
  same "$work/pair/OUT.TXT" "$work/a.out" || same "$work/pair/OUT.TXT" "$work/b.out" || torn=$((torn + 1))
done
echo "concurrent in-place pairs: $rounds rounds, $saved saves reported, $torn torn"
check "no concurrent in-place pair tears the file" test "$torn" -eq 0
check "the in-place folder holds only its file" test "$(ls -A "$work/pair")" = "OUT.TXT"

# --- An exchange file that exists but cannot be read ------------------------------------
mkdir -p "$work/unreadable"
cp "$worked"/* "$work/unreadable/"
chmod 000 "$work/unreadable/JWC_TEMP.TXT"
own -R "$work/unreadable"
cp "$worked/q731.dat" "$work/settings.before"
as_user "$batch" "$work/unreadable" 2>"$work/stderr"
code=$?
check "unreadable exchange file: exit 7 (got $code)" test "$code" -eq 7
check "unreadable exchange file: one line naming it" \
  bash -c "test \$(wc -l <'$work/stderr') -eq 1 && grep -q 'JWC_TEMP.TXT」を読み込めません' '$work/stderr'"
check "unreadable exchange file: the settings are untouched" same "$work/unreadable/q731.dat" "$work/settings.before"

# --- An exchange file that is not a regular file: read without waiting, refused ---------
# Each kind once as JWC_TEMP.TXT (q820-batch: exit 7, nothing written) and as jwtool's IN
# (exit 6); a FIFO with no writer would hang a reader that waits for one. A folder and a link
# that loops are names that exist as well: unreadable, not missing.
mkdir -p "$work/kinds"
make_kind() {  # make_kind KIND PATH
  case $1 in
    fifo) mkfifo "$2" ;;
    device-link) ln -s /dev/zero "$2" ;;
    device) mknod -m 666 "$2" c 1 5 2>/dev/null ;;
    folder) mkdir "$2" ;;
    link-loop) ln -s "$(basename "$2")" "$2" ;;
  esac
}
fifo_runs=0 fifo_ok=0
for kind in fifo device-link device folder link-loop; do
  folder=$work/kinds/$kind
  rm -rf "$folder" && mkdir -p "$folder" && cp "$worked/q731.dat" "$folder/"
  make_kind "$kind" "$folder/JWC_TEMP.TXT" || { echo "skip $kind (needs root)"; continue; }
  timeout 20 "$batch" "$folder" 2>"$work/stderr"
  code=$?
  fifo_runs=$((fifo_runs + 1)); [ "$code" -eq 7 ] && fifo_ok=$((fifo_ok + 1))
  check "JWC_TEMP.TXT as $kind: exit 7 (got $code)" test "$code" -eq 7
  check "JWC_TEMP.TXT as $kind: one line naming it" grep -q 'JWC_TEMP.TXT」を読み込めません' "$work/stderr"
  check "JWC_TEMP.TXT as $kind: the settings are untouched" same "$folder/q731.dat" "$worked/q731.dat"
  timeout 20 "$jwtool" echo "$folder/JWC_TEMP.TXT" "$folder/OUT.TXT" 2>"$work/stderr"
  code=$?
  check "jwtool echo from $kind: exit 6 (got $code)" test "$code" -eq 6
  check "jwtool echo from $kind: no OUT written" test ! -e "$folder/OUT.TXT"
done
echo "exchange files that are not regular files: $fifo_runs kinds, $fifo_ok refused with exit 7"

# --- A settings file that exists but cannot be read: exit 8, nothing written -----------
# Never taken as the defaults (which would then be saved over it); a folder that cannot be
# entered is told as such (exit 9) rather than read as an empty one.
settings_cases=0 settings_ok=0
for kind in unreadable fifo folder device-link; do
  folder=$work/settings/$kind
  rm -rf "$folder" && mkdir -p "$folder" && cp "$worked/JWC_TEMP.TXT" "$folder/"
  case $kind in
    unreadable) cp "$worked/q731.dat" "$folder/" && chmod 000 "$folder/q731.dat" ;;
    fifo) mkfifo "$folder/q731.dat" ;;
    folder) mkdir "$folder/q731.dat" ;;
    device-link) ln -s /dev/zero "$folder/q731.dat" ;;
  esac
  own -R "$folder"
  as_user timeout 20 "$batch" "$folder" 2>"$work/stderr"
  code=$?
  settings_cases=$((settings_cases + 1)); [ "$code" -eq 8 ] && settings_ok=$((settings_ok + 1))
  check "q731.dat $kind: exit 8 (got $code)" test "$code" -eq 8
  check "q731.dat $kind: one line naming it" \
    bash -c "test \$(wc -l <'$work/stderr') -eq 1 && grep -q 'q731.dat」を読み込めません' '$work/stderr'"
  check "q731.dat $kind: the exchange file is untouched" same "$folder/JWC_TEMP.TXT" "$worked/JWC_TEMP.TXT"
done
echo "settings files that cannot be read: $settings_cases kinds, $settings_ok with exit 8"
closed=$work/settings/closed
mkdir -p "$closed" && cp "$worked"/* "$closed/" && own -R "$closed" && chmod 600 "$closed"
as_user "$batch" "$closed" 2>"$work/stderr"
code=$?
chmod 755 "$closed"
check "a folder that cannot be entered: exit 9 (got $code)" test "$code" -eq 9
check "a folder that cannot be entered: one line" grep -q '」に入れません' "$work/stderr"
check "a folder that cannot be entered: untouched" same "$closed/q731.dat" "$worked/q731.dat"

# --- jwtool and q820-batch writing the same JWC_TEMP.TXT exclude each other --------------
# A round counts when the other program starts once jwtool holds its lock (a lock file open)
# and jwtool is still running when the other has ended; the machine's pace decides how many.
holds_lock() {  # holds_lock PID: waits up to 5 s until PID has its lock file open
  for _ in $(seq 1 100); do
    ls -l "/proc/$1/fd" 2>/dev/null | grep -q '\.lock$' && return 0
    sleep 0.05
  done
  return 1
}
mkdir -p "$work/shared"
excluded=0 both=0
for round in $(seq 1 "$rounds"); do
  cp "$worked/q731.dat" "$work/shared/" && cp "$work/a.in" "$work/shared/JWC_TEMP.TXT"
  "$jwtool" echo "$work/b.in" "$work/shared/JWC_TEMP.TXT" 2>/dev/null & echo_pid=$!
  holds_lock $echo_pid || { wait $echo_pid; continue; }
  "$batch" "$work/shared" 2>/dev/null
  batch_code=$?
  kill -0 $echo_pid 2>/dev/null && overlapped=1 || overlapped=0
  wait $echo_pid
  [ "$overlapped" -eq 1 ] && [ "$batch_code" -eq 6 ] && excluded=$((excluded + 1))
  [ "$overlapped" -eq 1 ] && [ "$batch_code" -ne 6 ] && both=$((both + 1))
done
echo "jwtool and q820-batch on one JWC_TEMP.TXT: $rounds rounds, $excluded overlapping with the batch refused (6), $both overlapping with the batch not refused"
check "the batch never runs while jwtool writes its exchange file" test "$both" -eq 0

# --- The run lock is seen from another network namespace too --------------------------
if [ "$(id -u)" -eq 0 ] && unshare -n true 2>/dev/null; then
  mkdir -p "$work/netns"
  seen=0 missed=0
  for round in $(seq 1 "$rounds"); do
    "$jwtool" echo "$work/a.in" "$work/netns/OUT.TXT" 2>/dev/null & holder=$!
    holds_lock $holder || { wait $holder; continue; }
    unshare -n "$jwtool" echo "$work/b.in" "$work/netns/OUT.TXT" 2>/dev/null
    code=$?
    kill -0 $holder 2>/dev/null && overlapped=1 || overlapped=0
    wait $holder
    [ "$overlapped" -eq 1 ] && { [ "$code" -eq 4 ] && seen=$((seen + 1)) || missed=$((missed + 1)); }
  done
  echo "run lock from another network namespace: $rounds rounds, $seen overlapping refused (4), $missed overlapping not refused"
  check "a run in another network namespace sees the lock" test "$missed" -eq 0
else
  echo "skip the lock from another network namespace (needs root and unshare)"
fi

# --- Names that are not UTF-8 are kept byte for byte ----------------------------------
odd=$work/$'dir\xff\xfe'
mkdir -p "$odd" && cp "$worked"/* "$odd/"
"$batch" "$odd" 2>"$work/stderr"
code=$?
check "a folder named with bytes that are not UTF-8: exit 0 (got $code)" test "$code" -eq 0
check "that folder holds just its two files" test "$(ls -A "$odd" | wc -l)" -eq 2
check "its exchange file was rewritten" bash -c "! cmp -s '$odd/JWC_TEMP.TXT' '$worked/JWC_TEMP.TXT'"
"$jwtool" echo "$work/a.in" "$work/"$'out\xe9.txt'
code=$?
check "jwtool echo to a name that is not UTF-8: exit 0 (got $code)" test "$code" -eq 0
check "OUT has exactly its name" same "$work/"$'out\xe9.txt' "$work/a.out"
check "nothing under another name" test "$(ls -A "$work" | grep -c $'\xef\xbf\xbd')" -eq 0

# --- A short name at the end of a path near the system's limit on path lengths ---------
# The temporary file's name is longer than the target's, so its full path would pass the
# limit: it is named within its folder.
deep=$work/deep
part=$(printf 'd%.0s' $(seq 1 200))
while [ $((${#deep} + 201)) -lt 3900 ]; do deep=$deep/$part; done
deep=$deep/$(printf 'e%.0s' $(seq 1 $((4090 - ${#deep} - 1))))
mkdir -p "$deep"
for round in new replaced; do
  "$jwtool" echo "$work/a.in" "$deep/a"
  code=$?
  check "a ${#deep}-byte folder, target 'a' ($round): exit 0 (got $code)" test "$code" -eq 0
  check "a ${#deep}-byte folder, target 'a' ($round): the echo" same "$deep/a" "$work/a.out"
done
check "that folder holds just its file" test "$(ls -A "$deep")" = "a"

# --- A refusal whose settings cannot be kept: the failed write wins, both lines printed -
refused=$fixtures/app/batch/refused_no_line/input
mkdir -p "$work/refused-unsaved"
cp "$refused"/* "$work/refused-unsaved/"
chmod 644 "$work/refused-unsaved"/*
chmod 755 "$work/refused-unsaved"   # the ordinary user may neither replace nor write q731.dat
as_user "$batch" "$work/refused-unsaved" 2>"$work/stderr"
code=$?
check "refused run, settings not saved: exit 4 (got $code)" test "$code" -eq 4
check "refused run, settings not saved: the refusal and the failed write" \
  bash -c "test \$(wc -l <'$work/stderr') -eq 2 && grep -q 'q731.dat」に書き込めませんでした' '$work/stderr'"
check "refused run, settings not saved: the exchange file is as the host wrote it" \
  same "$work/refused-unsaved/JWC_TEMP.TXT" "$refused/JWC_TEMP.TXT"

# --- A settings file marked read-only: drawn, the settings kept with their mark ---------
# Mode 444 stops its owner (the ordinary user) and root alike, although root may write through
# it and either may replace it in the folder: exit 4 with one line naming q731.dat, the
# exchange file drawn as with any settings, q731.dat's bytes and mode as they were.
for runner in as_user env; do
  folder=$work/read-only-settings-$runner
  mkdir -p "$folder" && cp "$worked"/* "$folder/" && chmod 644 "$folder/JWC_TEMP.TXT"
  [ "$runner" = as_user ] && own -R "$folder"
  chmod 444 "$folder/q731.dat"
  "$runner" "$batch" "$folder" 2>"$work/stderr"
  code=$?
  check "read-only q731.dat ($runner): exit 4 (got $code)" test "$code" -eq 4
  check "read-only q731.dat ($runner): one line naming it" \
    bash -c "test \$(wc -l <'$work/stderr') -eq 1 && grep -q 'q731.dat」に書き込めませんでした' '$work/stderr'"
  check "read-only q731.dat ($runner): the dimension is drawn" \
    same "$folder/JWC_TEMP.TXT" "$fixtures/app/batch/worked_example/expected/JWC_TEMP.TXT"
  check "read-only q731.dat ($runner): its bytes kept" same "$folder/q731.dat" "$worked/q731.dat"
  check "read-only q731.dat ($runner): still mode 444" test "$(stat -c %a "$folder/q731.dat")" = 444
done

# --- A run that cannot take its lock stops before reading or writing anything -----------
# A user without a home folder whose every name in /tmp another user (here root) took first.
if [ "$(id -u)" -eq 0 ]; then
  homeless=4243  # no entry in the user database
  for n in $(seq 0 15); do mkdir -p "/tmp/q820-$homeless-$n"; done
  mkdir -p "$work/no-lock" && chmod 777 "$work/no-lock"
  cp "$worked/q731.dat" "$work/a.in" "$work/no-lock/" && mv "$work/no-lock/a.in" "$work/no-lock/JWC_TEMP.TXT"
  chmod 666 "$work/no-lock/"*
  setpriv --reuid=$homeless --regid=$homeless --clear-groups "$batch" "$work/no-lock" 2>"$work/stderr"
  code=$?
  check "no run lock: q820-batch exits 10 (got $code)" test "$code" -eq 10
  check "no run lock: one line saying so" grep -q 'ロックを取れません' "$work/stderr"
  check "no run lock: the exchange file is untouched" same "$work/no-lock/JWC_TEMP.TXT" "$work/a.in"
  setpriv --reuid=$homeless --regid=$homeless --clear-groups "$jwtool" echo "$work/a.in" "$work/no-lock/OUT.TXT" 2>"$work/stderr"
  code=$?
  check "no run lock: jwtool exits 9 (got $code)" test "$code" -eq 9
  check "no run lock: jwtool writes nothing" test ! -e "$work/no-lock/OUT.TXT"
  rm -rf /tmp/q820-"$homeless"-*
fi

# --- Four q820-batch runs on one folder at once -----------------------------------------
mkdir -p "$work/solo" "$work/four"
cp "$worked/q731.dat" "$work/solo/" && cp "$work/a.in" "$work/solo/JWC_TEMP.TXT"
"$batch" "$work/solo"
check "the solo run succeeds" test $? -eq 0
successes=0 busy=0 wrong=0
for round in $(seq 1 "$rounds"); do
  cp "$worked/q731.dat" "$work/four/" && cp "$work/a.in" "$work/four/JWC_TEMP.TXT"
  pids=()
  for run in 1 2 3 4; do "$batch" "$work/four" 2>/dev/null & pids+=($!); done
  for pid in "${pids[@]}"; do
    wait "$pid"; code=$?
    check "concurrent batch run: exit 0 or 6 (got $code)" test "$code" -eq 0 -o "$code" -eq 6
    [ "$code" -eq 0 ] && successes=$((successes + 1))
    [ "$code" -eq 6 ] && busy=$((busy + 1))
  done
  same "$work/four/JWC_TEMP.TXT" "$work/solo/JWC_TEMP.TXT" && same "$work/four/q731.dat" "$work/solo/q731.dat" \
    || wrong=$((wrong + 1))
done
echo "four concurrent batch runs: $rounds rounds, $successes successes, $busy refused (6), $wrong wrong"
check "every round ends with the drawing of the host's input" test "$wrong" -eq 0
check "one success per round" test "$successes" -eq "$rounds"

# --- Runs killed at random moments: never torn, nothing left behind ---------------------
mkdir -p "$work/killed"
cp "$work/a.out" "$work/killed/OUT.TXT"
torn=0 leftovers=0
signals=(KILL TERM HUP)
for run in $(seq 1 "$kill_runs"); do
  input=$work/a.in
  [ $((run % 2)) -eq 0 ] && input=$work/b.in
  "$jwtool" echo "$input" "$work/killed/OUT.TXT" 2>/dev/null & pid=$!
  sleep "0.$(printf '%03d' $((RANDOM % 700)))"
  kill -"${signals[$((run % 3))]}" "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  same "$work/killed/OUT.TXT" "$work/a.out" || same "$work/killed/OUT.TXT" "$work/b.out" || torn=$((torn + 1))
  leftovers=$(($(ls -A "$work/killed" | wc -l) - 1))
  [ "$leftovers" -eq 0 ] || break
done
echo "killed runs: $kill_runs runs, $torn torn, $leftovers files left behind"
check "no killed run tears the file" test "$torn" -eq 0
check "no killed run leaves a file behind" test "$leftovers" -eq 0

# --- Runs killed at random moments while writing in place: a reader never sees torn bytes
# The folder refuses new entries, so each save writes over the file itself; a kill can leave
# it torn on disk, and the next run that reads it puts the old bytes back first.
mkdir -p "$work/killed-in-place" "$work/private-temp"
chmod 1777 "$work/private-temp"
cp "$work/a.out" "$work/killed-in-place/OUT.TXT"
own "$work/killed-in-place/OUT.TXT"
chmod 555 "$work/killed-in-place"
# The kills fall in the second half of the time one whole run takes here, where it saves.
start=$(date +%s%N)
as_user "$jwtool" echo "$work/a.in" "$work/killed-in-place/OUT.TXT"
run_ms=$((($(date +%s%N) - start) / 1000000 + 1))
torn_on_disk=0 torn_read=0 copies_left=0
for run in $(seq 1 "$kill_runs"); do
  input=$work/a.in
  [ $((run % 2)) -eq 0 ] && input=$work/b.in
  # timeout waits for the killed run to be gone before the reader starts.
  delay_ms=$((run_ms / 2 + RANDOM % (run_ms / 2 + 1)))
  # Each run has another TMPDIR and XDG_RUNTIME_DIR (relative too): the rollback copies and
  # locks are where they always are.
  TMPDIR=temp-$run XDG_RUNTIME_DIR=$work/private-temp as_user timeout -s KILL "${delay_ms}e-3" \
    "$jwtool" echo "$input" "$work/killed-in-place/OUT.TXT" 2>/dev/null
  out=$work/killed-in-place/OUT.TXT
  same "$out" "$work/a.out" || same "$out" "$work/b.out" || torn_on_disk=$((torn_on_disk + 1))
  TMPDIR=$work/private-temp as_user "$jwtool" echo "$out" "$work/private-temp/read-back.txt" 2>/dev/null
  same "$out" "$work/a.out" || same "$out" "$work/b.out" || torn_read=$((torn_read + 1))
done
# The copies of OUT.TXT (its file number ends their names) in that user's own folder.
user_id=$(as_user id -u)
out_number=$(stat -c %i "$work/killed-in-place/OUT.TXT")
copies_left=$(find "$(getent passwd "$user_id" | cut -d: -f6)/.cache/q820" /tmp/q820-"$user_id"-* \
  -name "q820-rollback-*-$out_number[-.]*" 2>/dev/null | wc -l)
echo "in-place runs killed after $((run_ms / 2)) to $run_ms ms: $kill_runs runs, $torn_on_disk left the file torn on disk, $torn_read torn once read again, $copies_left rollback copies left"
check "no in-place run is seen torn by the next reader" test "$torn_read" -eq 0
check "no rollback copy stays once the file is read again" test "$copies_left" -eq 0
check "the in-place folder holds only its file" test "$(ls -A "$work/killed-in-place")" = "OUT.TXT"

exit $((failures > 0))
