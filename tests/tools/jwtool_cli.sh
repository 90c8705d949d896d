#!/usr/bin/env bash
# jwtool from the command line: echo keeps the input's encoding, --regroup frames the
# polylines, svg draws well-formed pictures (also of a tool's output over its input, and of
# texts holding characters XML forbids), new writes a tool's project, and every error gives
# one line on stderr, a non-zero exit and no output file. Needs xmllint (libxml2-utils).
#   jwtool_cli.sh JWTOOL FIXTURES_DIR WORK_DIR
set -u
jwtool=$1 fixtures=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failures=0
check() {  # check DESCRIPTION COMMAND...: the command must succeed
  local what=$1; shift
  if "$@"; then echo "ok   $what"; else echo "FAIL $what"; failures=$((failures + 1)); fi
}
starts_with_bom() { [ "$(head -c 3 "$1" | od -An -tx1 | tr -d ' ')" = efbbbf ]; }
no_bom() { ! starts_with_bom "$1"; }
# expect_error DESCRIPTION EXPECTED_EXIT OUTPUT_FILE ARGS...: exit code, one stderr line, no file
expect_error() {
  local what=$1 code=$2 out=$3; shift 3
  "$jwtool" "$@" >"$work/stdout" 2>"$work/stderr"
  local got=$?
  check "$what: exit $code (got $got)" test "$got" -eq "$code"
  check "$what: one line on stderr" test "$(wc -l <"$work/stderr")" -eq 1
  check "$what: no output file" test ! -e "$out"
}

utf8=$fixtures/exchange/host_utf8_bom.txt
cp932=$fixtures/exchange/host_cp932.txt

"$jwtool" echo "$utf8" "$work/utf8.out"
check "echo of a UTF-8 file succeeds" test $? -eq 0
check "echo keeps the byte-order mark" starts_with_bom "$work/utf8.out"
"$jwtool" echo "$cp932" "$work/cp932.out"
check "echo of a CP932 file succeeds" test $? -eq 0
check "echo writes the ANSI code page without a mark" no_bom "$work/cp932.out"
"$jwtool" echo --regroup "$cp932" "$work/regroup.out"
check "echo --regroup succeeds" test $? -eq 0
check "echo --regroup frames polylines with pl and #" \
  bash -c "grep -qx \$'pl\r' '$work/regroup.out' && grep -qx \$'#\r' '$work/regroup.out'"
command -v xmllint >/dev/null || { echo "FAIL xmllint is missing (scripts/setup.sh installs it)"; exit 1; }
well_formed() { xmllint --noout "$1"; }

for input in "$cp932" "$utf8" "$fixtures/exchange/host_utf16le.txt"; do
  name=$(basename "$input" .txt)
  "$jwtool" svg "$input" "$work/$name.svg"
  check "svg of $name succeeds" test $? -eq 0
  check "svg of $name is well-formed XML" well_formed "$work/$name.svg"
done
"$jwtool" svg "$work/cp932.out" "$work/result.svg"
check "svg also draws a tool's output" test $? -eq 0

over_input=$fixtures/tools/over_input.txt over_output=$fixtures/tools/over_output.txt
echo "an older picture" >"$work/over.svg"
"$jwtool" svg --over "$over_input" "$over_output" "$work/over.svg"
check "svg --over succeeds" test $? -eq 0
check "svg --over replaces the older picture with a well-formed one" well_formed "$work/over.svg"
check "svg --over draws the output in its own group" grep -q '<g id="tool-output"' "$work/over.svg"
check "svg --over draws texts at their real size" grep -q 'font-size="300"' "$work/over.svg"

# A UTF-16 file can carry what XML forbids: U+FFFF, U+FFFE, lone surrogates (in a text, a
# block name and a font name).
{
  printf '\xff\xfe'
  printf 'cn"$<Mincho' | iconv -f UTF-8 -t UTF-16LE
  printf '\x00\xdc>\x00\r\x00\n\x00'
  printf 'ch 0 0 1 0 "A' | iconv -f UTF-8 -t UTF-16LE
  printf '\xff\xff\xfe\xff\x00\xd8B\x00\r\x00\n\x00'
  printf 'BL 10 10 W' | iconv -f UTF-8 -t UTF-16LE
  printf '\xff\xff\r\x00\n\x00'
} >"$work/forbidden.txt"
"$jwtool" svg "$work/forbidden.txt" "$work/forbidden.svg"
check "svg of texts holding characters XML forbids succeeds" test $? -eq 0
check "svg of texts holding characters XML forbids is well-formed" well_formed "$work/forbidden.svg"
check "the text is drawn, the forbidden characters replaced" grep -q '>A���B</text>' "$work/forbidden.svg"

expect_error "missing input" 5 "$work/missing.out" echo "$work/no-such-file.txt" "$work/missing.out"
expect_error "output folder missing" 1 "$work/nowhere/out.txt" echo "$cp932" "$work/nowhere/out.txt"
expect_error "svg into a missing folder" 1 "$work/nowhere/out.svg" svg "$cp932" "$work/nowhere/out.svg"
expect_error "svg --over a missing input" 5 "$work/lost.svg" svg --over "$work/no-such-file.txt" "$over_output" "$work/lost.svg"
expect_error "svg --over without its input" 2 "$work/over2.svg" svg "$over_output" "$work/over2.svg" --over
expect_error "unknown option" 2 "$work/opt.out" echo --fast "$cp932" "$work/opt.out"
expect_error "unknown command" 2 "$work/cmd.out" draw "$cp932" "$work/cmd.out"
expect_error "missing argument" 2 "$work/arg.out" echo "$cp932"
expect_error "an empty OUT" 2 "$work/empty.out" echo "$cp932" ""
expect_error "an input that is a folder" 6 "$work/folder.out" echo "$fixtures/exchange" "$work/folder.out"

# new: the names it refuses (nothing made), a folder that is not empty (nothing written),
# and a project whose case answers are the tool's own.
for name in 9lives _x a__b con Com3 LPT9 class main test jwwgaibu 'a-b' 'a b' '' \
    "$(printf 'x%.0s' {1..65})"; do
  expect_error "new refuses the name '$name'" 2 "$work/refused" new "$name" "$work/refused"
done
mkdir -p "$work/taken" && echo keep >"$work/taken/notes.txt"
"$jwtool" new walls "$work/taken" 2>"$work/stderr"
check "new into a folder that is not empty: exit 8" test $? -eq 8
check "new into a folder that is not empty writes nothing" \
  test "$(find "$work/taken" -type f | xargs)" = "$work/taken/notes.txt"
mkdir -p "$work/empty"
"$jwtool" new Walls_2 "$work/empty/Walls_2" 2>/dev/null
check "new into a new folder succeeds" test $? -eq 0
check "new writes the project's files" test "$(cd "$work/empty/Walls_2" && find . -type f | sort | xargs)" = \
  "./.gitignore ./CMakeLists.txt ./CMakePresets.json ./README.md ./Walls_2.bat.in ./Walls_2.cpp ./test/lines_get_midpoints/expected.txt ./test/lines_get_midpoints/input.txt ./test/nothing_to_do/expected.txt ./test/nothing_to_do/input.txt"
check "new: the case without lines expects the file left as it is" \
  cmp -s "$work/empty/Walls_2/test/nothing_to_do/input.txt" "$work/empty/Walls_2/test/nothing_to_do/expected.txt"
check "new: the case with lines expects a point at each line's middle" \
  grep -q $'^pt 4550 7280\r$' "$work/empty/Walls_2/test/lines_get_midpoints/expected.txt"
(cd "$work/empty" && "$jwtool" new here 2>/dev/null)
check "new without a folder writes into ./NAME" test -f "$work/empty/here/here.cpp"

leftovers=$(find "$work" -name '*.tmp*' | wc -l)
check "no temporary files left behind" test "$leftovers" -eq 0
exit $((failures > 0))
