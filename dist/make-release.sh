#!/usr/bin/env bash
# Builds the release archive of one Windows build, byte for byte the same wherever and
# whenever the same commit is built: fixed entry order, modes and times (the commit's time),
# no extra fields. The archive holds one folder NAME/ with
#   q820.exe, q820.bat, README-ja.txt          what a user installs
#   tools/q820-batch.exe, tools/jwtool.exe      the developer tools
#   LICENSE, THIRD-PARTY-NOTICES.txt            licences (the notices from the link maps)
#   SHA256SUMS                                  checksums of the files above
# and OUT_DIR/SHA256SUMS lists the archive.
#
#   dist/make-release.sh SOURCE_DIR OUT_DIR NAME TITLE Q820_EXE BATCH_EXE JWTOOL_EXE DIST_DIR
# Each program's link map is PROGRAM.exe.map beside it. SOURCE_DATE_EPOCH, when set, is the
# date of every entry; otherwise the time of the source tree's last commit.
set -euo pipefail

if (($# != 8)); then
  echo "usage: $0 SOURCE_DIR OUT_DIR NAME TITLE Q820_EXE BATCH_EXE JWTOOL_EXE DIST_DIR" >&2
  exit 64
fi
source_dir=$1 out=$2 name=$3 title=$4 q820=$5 batch=$6 jwtool=$7 dist=$8
here=$(cd "$(dirname "$0")" && pwd)

epoch=${SOURCE_DATE_EPOCH:-$(git -C "$source_dir" log -1 --format=%ct 2>/dev/null || true)}
epoch=${epoch:-315532800}  # outside a checkout: 1980-01-01, the earliest time a ZIP entry holds

stage=$out/stage
rm -rf "$stage" "$out/$name.zip"
mkdir -p "$stage/$name/tools"
cp "$q820" "$dist/q820.bat" "$dist/README-ja.txt" "$source_dir/LICENSE" "$stage/$name/"
cp "$batch" "$jwtool" "$stage/$name/tools/"
bash "$here/third-party-notices.sh" "$title" \
  "q820.exe=$q820.map" "tools/q820-batch.exe=$batch.map" "tools/jwtool.exe=$jwtool.map" \
  >"$stage/$name/THIRD-PARTY-NOTICES.txt"

cd "$stage/$name"
find . -type f ! -name SHA256SUMS | sed 's|^\./||' | LC_ALL=C sort | xargs sha256sum >SHA256SUMS
cd "$stage"
find "$name" -type d -exec chmod 755 {} + -o -type f -exec chmod 644 {} +
find "$name" -exec touch -h -d "@$epoch" {} +
# -X: no extra fields (owner, exact times); -D: no folder entries; UTC: the DOS times in the
# entries do not depend on the builder's time zone.
find "$name" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -q "$out/$name.zip" -@
cd "$out"
rm -rf "$stage"
sha256sum "$name.zip" >SHA256SUMS
echo "release: $out/$name.zip"
