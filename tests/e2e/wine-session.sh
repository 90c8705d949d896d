# Sourced by the scripts that run Windows programs under Wine (the test command's Windows
# stages, tests/e2e/run.sh, scripts/demo.sh): a display and a Wine prefix in which q820.exe
# runs as on a Japanese Windows, and the two ways the scripts act on a window.

readonly Q820_TITLE='q820－寸法値が離れた線長寸法線を作図'
wine_session_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)

# Whether this machine's kernel runs 32-bit x86 programs, as 32-bit Wine is: some virtual
# machines' kernels are built without them ("Exec format error"). Debian's `wine` command
# starts the 32-bit loader even for a 64-bit program, so there the 64-bit loader is put first.
runs_32bit_programs() {
  /usr/lib/wine/wine --version >/dev/null 2>&1  # Debian's 32-bit Wine loader
}
if ! runs_32bit_programs && [[ :$PATH: != *":$wine_session_dir/wine64-only:"* ]]; then
  export PATH=$wine_session_dir/wine64-only:$PATH
fi

# start_display WORKDIR: when DISPLAY is unset, starts Xvfb, exports DISPLAY and sets
# XVFB_PID (the caller stops it). Returns non-zero when no display could be had.
start_display() {
  XVFB_PID=''
  [[ -n ${DISPLAY:-} ]] && return 0
  command -v Xvfb >/dev/null || { echo "Xvfb is not installed" >&2; return 1; }
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$1/display" 2>"$1/xvfb.log" &
  XVFB_PID=$!
  for _ in $(seq 100); do [[ -s $1/display ]] && break; sleep 0.1; done
  [[ -s $1/display ]] || { echo "Xvfb did not start (log: $1/xvfb.log)" >&2; return 1; }
  export DISPLAY=":$(head -n1 "$1/display")"
}

# prepare_prefix PREFIX LOG: exports the Wine environment for PREFIX (Japanese locale, so the
# ANSI code page is 932; no Mono or Gecko installer prompts) and, when PREFIX is new, creates
# it with the IPA fonts standing in for the Japanese Windows fonts and one 1280x1024 virtual
# desktop, in which Wine draws the title bar.
prepare_prefix() {
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES='mscoree,mshtml=' LANG=ja_JP.UTF-8
  unset LC_ALL LC_CTYPE LC_MESSAGES
  [[ -f $WINEPREFIX/system.reg ]] && grep -q 'Wine\\\\Explorer\\\\Desktops' "$WINEPREFIX/user.reg" 2>/dev/null && return 0
  local reg=$WINEPREFIX.reg
  mkdir -p "$(dirname "$reg")"
  { printf '\xff\xfe'; sed 's/$/\r/' "$wine_session_dir/wine-prefix.reg.in" | iconv -f UTF-8 -t UTF-16LE; } >"$reg"
  timeout 180 wineboot -i >"$2" 2>&1 &&
    timeout 60 wine regedit /S "Z:${reg//\//\\}" >>"$2" 2>&1 &&
    timeout 60 wineserver -w
}

# find_window TITLE [EXCEPT]: waits up to 60 s for a visible window with exactly that title
# (other than the window EXCEPT) and prints its id.
find_window() {
  local id
  for _ in $(seq 600); do
    for id in $(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null); do
      [[ $id != "${2:-}" ]] && { echo "$id"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# press WINDOW KEYS...: gives the window the keyboard focus, then types the keys.
press() {
  local window=$1
  shift
  for _ in $(seq 50); do
    xdotool windowfocus --sync "$window" 2>/dev/null && break
    sleep 0.1
  done
  sleep 0.3
  xdotool key --delay 80 "$@"
}
