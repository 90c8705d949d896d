#!/usr/bin/env bash
# The include graph between the product's folders: every folder, every arrow (a file of one
# folder includes a header of another) and the figures a reader checks first. An arrow that
# points up the layers (platform, common, jwwgaibu, app, then app/win32 and tools on top)
# or a circle of folders fails the check.
#
#   bash tests/tools/include_layers.sh [ROOT]     (ROOT: the source tree, default this one)
set -euo pipefail
root=${1:-$(cd "$(dirname "$0")/../.." && pwd)}
cd "$root"

folders=(platform platform/posix platform/win32 common jwwgaibu app app/win32 tools)
rank() {  # the layer of a folder: a folder may include its own layer's headers and lower ones
  case $1 in
    platform*) echo 0 ;; common) echo 1 ;; jwwgaibu) echo 2 ;; app) echo 3 ;; *) echo 4 ;;
  esac
}

owner() {  # the folder of the list that holds a header's folder (the deepest), or nothing
  local best=""
  for f in "${folders[@]}"; do
    if [[ $1 == "$f" || $1 == "$f"/* ]] && ((${#f} > ${#best})); then best=$f; fi
  done
  echo "$best"
}

# "FROM TO" for every distinct arrow between two folders.
arrows=$(for folder in "${folders[@]}"; do
  find "$folder" -maxdepth 1 -type f \( -name '*.h' -o -name '*.cpp' -o -name '*.inc' \) \
    -exec sed -n 's/^#include "\([^"]*\)\/[^/"]*".*/\1/p' {} + |
    sort -u | while read -r included; do
      to=$(owner "$included")
      if [[ -n $to && $to != "$folder" ]]; then echo "$folder $to"; fi
    done
done | sort -u)

upward=0
while read -r from to; do
  [[ -z $from ]] && continue
  if (($(rank "$to") > $(rank "$from"))); then echo "upward: $from -> $to"; upward=$((upward + 1)); fi
done <<<"$arrows"

# Circles: folders that reach each other, counted as the groups they form.
circles=$(awk -v list="${folders[*]}" '
  { reach[$1 SUBSEP $2] = 1 }
  END {
    n = split(list, f, " ")
    for (k = 1; k <= n; k++) for (i = 1; i <= n; i++) for (j = 1; j <= n; j++)
      if (reach[f[i] SUBSEP f[k]] && reach[f[k] SUBSEP f[j]]) reach[f[i] SUBSEP f[j]] = 1
    groups = 0
    for (i = 1; i <= n; i++) {
      if (seen[i] || !reach[f[i] SUBSEP f[i]]) continue
      groups++
      for (j = i; j <= n; j++) if (reach[f[i] SUBSEP f[j]] && reach[f[j] SUBSEP f[i]]) seen[j] = 1
    }
    print groups
  }' <<<"$arrows")

echo "$arrows" | sed 's/ / -> /'
count=$(grep -c . <<<"$arrows" || true)
echo "folders ${#folders[@]}, arrows $count, upward arrows $upward, circles $circles"
((upward == 0 && circles == 0))
