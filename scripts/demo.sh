#!/usr/bin/env bash
# One command for a newcomer on a fresh Debian machine: installs what is missing, builds
# q820.exe (MinGW-w64 cross build) and the native jwtool, copies the sample drawing into a
# work folder, runs q820.exe there under Wine as the host would, draws the host's input and
# the drawing after the host applies the tool's result as SVG pictures, and writes one web
# page, demo.html, that shows the dialog, the input and the result side by side.
#
#   bash scripts/demo.sh
#
# With DISPLAY set, the dialog opens on your screen: look at the settings and press OK
# (Cancel leaves the drawing as it was). Without DISPLAY it runs on a virtual X server
# (Xvfb) and OK is pressed automatically. Either way a screenshot of the dialog is saved.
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
cmake -S "$root" -B "$build/demo-native" -DCMAKE_BUILD_TYPE=Release -DJWWGAIBU_BUILD_TESTS=OFF >/dev/null
cmake --build "$build/demo-native" -j "$jobs" --target jwtool
cmake -S "$root" -B "$build/demo-mingw" -DCMAKE_BUILD_TYPE=Release -DJWWGAIBU_BUILD_TESTS=OFF \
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
else
  (cd "$demo/app" && exec wine q820.exe) &
fi
app=$!
dialog=$(find_window "$Q820_TITLE") || { echo "the dialog did not appear" >&2; exit 1; }
sleep 1
import -window "$dialog" "$demo/dialog.png"
if ((headless)); then
  echo "dialog shown; screenshot saved; pressing OK"
  press "$dialog" Return
else
  echo "the dialog is open on $DISPLAY: press OK (or Cancel)"
fi
wait "$app"
timeout 30 wineserver -w || true

step "Drawing input and result"
"$jwtool" svg "$demo/input-JWC_TEMP.TXT" "$demo/input.svg"
if cmp -s "$demo/input-JWC_TEMP.TXT" "$demo/app/JWC_TEMP.TXT"; then
  echo "the exchange file is unchanged (the dialog was cancelled): no result to draw"
else
  cp "$demo/app/JWC_TEMP.TXT" "$demo/result-JWC_TEMP.TXT"
  # The drawing as the host shows it after applying the result: the tool's output over the
  # input, at the input's scales and text types, in a colour of its own.
  "$jwtool" svg --over "$demo/input-JWC_TEMP.TXT" "$demo/result-JWC_TEMP.TXT" "$demo/result.svg"
fi

step "Web page"
if [[ -f $demo/result.svg ]]; then
  result_figure='<figure><img src="result.svg" alt="結果"><figcaption>結果: q820 の作図（入力の上に重ねて表示）</figcaption></figure>'
else
  result_figure='<p>ダイアログがキャンセルされたため、図面は変更されていません。</p>'
fi
cat >"$demo/demo.html" <<HTML
<!DOCTYPE html>
<html lang="ja">
<head>
<meta charset="utf-8">
<title>q820 デモ</title>
<style>
  body { font-family: sans-serif; margin: 1.5em; background: #f4f4f4; }
  figure { display: inline-block; vertical-align: top; margin: 0 1em 1em 0; padding: 0.5em;
           background: white; border: 1px solid #ccc; }
  figure img { display: block; max-width: 46vw; max-height: 80vh; }
  figcaption { margin-top: 0.4em; }
</style>
</head>
<body>
<h1>q820－寸法値が離れた線長寸法線を作図</h1>
<p>同梱のサンプル図面 (samples/JWC_TEMP.TXT) で q820.exe を Wine 上で実行した結果です。</p>
<figure><img src="dialog.png" alt="設定ダイアログ"><figcaption>設定ダイアログ</figcaption></figure>
<figure><img src="input.svg" alt="入力"><figcaption>入力: Jw_cad から渡された線と指示点</figcaption></figure>
$result_figure
</body>
</html>
HTML

step "Done"
echo "input (the host's exchange file):  $demo/input-JWC_TEMP.TXT"
echo "  drawn:                            $demo/input.svg"
if [[ -f $demo/result.svg ]]; then
  echo "result (q820's drawing commands):   $demo/result-JWC_TEMP.TXT"
  echo "  drawn:                            $demo/result.svg"
fi
echo "saved settings:                     $demo/app/q731.dat"
echo "dialog screenshot:                  $demo/dialog.png"
echo "all on one page (open in a browser): $demo/demo.html"
