#!/usr/bin/env bash
# The page as the printer has it, against a print server of the test's own: a queue whose
# default paper is A4 gets A4 pages and one left at Letter gets Letter; through the generic
# PostScript driver a sheet typed from column 1 on lines 1, 64 and 66 arrives on one page with
# all its ink inside the driver's printable area (64 lines high: the sheet made just small
# enough, and the program says so at the end), and through one whose printable area is upside
# down at the paper's corner; ?offset= moves the typing by exactly
# that much, and a bad one is refused with its reason. Skipped (exit 77) only where cupsd is
# missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pdf_places.sh"
source "$(dirname "$0")/cups_server.sh"

cups_require_server
e2e_init "$1"
cups_require_tools "cups-client, poppler-utils, ghostscript" lpadmin pdftotext pdfinfo gs
unset LPDEST PRINTER LC_ALL LC_PAPER
NOT_READY="PRINTER NOT READY"
TYPING="THE RIBBONETTE TYPING SCREEN"

cups_stop_all_at_exit
cups_start_all "$E2E_DIR" "$SINK" || exit 1

job() { echo "$E2E_DIR/sink-$1/job-$2"; }
job_there() { [ -s "$(job "$1" "$2")" ] && [ ! -e "$(job "$1" "$2").part" ]; }
wait_job() { e2e_wait_until -t 10 job_there "$1" "${2:-1}"; }

start_typewriter() {
  e2e_start "$1" 80 25 CUPS_SERVER="$CUPS_SERVER" RIBBONET_LPT1="$2"
  e2e_wait_for "$1" "$TYPING"
}

line() {
  e2e_type "$1" "$2"
  e2e_keys "$1" Enter
}

# One word on the first line at the left margin, the sheet ended by F8.
one_word_job() {
  local name=$1 queue=$2 target=$3 word=$4
  start_typewriter "$name" "$target" || { e2e_fail "$name: no typing screen"; return 1; }
  line "$name" "$word"
  e2e_keys "$name" F8
  wait_job "$queue" || { e2e_fail "$name: no job"; return 1; }
  e2e_leave "$name" || true
}

page_size() { pdfinfo "$1" 2>/dev/null | awk '/^Page size:/ { printf "%.0f x %.0f\n", $3, $5 }'; }

# The queue's default paper, a queue without a driver saying it only by its media default.
paper_sizes() {
  one_word_job a4 a4 cups:a4 north || return
  one_word_job letter letter cups:letter south || return
  e2e_check "a4: an A4 page: $(page_size "$(job a4 1)")" [ "$(page_size "$(job a4 1)")" = "595 x 842" ]
  e2e_check "letter: a Letter page: $(page_size "$(job letter 1)")" \
    [ "$(page_size "$(job letter 1)")" = "612 x 792" ]
  check_word "$(job a4 1)" 1 north "0 9"
}

check_word() {
  grep -qx "$4" <<<"$(pdf_word_place "$1" "$2" "$3")" ||
    e2e_fail "$(basename "$1"): '$3' not at $4 on page $2: $(pdf_word_place "$1" "$2" "$3")"
}

# A page rendered by Ghostscript at 72 dpi (one pixel a point), as a plain PGM: prints the box
# of its ink, "left top right bottom" in points from the paper's top left corner, then the
# lines (0-based, 12 points each from TOP down) that hold ink. At this resolution a letter's
# edge may ink the pixel row next to it, so a line counts when three of its rows hold ink.
ink_of_page() {
  awk -v top="$2" '
    /^#/ { next }
    fields < 4 { for (i = 1; i <= NF && fields < 4; i++) header[++fields] = $i; width = header[2]; next }
    { for (i = 1; i <= NF; i++) {
        if ($i < 128) {
          x = n % width; y = int(n / width)
          if (left == "" || x < left) left = x
          if (x + 1 > right) right = x + 1
          if (high == "" || y < high) high = y
          if (y + 1 > low) low = y + 1
          if (!(y in inked)) { inked[y] = 1; rows[int((y - top) / 12)]++ }
        }
        n++ } }
    END {
      print left, high, right, low
      out = ""
      for (l = 0; l < 100; l++) if (rows[l] >= 3) out = out (out == "" ? "" : " ") l
      print out }' "$1"
}

# The left margin of NAME at column 1, and the head taken there.
margin_at_column_1() {
  e2e_keys "$1" F4
  e2e_type "$1" "01"
  e2e_keys "$1" Enter Enter Left Left Left Left Left Left Left Left Left
}

# The sheet NAME typed on QUEUE ended by F8 and the program left; its job rendered by
# Ghostscript at 72 dpi into $E2E_DIR/QUEUE-N.pgm, a page each.
sheet_rendered() {
  local name=$1 queue=$2
  e2e_keys "$name" F8
  wait_job "$queue" || { e2e_fail "$name: no job"; return 1; }
  e2e_leave "$name" || true
  gs -q -dNOPAUSE -dBATCH -dSAFER -r72 -sDEVICE=pgm -sOutputFile="$E2E_DIR/$queue-%d.pgm" \
    "$(job "$queue" 1)" || { e2e_fail "$name: Ghostscript cannot render the job"; return 1; }
}

# Through the generic PostScript driver (printable area 12 12 600 780 on Letter): a sheet with
# text from column 1 on lines 1, 64 and 66.
printable_area() {
  local name=ps queue=ps
  local area
  area=$(sed -n 's/^\*ImageableArea Letter[^"]*"\([^"]*\)".*/\1/p' "$CUPS_DIR/etc/ppd/$queue.ppd")
  [ -n "$area" ] || { e2e_fail "$name: no ImageableArea for Letter in the PPD"; return; }
  start_typewriter "$name" "cups:$queue" || { e2e_fail "$name: no typing screen"; return; }
  margin_at_column_1 "$name"
  line "$name" "Topgyp"
  e2e_tmux "$name" send-keys -t "$name" $(printf 'Enter %.0s' $(seq 62))
  line "$name" "Lowline64"
  e2e_keys "$name" Enter
  e2e_type "$name" "Endline66"
  sheet_rendered "$name" "$queue" || return
  e2e_check "$name: made smaller, and said so" \
    grep -q "printed smaller, down to 96%" <(e2e_screen "$name" | tr -d '\n')
  e2e_check "$name: one page" [ -s "$E2E_DIR/ps-1.pgm" ] && [ ! -e "$E2E_DIR/ps-2.pgm" ]
  # The printable area from the paper's top left corner.
  local left top right bottom
  read -r left bottom right top <<<"$area"
  top=$((792 - top))
  bottom=$((792 - bottom))
  local ink box
  # 66 lines at 768/792 of their height: line 66 ends on the area's bottom edge.
  ink=$(ink_of_page "$E2E_DIR/ps-1.pgm" "$top")
  box=$(head -1 <<<"$ink")
  read -r l t r b <<<"$box"
  [ -n "$l" ] && [ "$l" -ge "$left" ] && [ "$t" -ge "$top" ] && [ "$r" -le "$right" ] &&
    [ "$b" -le "$bottom" ] && [ "$b" -ge $((bottom - 12)) ] ||
    e2e_fail "$name: ink at $box, the printable area is $left $top $right $bottom"
  # Column 1 is the tenth of an inch from the area's left edge.
  [ "$l" -lt $((left + 7)) ] || e2e_fail "$name: nothing in column 1: the ink starts at $l"
}

# A driver whose printable area is upside down (its bottom above its top): the sheet is laid
# on the whole paper instead, one Letter page with the first line at the paper's top left
# corner, as a queue without margins has it.
upside_down_area() {
  local name=flip queue=flip
  start_typewriter "$name" "cups:$queue" || { e2e_fail "$name: no typing screen"; return; }
  margin_at_column_1 "$name"
  line "$name" "Topgyp"
  sheet_rendered "$name" "$queue" || return
  e2e_check "$name: one page" [ -s "$E2E_DIR/flip-1.pgm" ] && [ ! -e "$E2E_DIR/flip-2.pgm" ]
  local size l t r b ink
  size=$(awk '!/^#/ && NR > 1 { print $1 "x" $2; exit }' "$E2E_DIR/flip-1.pgm")
  e2e_check "$name: a Letter page, not $size" [ "$size" = "612x792" ]
  ink=$(ink_of_page "$E2E_DIR/flip-1.pgm" 0)
  read -r l t r b <<<"$(head -1 <<<"$ink")"
  [ -n "$l" ] && [ "$l" -lt 7 ] && [ "$t" -lt 12 ] && [ "$(tail -1 <<<"$ink")" = 0 ] ||
    e2e_fail "$name: ink at '$l $t $r $b' on lines '$(tail -1 <<<"$ink")', not on line 0 from the corner"
}

# Where a word's box starts on the page, in points from its top left corner.
word_corner() {
  pdftotext -bbox -f 1 -l 1 "$1" - 2>/dev/null |
    awk -v word="$2" -F'"' '/<word / { t = $0; sub(/.*">/, "", t); sub(/<\/word>.*/, "", t)
      if (t == word) print $2, $4 }'
}

# ?offset=0.5in,1in moves a word 36 points right and 72 down from where it stands without.
offset() {
  one_word_job plain plain cups:plain form || return
  one_word_job moved moved "cups:moved?offset=0.5in,1in" form || return
  local here there
  here=$(word_corner "$(job plain 1)" form)
  there=$(word_corner "$(job moved 1)" form)
  awk -v a="$here" -v b="$there" 'BEGIN { split(a, p, " "); split(b, q, " ")
    dx = q[1] - p[1]; dy = q[2] - p[2]
    exit !(p[1] != "" && q[1] != "" && dx > 35.9 && dx < 36.1 && dy > 71.9 && dy < 72.1) }' ||
    e2e_fail "offset: 'form' at $here without the offset and at $there with it"
}

# A bad offset: the queue refuses, and the reason is on stderr at the end.
bad_offset() {
  start_typewriter bad "cups:bad?offset=1in" || { e2e_fail "bad: no typing screen"; return; }
  line bad "lost"
  e2e_refused_with_reason bad "offset=1in is not two lengths"
}

# The queues, made here: the cases run in subshells, and their printers' listeners must be
# known to this shell to be stopped at the end.
for queue in a4 letter ps flip plain moved bad; do cups_add_queue "$queue"; done
lpadmin -p a4 -o media-default=iso_a4_210x297mm
lpadmin -p letter -o media-default=na_letter_8.5x11in
# The generic PostScript driver, through the server's own filters and Ghostscript.
lpadmin -p ps -m drv:///sample.drv/generic.ppd -o PageSize=Letter 2>/dev/null
# The same driver with its Letter printable area turned upside down.
sed -E 's/^(\*ImageableArea Letter[^"]*)"[^"]*"/\1"12 780 600 12"/' "$CUPS_DIR/etc/ppd/ps.ppd" \
  >"$E2E_DIR/flip.ppd"
grep -q '^\*ImageableArea Letter.*"12 780 600 12"' "$E2E_DIR/flip.ppd" ||
  { echo "e2e: the upside-down PPD was not made" >&2; exit 1; }
lpadmin -p flip -P "$E2E_DIR/flip.ppd" -o PageSize=Letter 2>/dev/null

e2e_run_cases paper_sizes printable_area upside_down_area offset bad_offset
e2e_finish
