#!/usr/bin/env bash
# The manual in the real program: the help screen, the instructions, a page by its number,
# and F3 printing the delivered RIBBONET.PRN to a paper file, with ENTER at every sheet; that
# paper as a PDF from the paper preview.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pdf_places.sh"
e2e_init "$1"

build_dir=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
print_file="$build_dir/RIBBONET.PRN"
[ -f "$print_file" ] || { echo "e2e: no $print_file" >&2; exit 1; }
paper="$E2E_DIR/paper.prn"

line_feeds() { [ -e "$paper" ] && tr -cd '\n' <"$paper" | wc -c || echo 0; }

# Waits (bounded) until the paper holds at least the given number of line feeds.
line_feeds_reach() { [ "$(line_feeds)" -ge "$1" ]; }
wait_for_line_feeds() { e2e_wait_until line_feeds_reach "$1"; }

# Started in the build folder, the program finds RIBBONET.PRN in its current directory.
E2E_CWD=$build_dir e2e_start s 80 25 RIBBONET_LPT1="$paper"
e2e_wait_for s "THE RIBBONETTE TYPING SCREEN" || e2e_fail "no typing screen"

e2e_keys s F1
e2e_wait_for s "TYPING SCREEN HELP" || e2e_fail "F1: no help screen"
e2e_check "help screen key bar" e2e_wait_for s "F2 Instructions" 2

e2e_keys s F2
e2e_wait_for s "Table Of Contents" || e2e_fail "F2 on the help screen: no contents page"

e2e_type s "8"
e2e_keys s Enter
e2e_wait_for s "Instructions - Page 8" || e2e_fail "8 ENTER: not on page 8"
e2e_check "page 8 shows the margin example" e2e_wait_for s "LEFT  MARGIN:  10" 2

e2e_keys s F3
sheets=$(( $(tr -cd '\n' <"$print_file" | wc -c) / 66 ))
[ "$sheets" = 7 ] || e2e_fail "the print file has $sheets sheets, not 7"
for sheet in $(seq 1 "$sheets"); do
  wait_for_line_feeds $((sheet * 66)) || { e2e_fail "sheet $sheet did not print"; break; }
  e2e_wait_for s "Press ENTER to continue printing next page" || { e2e_fail "no pause $sheet"; break; }
  e2e_keys s Enter
done
e2e_wait_for s "Instructions - Page 8" || e2e_fail "after printing: not back on page 8"

# The paper holds the manual's bytes up to the end of text, and CR LF in its place.
expected="$E2E_DIR/expected.prn"
head -c "$(( $(wc -c <"$print_file") - 1 ))" "$print_file" >"$expected"
printf '\r\n' >>"$expected"
cmp -s "$expected" "$paper" || e2e_fail "the paper differs from RIBBONET.PRN ($(wc -c <"$paper") bytes)"

# The paper as PDF: a page for each sheet, and on each its first word and its "Sheet N of 7" at
# the line and column they have on the paper.
paper_tool="$build_dir/ribbonet-paper"
"$paper_tool" --pdf "$E2E_DIR/manual.pdf" "$paper" >/dev/null || e2e_fail "--pdf failed"
e2e_check "the manual is seven PDF pages" [ "$(pdf_pages "$E2E_DIR/manual.pdf")" = 7 ]
"$paper_tool" "$paper" >"$E2E_DIR/manual.txt" || true
for sheet in $(seq 1 7); do
  # Line and column of the first word and of the footer on the sheet, from the text preview.
  read -r first_line first_column first_word < <(awk -v want="sheet $sheet" '
    $0 == want { on = 1; line = -1; next }
    /^sheet [0-9]+$/ { on = 0 }
    on { line++; if (match($0, /[^ ]+/)) { print line, RSTART - 1, substr($0, RSTART, RLENGTH); exit } }' \
    "$E2E_DIR/manual.txt") || true
  footer=$(awk -v want="sheet $sheet" -v footer="Sheet $sheet of 7" '
    $0 == want { on = 1; line = -1; next }
    /^sheet [0-9]+$/ { on = 0 }
    on { line++; at = index($0, footer); if (at) { print line, at - 1; exit } }' "$E2E_DIR/manual.txt")
  [ -n "$footer" ] || e2e_fail "sheet $sheet has no footer on the paper"
  places=$(pdf_word_place "$E2E_DIR/manual.pdf" "$sheet" "$first_word")
  grep -qx "$first_line $first_column" <<<"$places" ||
    e2e_fail "page $sheet: '$first_word' not at line $first_line column $first_column ($places)"
  places=$(pdf_word_place "$E2E_DIR/manual.pdf" "$sheet" Sheet)
  e2e_check "page $sheet: the footer at its place ($footer)" grep -qx "$footer" <<<"$places"
done

e2e_keys s Escape
e2e_wait_for s "THE RIBBONETTE TYPING SCREEN" || e2e_fail "ESC: not back to typing"
e2e_leave s || true
e2e_finish
