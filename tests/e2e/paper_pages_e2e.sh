#!/usr/bin/env bash
# The paper preview's PDF pages: the paper named by --paper, else the locale's, else Letter; a
# sheet longer than its paper drawn just small enough to fit it, and said so; a
# stream of many sheets written whole; and the errors of --paper.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pdf_places.sh"
e2e_init "$1"
for tool in pdfinfo pdftotext; do
  command -v "$tool" >/dev/null || { echo "e2e: $tool is needed (poppler-utils)" >&2; exit 1; }
done
PAPER="${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}/ribbonet-paper"
[ -x "$PAPER" ] || { echo "e2e: no ribbonet-paper at $PAPER" >&2; exit 1; }
D=$E2E_DIR
unset LC_ALL LC_PAPER LANG

page_size() { pdfinfo "$1" 2>/dev/null | awk '/^Page size:/ { printf "%.0f x %.0f\n", $3, $5 }'; }

printf 'Dear Sir,\r\n' >"$D/letter.prn"

# The paper by name or by its size.
while read -r paper size; do
  "$PAPER" --pdf "$D/p.pdf" --paper "$paper" "$D/letter.prn" >/dev/null
  e2e_check "--paper $paper: $(page_size "$D/p.pdf")" [ "$(page_size "$D/p.pdf")" = "$size" ]
done <<'SIZES'
a4 595 x 842
letter 612 x 792
A4 595 x 842
8.5x14in 612 x 1008
148x210mm 420 x 595
SIZES

# Without --paper: Letter when the locale says nothing, else the locale's paper.
"$PAPER" --pdf "$D/default.pdf" "$D/letter.prn" >/dev/null
e2e_check "no locale: Letter" [ "$(page_size "$D/default.pdf")" = "612 x 792" ]
locales=$D/locales
mkdir -p "$locales"
if localedef -i en_GB -f UTF-8 "$locales/en_GB.UTF-8" 2>/dev/null &&
  localedef -i en_US -f UTF-8 "$locales/en_US.UTF-8" 2>/dev/null; then
  LOCPATH=$locales LC_PAPER=en_GB.UTF-8 "$PAPER" --pdf "$D/gb.pdf" "$D/letter.prn" >/dev/null
  LOCPATH=$locales LANG=en_US.UTF-8 "$PAPER" --pdf "$D/us.pdf" "$D/letter.prn" >/dev/null
  LOCPATH=$locales LC_PAPER=en_GB.UTF-8 "$PAPER" --pdf "$D/named.pdf" --paper letter \
    "$D/letter.prn" >/dev/null
  e2e_check "LC_PAPER en_GB: A4" [ "$(page_size "$D/gb.pdf")" = "595 x 842" ]
  e2e_check "LANG en_US: Letter" [ "$(page_size "$D/us.pdf")" = "612 x 792" ]
  e2e_check "--paper over the locale" [ "$(page_size "$D/named.pdf")" = "612 x 792" ]
else
  echo "note: no locale sources to build en_GB and en_US from (Debian's locales); the locale's paper is not checked"
fi

# Half-Letter paper holds 33 lines: a sheet typed down to line 40 is drawn at 33/40 of its
# size, line 40 ending on the paper's bottom edge; the next sheet is a page of its own at full
# size; stderr says so.
{
  printf 'top\r\n'
  for _ in $(seq 38); do printf '\r\n'; done
  printf '  forty\r\n\fnext\r\n'
} >"$D/long.prn"
"$PAPER" --pdf "$D/half.pdf" --paper 8.5x5.5in "$D/long.prn" >/dev/null 2>"$D/half.err"
e2e_check "half Letter: two pages" [ "$(pdf_pages "$D/half.pdf")" = 2 ]
e2e_check "half Letter: top on page 1" [ "$(pdf_word_place "$D/half.pdf" 1 top)" = "0 0" ]
forty=$(pdftotext -bbox -f 1 -l 1 "$D/half.pdf" - | awk -F'"' '/>forty</ { print $2, $8 }')
e2e_check "half Letter: line 40, column 3 at 33/40 of their places: $forty" \
  awk -v at="$forty" 'BEGIN { split(at, p, " "); exit !(p[1] > 11.8 && p[1] < 12 &&
    p[2] > 380 && p[2] <= 396) }'
e2e_check "half Letter: the next sheet on page 2" [ "$(pdf_word_place "$D/half.pdf" 2 next)" = "0 0" ]
e2e_check "half Letter: said on stderr" grep -q "drawn smaller, down to 82%" "$D/half.err"

# Many sheets, each written as it is finished, all in the document.
for n in $(seq 300); do printf 'sheet%d\r\n\f' "$n"; done >"$D/many.prn"
"$PAPER" --pdf "$D/many.pdf" "$D/many.prn" >/dev/null
e2e_check "300 sheets: 300 pages" [ "$(pdf_pages "$D/many.pdf")" = 300 ]
e2e_check "the last sheet on the last page" [ "$(pdf_word_place "$D/many.pdf" 300 sheet300)" = "0 0" ]
"$PAPER" "$D/many.prn" >"$D/many.txt"
e2e_check "300 sheets as text" [ "$(grep -c '^sheet [0-9]*$' "$D/many.txt")" = 300 ]

# A paper it cannot use, or --paper without --pdf: a usage error, nothing written.
for args in "--pdf $D/bad.pdf --paper a5" "--pdf $D/bad.pdf --paper 210x297" \
  "--pdf $D/bad.pdf --paper" "--paper a4"; do
  status=0
  # shellcheck disable=SC2086
  "$PAPER" $args "$D/letter.prn" >/dev/null 2>"$D/err" || status=$?
  e2e_check "$args: exit 2" [ "$status" = 2 ]
  e2e_check "$args: says so" grep -q -- "--paper" "$D/err"
  e2e_check "$args: no file" [ ! -e "$D/bad.pdf" ]
done

# A PDF that cannot be written says so and exits 1.
status=0
"$PAPER" --pdf "$D/no/such/folder.pdf" "$D/letter.prn" >/dev/null 2>"$D/err" || status=$?
e2e_check "unwritable: exit 1" [ "$status" = 1 ]
e2e_check "unwritable: says so" grep -q "cannot write $D/no/such/folder.pdf" "$D/err"
e2e_finish
