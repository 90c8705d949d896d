#!/usr/bin/env bash
# The dialog's high-contrast test with visual styles on, as on a Windows whose theme is
# active: a Wine prefix of its own with Wine's theme switched on, and the test program, which
# carries q820.exe's manifest, told to insist that its controls are themed.
#
#   bash tests/win32/visual_styles.sh DIALOG_WINDOW_TESTS.EXE WORK
set -uo pipefail
exe=$1 work=$2
source "$(dirname "$0")/../e2e/wine-session.sh"

rm -rf "$work" && mkdir -p "$work" || exit 1
prepare_prefix "$work/prefix" "$work/wineboot.log" || { cat "$work/wineboot.log"; exit 1; }
key='HKCU\Software\Microsoft\Windows\CurrentVersion\ThemeManager'
for value in ThemeActive=1 'DllName=C:\windows\resources\themes\light\light.msstyles' \
             ColorName=Blue SizeName=NormalSize; do
  wine reg add "$key" /v "${value%%=*}" /d "${value#*=}" /f >/dev/null 2>&1 ||
    { echo "could not set $key ${value%%=*}"; exit 1; }
done
wineserver -w

cd "$work" && Q820_EXPECT_VISUAL_STYLES=1 wine "$exe" --gtest_filter='HighContrastTest.*'
status=$?
wineserver -k 2>/dev/null
exit $status
