#!/usr/bin/env bash
# One command for a newcomer on a fresh Debian machine: installs what is missing, builds
# q820.exe (MinGW-w64 cross build) and the native jwtool, copies the sample drawing into a
# work folder, runs q820.exe there under Wine as the host would, and draws the host's input
# and the tool's result as SVG pictures.
#
#   bash scripts/demo.sh
#
# With DISPLAY set, the dialog opens on your screen: look at the settings and press OK
# (Cancel leaves the drawing as it was). Without DISPLAY it runs on a virtual X server
# (Xvfb): a screenshot of the dialog is saved and OK is pressed automatically.
# Build folders go under build/ (Q820_BUILD_ROOT changes that); the Wine prefix is kept in
# build/demo-wine so that a second run starts quickly.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=${Q820_BUILD_ROOT:-$root/build}
demo=$build/demo
jobs=${JOBS:-$(nproc)}

step() { printf '\n== %s\n' "$*"; }

step "Packages"
if ((EUID == 0)); then
  bash "$root/scripts/setup.sh"
elif command -v sudo >/dev/null; then
  sudo bash "$root/scripts/setup.sh"
else
  echo "not root and no sudo: skipping the package check (scripts/setup.sh lists what is needed)"
fi

step "Building jwtool (Linux) and q820.exe (Windows)"
cmake -S "$root" -B "$build/demo-native" -DCMAKE_BUILD_TYPE=Release -DQ820_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/demo-native" -j "$jobs" --target jwtool
cmake -S "$root" -B "$build/demo-mingw" -DCMAKE_BUILD_TYPE=Release -DQ820_BUILD_TESTS=OFF \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" >/dev/null
cmake --build "$build/demo-mingw" -j "$jobs" --target q820
jwtool=$build/demo-native/tools/jwtool
exe=$build/demo-mingw/app/win32/q820.exe

step "Work folder"
# The program folder as the host leaves it: the program, its exchange file, its settings.
rm -rf "$demo"
mkdir -p "$demo/app"
cp "$exe" "$root/samples/JWC_TEMP.TXT" "$root/samples/q731.dat" "$demo/app/"
cp "$root/samples/JWC_TEMP.TXT" "$demo/input-JWC_TEMP.TXT"
echo "$demo/app"

step "Running q820.exe under Wine"
source "$root/tests/e2e/wine-session.sh"
headless=0
if [[ -z ${DISPLAY:-} ]]; then headless=1; fi
start_display "$demo"
trap '[[ -n ${XVFB_PID:-} ]] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
echo "preparing the Wine prefix $build/demo-wine (the first time takes a minute)"
prepare_prefix "$build/demo-wine" "$demo/wineboot.log" ||
  { echo "could not prepare the Wine prefix (log: $demo/wineboot.log)" >&2; exit 1; }

if ((headless)); then
  (cd "$demo/app" && exec timeout -k 5 120 wine q820.exe) &
  app=$!
  dialog=$(find_window "$Q820_TITLE") || { echo "the dialog did not appear" >&2; exit 1; }
  sleep 1
  import -window "$dialog" "$demo/dialog.png"
  echo "dialog shown; screenshot saved; pressing OK"
  press "$dialog" Return
  wait "$app"
else
  echo "the dialog is open on $DISPLAY: press OK (or Cancel)"
  (cd "$demo/app" && wine q820.exe)
fi
timeout 30 wineserver -w || true

step "Drawing input and result"
"$jwtool" svg "$demo/input-JWC_TEMP.TXT" "$demo/input.svg"
if cmp -s "$demo/input-JWC_TEMP.TXT" "$demo/app/JWC_TEMP.TXT"; then
  echo "the exchange file is unchanged (the dialog was cancelled): no result to draw"
else
  cp "$demo/app/JWC_TEMP.TXT" "$demo/result-JWC_TEMP.TXT"
  "$jwtool" svg "$demo/result-JWC_TEMP.TXT" "$demo/result.svg"
fi

step "Done"
echo "input (the host's exchange file):  $demo/input-JWC_TEMP.TXT"
echo "  drawn:                            $demo/input.svg"
if [[ -f $demo/result.svg ]]; then
  echo "result (q820's drawing commands):   $demo/result-JWC_TEMP.TXT"
  echo "  drawn:                            $demo/result.svg"
fi
echo "saved settings:                     $demo/app/q731.dat"
if ((headless)); then echo "dialog screenshot:                  $demo/dialog.png"; fi
echo "open the .svg files in a web browser to compare."
