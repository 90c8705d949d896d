#!/usr/bin/env bash
# Regenerates common/TrigonometryTables.h from MPFR (Debian's libmpfr-dev). Run it by hand
# when the tables change; builds use the committed file, and the reference tests check it.
#
#   bash tools/trigtables/make-trig-tables.sh
set -euo pipefail

root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/q820-trig.XXXXXX)
trap 'rm -rf "$work"' EXIT

g++ -std=c++20 -O2 -Wall -o "$work/make_trig_tables" "$root/tools/trigtables/make_trig_tables.cpp" -lmpfr
"$work/make_trig_tables" >"$work/TrigonometryTables.h"
mv "$work/TrigonometryTables.h" "$root/common/TrigonometryTables.h"
echo "wrote common/TrigonometryTables.h"
