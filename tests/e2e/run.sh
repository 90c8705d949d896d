#!/usr/bin/env bash
# End-to-end runs of q820.exe under Wine, driven like a user with xdotool.
#
#   tests/e2e/run.sh WIN_BUILD_DIR NATIVE_BUILD_DIR
#
# Each case copies q820.exe and an exchange file (and usually a settings file) into a fresh
# folder, starts the program there, presses keys or clicks, and checks the files it leaves
# behind byte for byte: after OK they must equal what the native q820-batch writes for a
# copy of the same folder; after Cancel, Escape or the close button nothing may change.
# Prints one PASS/FAIL line per case and "N passed, M failed"; exits non-zero on a failure.
# Screenshots of the dialog (at every display scale) and of the message boxes, and the layout
# reports of the window inspector, go to WIN_BUILD_DIR/e2e-artifacts.
#
# Environment: starts its own Xvfb when DISPLAY is unset; a throw-away WINEPREFIX with the
# Japanese locale (ANSI code page 932), IPA fonts standing in for the Japanese Windows fonts,
# and one 1280x1024 virtual desktop, so that Wine draws the title bar. Every wait is bounded.
# The window inspector (dialog_inspector.exe, from the Windows build's tests) reads the
# running dialog's controls and focus; the file holder (file_holder.exe, from the same
# tests) holds a file open the way scanners and indexers do.
#
# Files the program cannot replace: Wine shows a file without write permission as read-only
# but, for root, still replaces it; the immutable flag (chattr +i) stops root too, so the
# cases of a file that cannot be written use it, and are skipped where the file system does
# not support it. A settings file marked read-only is kept by the program itself.
set -uo pipefail

if (($# != 2)); then
  echo "usage: $0 WIN_BUILD_DIR NATIVE_BUILD_DIR" >&2
  exit 64
fi
here=$(cd "$(dirname "$0")" && pwd)
fixtures=$(cd "$here/../fixtures/e2e" && pwd)
win_build=$(cd "$1" && pwd) || exit 64
native_build=$(cd "$2" && pwd) || exit 64
exe=$win_build/app/win32/q820.exe
batch=$native_build/tools/q820-batch
inspector=$win_build/tests/win32/dialog_inspector.exe
holder=$win_build/tests/win32/file_holder.exe
artifacts=$win_build/e2e-artifacts

for file in "$exe" "$batch" "$inspector" "$holder"; do
  [[ -f $file ]] || { echo "run.sh: $file is missing; build both trees first" >&2; exit 2; }
done
for tool in wine wineserver xdotool import convert iconv cmp; do
  command -v "$tool" >/dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done

readonly client_width=494 client_height=406
readonly desktop_width=1280 desktop_height=1024  # the virtual desktop (wine-prefix.reg.in)

work=$(mktemp -d "${TMPDIR:-/tmp}/q820-e2e.XXXXXX")
xvfb_pid=''
immutable=()  # paths given the immutable flag, cleared again on exit

cleanup() {
  local path
  for path in "${immutable[@]}"; do chattr -i "$path" 2>/dev/null; done
  [[ ${WINEPREFIX:-} == "$work/prefix" ]] && timeout 20 wineserver -k 2>/dev/null
  [[ -n $xvfb_pid ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

# --- display and Wine prefix -------------------------------------------------------------

source "$here/wine-session.sh"
start_display "$work" || exit 2
xvfb_pid=$XVFB_PID
prepare_prefix "$work/prefix" "$work/wineboot.log" ||
  { echo "run.sh: could not prepare the Wine prefix (log: $work/wineboot.log)" >&2; exit 2; }

mkdir -p "$artifacts"

# --- building blocks ---------------------------------------------------------------------

passed=0 failed=0
pass() { echo "PASS $1"; passed=$((passed + 1)); }
fail() { echo "FAIL $1: $2"; failed=$((failed + 1)); }

# write_exchange FOLDER cp932|utf8 [SED]: the host's exchange file, CR LF, optionally edited.
write_exchange() {
  local target=$1/JWC_TEMP.TXT
  case $2 in
    cp932) sed "${3:-}"'s/$/\r/' "$fixtures/JWC_TEMP.source.txt" | iconv -f UTF-8 -t CP932 >"$target" ;;
    utf8) { printf '\xef\xbb\xbf'; sed "${3:-}"'s/$/\r/' "$fixtures/JWC_TEMP.source.txt"; } >"$target" ;;
  esac
}

# write_settings FOLDER LINES...: a settings file as the program writes it.
write_settings() {
  local folder=$1
  shift
  { printf '\xef\xbb\xbf'; printf '%s\r\n' "$@"; } >"$folder/q731.dat"
}
# fixture_settings FOLDER [LEFT TOP]: the fixture's settings, optionally at another position.
fixture_settings() {
  mapfile -t lines <"$fixtures/q731.source.txt"
  (($# == 3)) && lines[0]=$2 lines[1]=$3
  write_settings "$1" "${lines[@]}"
}

# new_case NAME: a fresh program folder with q820.exe; prints its path.
new_case() {
  local folder=$work/$1/app
  mkdir -p "$folder" && cp "$exe" "$folder/"
  echo "$folder"
}

# data_files FOLDER: every file but the program, with its checksum (leftovers show up too).
data_files() { (cd "$1" && find . -type f ! -name q820.exe -print0 | sort -z | xargs -0r md5sum); }

# expect_with_batch FOLDER: runs the native q820-batch on a copy of FOLDER (without the
# program); prints the copy's path. Its exit code is q820-batch's.
expect_with_batch() {
  local copy=$(dirname "$1")/expected
  mkdir -p "$copy" && find "$1" -maxdepth 1 -type f ! -name q820.exe -exec cp -p {} "$copy/" \;
  echo "$copy"
  "$batch" "$copy" 2>/dev/null
}

# launch FOLDER: starts q820.exe there (hard limit 120 s); sets app_pid.
launch() {
  (cd "$1" && exec timeout -k 5 120 wine q820.exe >/dev/null 2>&1) &
  app_pid=$!
}

# finish: waits up to 30 s for the program to end; returns its exit code (124: it did not).
finish() {
  local state
  for _ in $(seq 300); do
    state=$(ps -o stat= -p "$app_pid" 2>/dev/null) || break
    [[ $state == Z* ]] && break
    sleep 0.1
  done
  if state=$(ps -o stat= -p "$app_pid" 2>/dev/null) && [[ $state != Z* ]]; then
    kill "$app_pid" 2>/dev/null
    timeout 20 wineserver -k 2>/dev/null
    wait "$app_pid" 2>/dev/null
    return 124
  fi
  wait "$app_pid"
}

# window_gone ID: waits up to 10 s for the window to disappear.
window_gone() {
  for _ in $(seq 100); do
    xdotool getwindowname "$1" >/dev/null 2>&1 || return 0
    xdotool search --onlyvisible --name . 2>/dev/null | grep -qx "$1" || return 0
    sleep 0.1
  done
  return 1
}

# frame WINDOW: sets WIDTH, border (the frame's width) and top (frame and title bar height)
# of the dialog's window, whatever Wine's metrics are.
frame() {
  local HEIGHT
  eval "$(xdotool getwindowgeometry --shell "$1" | grep -E '^(WIDTH|HEIGHT)=')"
  border=$(((WIDTH - client_width) / 2))
  top=$((HEIGHT - client_height - border))
}

# click WINDOW X Y: clicks at client coordinates X, Y of the dialog.
click() {
  local WIDTH border top
  frame "$1"
  xdotool mousemove --window "$1" $((border + $2)) $((top + $3)) click 1
}

# click_close WINDOW: the close button at the right end of the title bar.
click_close() {
  local WIDTH border top
  frame "$1"
  xdotool mousemove --window "$1" $((WIDTH - border - 10)) $((top / 2)) click 1
}

tabs() { printf 'Tab %.0s' $(seq "$1"); }  # the key names for N presses of Tab

screenshot() { sleep 1; import -window "$1" "$artifacts/$2" 2>/dev/null; }
# inspect layout|focus: what the window inspector reads from the running dialog.
inspect() { timeout 60 wine "$inspector" "$1" "$Q820_TITLE" 2>/dev/null | tr -d '\r'; }
desktop() { xdotool search --onlyvisible --name ' - Wine desktop$' 2>/dev/null | head -n1; }

# Client-area centres of the two buttons (Panel2 starts at y = 365).
readonly ok_x=$((4 + 85 / 2)) ok_y=$((365 + 4 + 35 / 2))
readonly cancel_x=$((100 + 130 / 2)) cancel_y=$((365 + 4 + 35 / 2))

# --- cases -------------------------------------------------------------------------------

# OK with a valid settings file: both files as q820-batch writes them.
ok_case() {  # NAME ENCODING ACTION [LEFT TOP]
  local name=$1 folder expected dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" "$2"
  fixture_settings "$folder" "${@:4}"
  expected=$(expect_with_batch "$folder") || { fail "$name" "q820-batch refused the fixture"; return; }
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  [[ $name == ok_enter_cp932 ]] && screenshot "$dialog" dialog.png
  case $3 in
    enter) press "$dialog" Return ;;
    alt_y) press "$dialog" alt+y ;;
    click) click "$dialog" "$ok_x" "$ok_y" ;;
    tab_enter) press "$dialog" $(tabs 20) Return ;;  # tab stop 21 is OK
  esac
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  elif [[ $(data_files "$folder") != "$(data_files "$expected")" ]]; then fail "$name" "other files left behind"
  else pass "$name"; fi
}

# Every way of leaving without OK: nothing written.
cancel_case() {  # NAME ACTION
  local name=$1 folder before dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  before=$(data_files "$folder")
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  case $2 in
    escape) press "$dialog" Escape ;;
    alt_n) press "$dialog" alt+n ;;
    alt_f4) press "$dialog" alt+F4 ;;
    click) click "$dialog" "$cancel_x" "$cancel_y" ;;
    close_button) click_close "$dialog" ;;
    tab_enter) press "$dialog" $(tabs 21) Return ;;  # tab stop 22 is Cancel
  esac
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif [[ $(data_files "$folder") != "$before" ]]; then fail "$name" "files changed"
  else pass "$name"; fi
}

# No settings file: OK asks for the text type and writes nothing; after choosing one with the
# keyboard, OK completes with the dialog's defaults.
no_settings_case() {
  local name=no_settings folder before expected dialog box rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  before=$(data_files "$folder")
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  if ! box=$(find_window "$Q820_TITLE" "$dialog"); then
    finish; fail "$name" "no message box"; return
  fi
  screenshot "$(desktop)" messagebox.png
  if [[ $(data_files "$folder") != "$before" ]]; then
    press "$box" Return; press "$dialog" Escape; finish
    fail "$name" "files changed while the message was shown"; return
  fi
  press "$box" Return
  window_gone "$box" || { finish; fail "$name" "message box stayed"; return; }
  press "$dialog" Down Return  # the focus is back on the text-type list
  finish; rc=$?
  # What the dialog's defaults give: position 50, 50, the first text-type entry.
  local defaults
  defaults=$(dirname "$folder")/defaults
  mkdir -p "$defaults"
  write_exchange "$defaults" cp932
  write_settings "$defaults" 50 50 0 0 0 3 2 1 '' '' 0.5 2 2 3 15 2 0 0 0 0 0 0
  expected=$(expect_with_batch "$defaults")
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  else pass "$name"; fi
}

# A measured line of zero length: the confirmation box, the exchange file untouched, the
# settings saved all the same.
zero_length_case() {
  local name=zero_length folder expected before dialog box rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932 's/^0 0 3000 4000$/1500 1200 1500 1200/;'
  fixture_settings "$folder"
  before=$(md5sum <"$folder/JWC_TEMP.TXT")
  expected=$(expect_with_batch "$folder")
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  if ! box=$(find_window '確認'); then finish; fail "$name" "no confirmation box"; return; fi
  screenshot "$(desktop)" confirmation.png
  press "$box" Return
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif [[ $(md5sum <"$folder/JWC_TEMP.TXT") != "$before" ]]; then fail "$name" "JWC_TEMP.TXT changed"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  else pass "$name"; fi
}

# Arrow keys never move the focus onto a label: from the control reached with N presses of
# Tab, the keys leave the focus where the dialog's groups say; Escape then writes nothing.
arrow_case() {  # NAME TABS KEYS EXPECTED-FOCUS
  local name=$1 folder before dialog focus rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  before=$(data_files "$folder")
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" $(tabs "$2") $3
  focus=$(inspect focus)
  press "$dialog" Escape
  finish; rc=$?
  if [[ $focus != "$4" ]]; then fail "$name" "focus on '$focus', expected '$4'"
  elif ((rc != 0)); then fail "$name" "exit code $rc"
  elif [[ $(data_files "$folder") != "$before" ]]; then fail "$name" "files changed"
  else pass "$name"; fi
}

# A saved position that would hide the title bar (a monitor unplugged, a smaller screen): the
# dialog opens inside the desktop, takes keys, and OK saves where it really was; every other
# line as q820-batch writes it.
hidden_position_case() {  # NAME LEFT TOP
  local name=$1 folder expected dialog rc WIDTH HEIGHT border top left top_edge
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder" "$2" "$3"
  expected=$(expect_with_batch "$folder") || { fail "$name" "q820-batch refused the fixture"; return; }
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog on the desktop"; return; }
  frame "$dialog"
  HEIGHT=$((top + client_height + border))
  [[ $name == hidden_far_right_below ]] && screenshot "$(desktop)" moved-onto-desktop.png
  press "$dialog" Return
  finish; rc=$?
  mapfile -t saved < <(tail -c +4 "$folder/q731.dat" | tr -d '\r')
  left=${saved[0]:-x} top_edge=${saved[1]:-x}
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch"
  elif [[ ! $left =~ ^-?[0-9]+$ || ! $top_edge =~ ^-?[0-9]+$ ]]; then fail "$name" "no position saved"
  elif ((left < 0 || top_edge < 0 || left + WIDTH > desktop_width || top_edge + HEIGHT > desktop_height)); then
    fail "$name" "saved at $left, $top_edge: the ${WIDTH}x$HEIGHT window is not inside the desktop"
  elif ! cmp -s <(tail -n +3 "$folder/q731.dat") <(tail -n +3 "$expected/q731.dat"); then fail "$name" "q731.dat differs from q820-batch after the position"
  else pass "$name"; fi
}

# A saved position with the dialog partly off the desktop: the whole dialog is moved the
# shortest way onto it, so that OK and Cancel can be clicked; a position wholly inside is
# kept exactly. OK (clicked, so the button must be on the screen) saves where it stood; every
# other line as q820-batch writes it.
position_case() {  # NAME LEFT TOP
  local name=$1 folder expected dialog rc WIDTH HEIGHT border top want_left want_top
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder" "$2" "$3"
  expected=$(expect_with_batch "$folder") || { fail "$name" "q820-batch refused the fixture"; return; }
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog on the desktop"; return; }
  frame "$dialog"
  HEIGHT=$((top + client_height + border))
  want_left=$(($2 < 0 ? 0 : $2 + WIDTH > desktop_width ? desktop_width - WIDTH : $2))
  want_top=$(($3 < 0 ? 0 : $3 + HEIGHT > desktop_height ? desktop_height - HEIGHT : $3))
  screenshot "$(desktop)" "position-$name.png"
  click "$dialog" "$ok_x" "$ok_y"
  finish; rc=$?
  mapfile -t saved < <(tail -c +4 "$folder/q731.dat" 2>/dev/null | tr -d '\r')
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch (OK not reached?)"
  elif [[ ${saved[0]:-} != "$want_left" || ${saved[1]:-} != "$want_top" ]]; then
    fail "$name" "saved at ${saved[0]:-?}, ${saved[1]:-?}; expected $want_left, $want_top for the ${WIDTH}x$HEIGHT window"
  elif ! cmp -s <(tail -n +3 "$folder/q731.dat") <(tail -n +3 "$expected/q731.dat"); then fail "$name" "q731.dat differs from q820-batch after the position"
  else pass "$name"; fi
}

# The host's launcher batch file, started from another folder (as cmd.exe does when it cannot
# make a network folder current): it still finds q820.exe beside itself.
launcher_case() {
  local name=launcher folder expected elsewhere dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  bash "$here/../../dist/make-dist-files.sh" "$work/dist" && cp "$work/dist/q820.bat" "$folder/"
  expected=$(expect_with_batch "$folder")
  rm -f "$expected/q820.bat"
  elsewhere=$work/$name/elsewhere
  mkdir -p "$elsewhere"
  (cd "$elsewhere" && exec timeout -k 5 120 wine cmd /c "$(winepath -w "$folder/q820.bat")" >/dev/null 2>&1) &
  app_pid=$!
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog: the batch file did not start q820.exe"; return; }
  press "$dialog" Return
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  elif [[ -n $(ls -A "$elsewhere") ]]; then fail "$name" "files written into the current folder"
  else pass "$name"; fi
}

# set_dpi DPI: the display scale Wine gives the next program started in the prefix.
set_dpi() {
  timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f \
    >/dev/null 2>&1 && timeout 20 wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
  return 0
}

# The dialog at a display scale: the window reports that dpi, every control stands where
# the table scaled to it says, and no line of the memo is cut, page by page on the screen (the
# inspector's reports and a screenshot are kept).
dpi_case() {  # DPI
  local name=dpi_$1 folder dialog report memo rc
  set_dpi "$1"
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  screenshot "$dialog" "dialog-${1}dpi.png"
  report=$(inspect layout)
  printf '%s\n' "$report" >"$artifacts/layout-${1}dpi.txt"
  memo=$(inspect memo)
  printf '%s\n' "$memo" >"$artifacts/memo-${1}dpi.txt"
  press "$dialog" Escape
  finish; rc=$?
  if [[ $report != "dpi $1 "* ]]; then fail "$name" "the window reports: ${report%%$'\n'*}"
  elif grep -q MISMATCH <<<"$report"; then
    fail "$name" "$(grep -c MISMATCH <<<"$report") rectangles off the scaled table (layout-${1}dpi.txt)"
  elif [[ $report != *"0 mismatches"* ]]; then fail "$name" "no layout report"
  elif [[ $memo != *$'\n'"0 cut" ]]; then fail "$name" "the memo cuts a line (memo-${1}dpi.txt)"
  elif ((rc != 0)); then fail "$name" "exit code $rc"
  else pass "$name"; fi
}

# set_desktop WIDTHxHEIGHT: the size of the virtual desktop, and so of its one work area, for
# the next program started in the prefix.
set_desktop() {
  timeout 60 wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v q820 /d "$1" /f \
    >/dev/null 2>&1 && timeout 20 wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
  return 0
}

# absolute_corner WINDOW: the X server's "x y" of the window's top left corner on the screen.
absolute_corner() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 } END { print x, y }'
}

# A work area too small for the dialog at the monitor's scale (a small screen at 150 %, a
# laptop at 175 % above its task bar): the dialog is laid out at the largest scale at which
# all of it fits, and the saved position is brought onto the work area across and down each
# on its own. Every pixel of the window must lie on the work area, as Windows (the window
# inspector) and the X server see it; OK is clicked with the mouse where the inspector finds
# it, and the files are then what q820-batch writes, the position being where the dialog
# stood. The geometry goes to small-screens.txt.
small_screen_case() {  # NAME LEFT TOP
  local name=$1 folder expected dialog desk rc geometry x y width height
  local wl wt ww wh cl ct cw ch al at aw ah okx oky X Y
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder" "$2" "$3"
  expected=$(expect_with_batch "$folder") || { fail "$name" "q820-batch refused the fixture"; return; }
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  desk=$(desktop)
  geometry=$(inspect geometry)
  read -r _ wl wt ww wh _ cl ct cw ch _ al at aw ah _ okx oky <<<"$geometry"
  # xdotool doubles the position of a window inside another; xwininfo gives it as it is.
  read -r x y < <(absolute_corner "$dialog")
  read -r X Y < <(absolute_corner "$desk")
  x=$((x - X)) y=$((y - Y))
  width=$(xwininfo -id "$dialog" | awk '/^ *Width:/ { print $2 }')
  height=$(xwininfo -id "$dialog" | awk '/^ *Height:/ { print $2 }')
  echo "$name: saved $2 $3; $geometry; X server: window $x $y $width $height" >>"$artifacts/small-screens.txt"
  screenshot "$desk" "small-screen-$name.png"
  [[ $okx =~ ^[0-9]+$ && $oky =~ ^[0-9]+$ ]] && xdotool mousemove --window "$desk" "$okx" "$oky" click 1
  finish; rc=$?
  mapfile -t saved < <(tail -c +4 "$folder/q731.dat" 2>/dev/null | tr -d '\r')
  if [[ ! $okx =~ ^[0-9]+$ ]]; then fail "$name" "no geometry from the inspector: $geometry"
  elif ((wl < al || wt < at || wl + ww > al + aw || wt + wh > at + ah)); then
    fail "$name" "window $wl,$wt ${ww}x$wh is not inside the work area $al,$at ${aw}x$ah"
  elif ((x < al || y < at || x + width > al + aw || y + height > at + ah)); then
    fail "$name" "the X server shows the window at $x,$y ${width}x$height, not inside the work area"
  elif ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch (OK not reached?)"
  elif [[ ${saved[0]:-} != "$wl" || ${saved[1]:-} != "$wt" ]]; then fail "$name" "saved at ${saved[0]:-?}, ${saved[1]:-?}; the window stood at $wl, $wt"
  elif ! cmp -s <(tail -n +3 "$folder/q731.dat") <(tail -n +3 "$expected/q731.dat"); then fail "$name" "q731.dat differs from q820-batch after the position"
  else pass "$name (window $wl,$wt ${ww}x$wh, client ${cw}x$ch, work area ${aw}x$ah)"; fi
}

# make_immutable PATH: the immutable flag, which even root cannot write through.
make_immutable() { chattr +i "$1" 2>/dev/null && immutable+=("$1"); }

# warning_box DIALOG NAME SHOT: waits for the one warning box (captioned with the program's
# title, like the dialog it belongs to), keeps a screenshot and dismisses it; fails NAME
# when there is none.
warning_box() {
  local box
  if ! box=$(find_window "$Q820_TITLE" "$1"); then fail "$2" "no warning box"; return 1; fi
  screenshot "$(desktop)" "$3"
  press "$box" Return
}

# After a run whose exchange file could not be written: exit code 0, the file keeps the host's
# bytes (md5 `before`), the settings are what q820-batch saves in `expected`, and the folder
# holds nothing else.
unreplaced_exchange_verdict() {  # NAME FOLDER EXPECTED BEFORE RC
  local name=$1 folder=$2 expected=$3 before=$4 rc=$5
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif [[ $(md5sum <"$folder/JWC_TEMP.TXT") != "$before" ]]; then fail "$name" "JWC_TEMP.TXT changed"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  elif [[ $(data_files "$folder" | wc -l) != 2 ]]; then fail "$name" "files left behind: $(data_files "$folder" | awk '{print $2}' | xargs)"
  else pass "$name"; fi
}

# The exchange file cannot be replaced: the run ends normally after one warning box, the
# file keeps the host's bytes, no temporary file is left, and the settings are saved.
locked_exchange_case() {
  local name=locked_exchange folder expected before dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  before=$(md5sum <"$folder/JWC_TEMP.TXT")
  if ! make_immutable "$folder/JWC_TEMP.TXT"; then echo "SKIP $name: chattr +i is not available here"; return; fi
  expected=$(expect_with_batch "$folder")
  make_immutable "$expected/JWC_TEMP.TXT"
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  warning_box "$dialog" "$name" warning-locked.png || { finish; return; }
  finish; rc=$?
  unreplaced_exchange_verdict "$name" "$folder" "$expected" "$before" "$rc"
}

# A settings file marked read-only (mode 444, which Wine shows as the read-only attribute):
# it is not replaced, though the folder would allow it. After OK the dimension is drawn as
# q820-batch draws it, one warning box names the file, and the file keeps its bytes and mode.
read_only_settings_case() {
  local name=read_only_settings folder expected before dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  chmod 444 "$folder/q731.dat"
  before=$(md5sum <"$folder/q731.dat")
  expected=$(expect_with_batch "$folder")
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  warning_box "$dialog" "$name" warning-read-only.png || { finish; return; }
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch"
  elif [[ $(md5sum <"$folder/q731.dat") != "$before" ]]; then fail "$name" "q731.dat changed"
  elif [[ $(stat -c %a "$folder/q731.dat") != 444 ]]; then fail "$name" "q731.dat is mode $(stat -c %a "$folder/q731.dat") now"
  elif [[ $(data_files "$folder" | wc -l) != 2 ]]; then fail "$name" "files left behind"
  else pass "$name"; fi
}

# The exchange file is held open by another program that shares it for reading only: it is
# read, but can be neither replaced nor written over. After OK one warning box says so; the
# run ends with exit code 0, the file keeps the host's bytes, the settings are saved and
# nothing is left behind.
held_exchange_case() {
  local name=held_exchange folder expected before dialog rc holder_pid
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  before=$(md5sum <"$folder/JWC_TEMP.TXT")
  expected=$(expect_with_batch "$folder")
  mkfifo "$work/holder-in"
  (cd "$folder" && exec timeout -k 5 120 wine "$holder" JWC_TEMP.TXT r - - <"$work/holder-in" >"$work/holder-out" 2>/dev/null) &
  holder_pid=$!
  exec {holder_in}>"$work/holder-in"
  for _ in $(seq 300); do grep -q held "$work/holder-out" 2>/dev/null && break; sleep 0.1; done
  if ! grep -q held "$work/holder-out" 2>/dev/null; then
    exec {holder_in}>&-; wait "$holder_pid"; fail "$name" "the holder could not hold the file"; return
  fi
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; exec {holder_in}>&-; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  warning_box "$dialog" "$name" warning-held.png || { finish; exec {holder_in}>&-; return; }
  finish; rc=$?
  exec {holder_in}>&-
  wait "$holder_pid"
  unreplaced_exchange_verdict "$name" "$folder" "$expected" "$before" "$rc"
}

# The folder refuses new entries while its files stay writable: no temporary file can be
# made, so both files are written over in place and hold what q820-batch writes.
locked_folder_case() {
  local name=locked_folder folder expected dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" utf8
  fixture_settings "$folder"
  expected=$(expect_with_batch "$folder")
  if ! make_immutable "$folder"; then echo "SKIP $name: chattr +i is not available here"; return; fi
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  finish; rc=$?
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif [[ $(data_files "$folder") != "$(data_files "$expected")" ]]; then fail "$name" "files differ from q820-batch"
  else pass "$name"; fi
}

# set_locale_separators DECIMAL THOUSANDS: the user locale's number separators in the prefix.
set_locale_separators() {
  local international='HKCU\Control Panel\International'
  timeout 60 wine reg add "$international" /v sDecimal /d "$1" /f >/dev/null 2>&1 &&
    timeout 60 wine reg add "$international" /v sThousand /d "$2" /f >/dev/null 2>&1
}

# A user locale with "," as the decimal and "." as the thousands separator: the value text
# ("L=5,000" with the fixture's settings) follows it, while every number the host or the
# program reads back keeps "." and no grouping, so the files equal q820-batch's but for that
# one text.
comma_locale_case() {
  local name=comma_locale folder expected dialog rc
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  expected=$(expect_with_batch "$folder") || { fail "$name" "q820-batch refused the fixture"; return; }
  LC_ALL=C sed -i 's/"L=5,000\r$/"L=5.000\r/' "$expected/JWC_TEMP.TXT"
  grep -q '"L=5\.000' "$expected/JWC_TEMP.TXT" || { fail "$name" "no value text L=5,000 to compare"; return; }
  set_locale_separators , . || { fail "$name" "could not set the locale's separators"; return; }
  launch "$folder"
  dialog=$(find_window "$Q820_TITLE") || { finish; set_locale_separators . ,; fail "$name" "no dialog"; return; }
  press "$dialog" Return
  finish; rc=$?
  set_locale_separators . ,
  if ((rc != 0)); then fail "$name" "exit code $rc"
  elif ! cmp -s "$folder/JWC_TEMP.TXT" "$expected/JWC_TEMP.TXT"; then fail "$name" "JWC_TEMP.TXT differs from q820-batch with the locale's value text"
  elif ! cmp -s "$folder/q731.dat" "$expected/q731.dat"; then fail "$name" "q731.dat differs from q820-batch"
  else pass "$name"; fi
}

# set_colours NAME "R G B"...: system colours in the prefix for the next program started;
# prints the earlier values in the same form, to be given back with set_colours again.
set_colours() {
  local key='HKCU\Control Panel\Colors' earlier
  while (($# >= 2)); do
    earlier=$(timeout 60 wine reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
      awk -v name="$1" '$1 == name { sub(/^ *[^ ]+ +[^ ]+ +/, ""); print }')
    printf '%s\n%s\n' "$1" "$earlier"
    timeout 60 wine reg add "$key" /v "$1" /d "$2" /f >/dev/null 2>&1
    shift 2
  done
  timeout 20 wineserver -k 2>/dev/null
  timeout 20 wineserver -w 2>/dev/null
  return 0
}

# A dark colour scheme set before the start (light text on dark windows and buttons, not the
# high-contrast switch): the dialog keeps its pale colours with dark text, the fields and
# buttons take the scheme's colours together. Every stroke of every text in a screenshot
# must reach 4.5 : 1 against the background it stands on (the inspector's figures are kept).
dark_scheme_case() {  # DPI
  local name=dark_scheme_$1 folder dialog report rc earlier
  set_dpi "$1"
  mapfile -t earlier < <(set_colours Window '32 32 32' WindowText '255 255 255' \
    ButtonFace '45 45 48' ButtonText '255 255 255' Menu '45 45 48' MenuText '255 255 255' \
    Hilight '0 120 215' HilightText '255 255 255' GrayText '160 160 160')
  folder=$(new_case "$name")
  write_exchange "$folder" cp932
  fixture_settings "$folder"
  launch "$folder"
  if dialog=$(find_window "$Q820_TITLE"); then
    screenshot "$dialog" "dialog-dark-${1}dpi.png"
    convert "$artifacts/dialog-dark-${1}dpi.png" -type TrueColor "BMP3:$work/$name.bmp"
    report=$(timeout 60 wine "$inspector" contrast "$Q820_TITLE" "$(winepath -w "$work/$name.bmp")" 2>/dev/null | tr -d '\r')
    printf '%s\n' "$report" >"$artifacts/contrast-dark-${1}dpi.txt"
    press "$dialog" Escape
  fi
  finish; rc=$?
  set_colours "${earlier[@]}" >/dev/null
  if [[ -z $dialog ]]; then fail "$name" "no dialog"
  elif [[ $report != *"0 unreadable"* ]]; then
    fail "$name" "$(tail -n1 <<<"$report") (contrast-dark-${1}dpi.txt)"
  elif ((rc != 0)); then fail "$name" "exit code $rc"
  else pass "$name (${report##*$'\n'})"; fi
}

# Only system DLLs: the program is one self-contained file (ADVAPI32 keeps a saved file's
# access list, UXTHEME draws the radio groups' boxes without visual styles under high contrast).
imports_case() {
  local objdump=x86_64-w64-mingw32-objdump dlls unexpected
  command -v "$objdump" >/dev/null || { echo "SKIP system_dlls_only: $objdump is not installed"; return; }
  dlls=$("$objdump" -p "$exe" | awk '/DLL Name:/ { print toupper($3) }')
  unexpected=$(grep -vxE 'KERNEL32.DLL|ADVAPI32.DLL|USER32.DLL|GDI32.DLL|COMCTL32.DLL|IMM32.DLL|UXTHEME.DLL|MSVCRT.DLL' <<<"$dlls")
  if [[ -n $unexpected ]]; then fail system_dlls_only "imports $(xargs <<<"$unexpected")"
  else pass system_dlls_only; fi
}

imports_case
ok_case ok_enter_cp932 cp932 enter
ok_case ok_alt_y_utf8 utf8 alt_y
ok_case ok_click_utf8 utf8 click
ok_case ok_tab_enter_cp932 cp932 tab_enter
# A saved position wholly inside the desktop is applied as it is.
ok_case ok_ordinary_position cp932 enter 300 200
# Partly off the desktop: moved the shortest way so that all of the dialog shows.
position_case position_inside 300 200
position_case position_off_left -200 100
position_case position_off_right_below 1200 900
position_case position_off_left_above -400 -10
position_case position_off_right 1030 100
hidden_position_case hidden_far_right_below 30000 30000
hidden_position_case hidden_far_left_above -30000 -30000
hidden_position_case hidden_title_bar_above -200 -100
launcher_case
cancel_case escape escape
cancel_case cancel_click click
cancel_case cancel_alt_n alt_n
cancel_case close_button close_button
cancel_case alt_f4 alt_f4
cancel_case cancel_tab_enter tab_enter
no_settings_case
zero_length_case
locked_exchange_case
read_only_settings_case
held_exchange_case
locked_folder_case
# Tab stops 12 (CheckBox2), 17 (CheckBox4), 22 (Cancel) and 14 (RadioGroup1's first choice);
# rows 26, 32, 46 and 29 of the layout table.
arrow_case arrows_checkbox2 11 'Down Right Up Left' 'row 26 checkbox'
arrow_case arrows_checkbox4 16 'Down Right Up Left' 'row 32 checkbox'
arrow_case arrows_cancel 21 'Down Right Up Left' 'row 46 button'
arrow_case arrows_radio_group 13 'Right Right Down' 'row 29 radiogroup choice 1'
for dpi in 96 120 144 192; do dpi_case "$dpi"; done
: >"$artifacts/small-screens.txt"
for screen in 800x600:144 1366x698:168; do
  set_desktop "${screen%:*}"
  set_dpi "${screen#*:}"
  for position in 200:150 1200:900 -400:-10 5000:5000; do
    small_screen_case "small_${screen/:/_}_${position/:/_}" "${position%:*}" "${position#*:}"
  done
done
set_desktop "${desktop_width}x$desktop_height"
set_dpi 96
comma_locale_case
dark_scheme_case 144
dark_scheme_case 96

echo "$passed passed, $failed failed"
((failed == 0))
