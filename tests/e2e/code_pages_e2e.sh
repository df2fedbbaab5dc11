#!/usr/bin/env bash
# Each port's code page, typed in UTF-8 in a real terminal: the letters reach the paper as the
# page's bytes and the typing screen shows them as typed; a letter the page lacks beeps and
# prints nothing; F7 carries the typed line into the new port's page; a queue port draws its
# sheets through its page on the paper named with it; ribbonet-paper --codepage reads a paper
# file through one and fits a long line to its page; an unknown
# page stops the program at the start, naming the file and the line.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_server.sh"
e2e_init "$1"
BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
PAPER_TOOL=$BUILD/ribbonet-paper
TYPING="THE RIBBONETTE TYPING SCREEN"
margin='         '

# The program's own copy: F7 keeps its choice in the program's file.
cp "$E2E_EXE" "$E2E_DIR/RIBBONET.EXE"
OWN_COPY=$E2E_DIR/RIBBONET.EXE

# The ports file of a case: a config folder of its own holding LINES.
ports_file() {
  local config=$E2E_DIR/$1-config
  mkdir -p "$config/ribbonette"
  printf '%s\n' "${@:2}" >"$config/ribbonette/ports"
  echo "$config"
}

job_there() { [ -s "$1" ] && [ ! -e "$1.part" ]; }
hex() { od -An -tx1 -v "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }
bells() { tr -cd '\a' <"$1" | wc -c; }

# NAME types TEXT and ENTER on a port set up by ENV...; the paper PAPER must then hold the left
# margin, BYTES and the line end, and the typing screen must have shown TEXT.
typed_line() {
  local name=$1 text=$2 bytes=$3 paper=$4
  shift 4
  e2e_start "$name" 80 25 "$@"
  e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "$text"
  e2e_check "$name: '$text' on the typing line: $(e2e_row "$name" 15)" \
    e2e_wait_for "$name" "$margin$text"
  e2e_keys "$name" Enter
  e2e_leave "$name" || true
  local want actual
  want="$(printf '%s' "$margin" | od -An -tx1 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//') $bytes 0d 0a"
  actual=$(hex "$paper")
  e2e_check "$name: the paper holds '$actual', want '$want'" [ "$actual" = "$want" ]
}

# 858 from a ports file line, 852 and 866 from the environment's ?codepage=.
typed_letters() {
  local paper=$E2E_DIR/858.prn config
  config=$(ports_file p858 "LPT1 = $paper codepage=858")
  typed_line p858 "€ ã ø" "d5 20 c6 20 9b" "$paper" XDG_CONFIG_HOME="$config"
  typed_line p852 "ł č" "88 20 9f" "$E2E_DIR/852.prn" RIBBONET_LPT1="$E2E_DIR/852.prn?codepage=852"
  typed_line p866 "Жук" "86 e3 aa" "$E2E_DIR/866.prn" RIBBONET_LPT1="$E2E_DIR/866.prn?codepage=866"
}

# Under 437, the default, Ж beeps and leaves nothing on the paper, in either mode.
missing_letter() {
  local name=p437 paper=$E2E_DIR/437.prn log=$E2E_DIR/437.out
  e2e_start "$name" 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; return; }
  e2e_tmux "$name" pipe-pane -t "$name" -o "cat >>'$log'"
  e2e_keys "$name" F3
  e2e_wait_for "$name" "Character" || { e2e_fail "$name: no Character mode"; return; }
  e2e_type "$name" "Ж"
  e2e_idle "$name"
  e2e_wait_until -t 2 [ "$(bells "$log")" -ge 1 ] || true
  e2e_check "$name: one beep for Ж, heard $(bells "$log")" [ "$(bells "$log")" = 1 ]
  e2e_check "$name: the paper is empty: '$(hex "$paper" 2>/dev/null)'" [ ! -s "$paper" ]
  e2e_check "$name: the cursor did not move" e2e_on_screen "$name" "Column: 10"
  e2e_leave "$name" || true
}

# Typed on LPT1 (858), the line goes to LPT2 (852) after F7: é, which both pages have, is 852's
# byte now, and €, which 852 lacks, became '?' on the screen and on the paper.
f7_carries_the_line() {
  local name=f7 one=$E2E_DIR/f7-858.prn two=$E2E_DIR/f7-852.prn
  E2E_EXE=$OWN_COPY e2e_start "$name" 80 25 "RIBBONET_LPT1=$one?codepage=858" \
    "RIBBONET_LPT2=$two?codepage=852"
  e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "é€"
  e2e_wait_for "$name" "${margin}é€" || e2e_fail "$name: é€ not typed"
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || { e2e_fail "$name: no printer dialog"; return; }
  e2e_keys "$name" d
  e2e_type "$name" "LPT2"
  e2e_keys "$name" Enter
  e2e_check "$name: the line in 852: $(e2e_row "$name" 15)" e2e_wait_for "$name" "${margin}é?"
  e2e_type "$name" "ł"
  e2e_keys "$name" Enter
  e2e_leave "$name" || true
  e2e_check "$name: nothing on LPT1" [ ! -s "$one" ]
  local want="20 20 20 20 20 20 20 20 20 82 3f 88 0d 0a"
  e2e_check "$name: LPT2 holds '$(hex "$two")', want '$want'" [ "$(hex "$two")" = "$want" ]
}

# An unknown or unreadable code page: exit 2 before the screen, the file and line named.
refused_pages() {
  local config out
  config=$(ports_file bad "# the office printer" "LPT2 = $E2E_DIR/x.prn codepage=999")
  out=$(XDG_CONFIG_HOME=$config "$E2E_EXE" --ports 2>&1) && e2e_fail "bad: 999 was taken"
  XDG_CONFIG_HOME=$config "$E2E_EXE" --ports >/dev/null 2>&1 || code=$?
  e2e_check "bad: exit ${code:-0}, want 2" [ "${code:-0}" = 2 ]
  e2e_check "bad: said '$out'" grep -q "$config/ribbonette/ports, line 2: LPT2: unknown code page 999" <<<"$out"
  code=0
  out=$(RIBBONET_COM1="$E2E_DIR/x.prn?codepage=eight" "$E2E_EXE" --ports 2>&1) || code=$?
  e2e_check "env: exit $code, want 2" [ "$code" = 2 ]
  e2e_check "env: said '$out'" grep -q "RIBBONET_COM1: codepage= takes one number" <<<"$out"
  # --ports shows each port's page.
  config=$(ports_file listed "LPT1 = $E2E_DIR/l.prn codepage=866")
  out=$(XDG_CONFIG_HOME=$config "$E2E_EXE" --ports 2>&1) || e2e_fail "listed: --ports failed"
  e2e_check "listed: LPT1 at 866: '$out'" grep -q "^LPT1  $E2E_DIR/l.prn  (.*)  code page 866  ready" <<<"$out"
  e2e_check "listed: LPT2 at 437: '$out'" grep -q "^LPT2  .*  code page 437  " <<<"$out"
}

# The paper preview reads a paper file through the page it is told.
paper_preview() {
  printf '\xd5 \x86\r\n' >"$E2E_DIR/preview.prn"
  local text
  text=$("$PAPER_TOOL" --codepage 858 "$E2E_DIR/preview.prn" | sed -n 2p)
  e2e_check "preview 858: '$text'" [ "$text" = "€ å" ]
  text=$("$PAPER_TOOL" --codepage 866 "$E2E_DIR/preview.prn" | sed -n 2p)
  e2e_check "preview 866: '$text'" [ "$text" = "╒ Ж" ]
  text=$("$PAPER_TOOL" "$E2E_DIR/preview.prn" | sed -n 2p)
  e2e_check "preview 437: '$text'" [ "$text" = "╒ å" ]
  # The PDF inks the page's letters.
  "$PAPER_TOOL" --codepage 866 --pdf "$E2E_DIR/preview.pdf" "$E2E_DIR/preview.prn" >/dev/null
  text=$(pdftotext "$E2E_DIR/preview.pdf" - 2>/dev/null | head -1)
  e2e_check "preview 866 PDF: '$text'" [ "$text" = "╒ Ж" ]
  # A line of 101 columns, € at both ends, stays on an A4 page: the sheet drawn smaller to fit,
  # as a queue port draws it, and said.
  { printf '\xd5'; printf 'x%.0s' $(seq 99); printf '\xd5\r\n'; } >"$E2E_DIR/long.prn"
  "$PAPER_TOOL" --codepage 858 --pdf "$E2E_DIR/long.pdf" --paper a4 "$E2E_DIR/long.prn" \
    >/dev/null 2>"$E2E_DIR/long.err"
  local box
  box=$(pdftotext -bbox "$E2E_DIR/long.pdf" - 2>/dev/null | grep -o '<word [^>]*>[^<]*' | head -1)
  e2e_check "preview long line: the page is A4" \
    grep -q "595x842" <(pdfinfo "$E2E_DIR/long.pdf" | awk '/^Page size:/ { printf "%.0fx%.0f", $3, $5 }')
  e2e_check "preview long line: every letter on the page: $box" awk -F'"' -v box="$box" \
    'BEGIN { split(box, f, "\""); exit !(f[2] >= 0 && f[6] <= 595.3 && box ~ />€x+€$/) }'
  e2e_check "preview long line: said smaller" grep -q "drawn smaller, down to 81%" "$E2E_DIR/long.err"
  "$PAPER_TOOL" --codepage 12 "$E2E_DIR/preview.prn" >/dev/null 2>&1 || code=$?
  e2e_check "preview: an unknown page is a wrong command line (exit ${code:-0})" [ "${code:-0}" = 2 ]
}

# A queue port at 866 sends a PDF whose text reads back the Cyrillic typed; with the paper
# named as well, the page is that paper's: Cyrillic on A4, and € through 858 on an Env10
# envelope.
queue_page() {
  if ! cups_have_server; then
    echo "queue_page: no cupsd here; the queue case is left out" >&2
    return
  fi
  local sink=$BUILD/tests/tcp_sink name number=0 settings text size
  cups_stop_all_at_exit
  cups_start_all "$E2E_DIR" "$sink" || { e2e_fail "queue: no cupsd"; return; }
  cups_add_queue office
  while read -r settings size text; do
    number=$((number + 1))
    name=queue$number
    e2e_start "$name" 80 25 CUPS_SERVER="$CUPS_SERVER" RIBBONET_LPT1="cups:office?$settings"
    e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; break; }
    e2e_type "$name" "$text"
    e2e_keys "$name" Enter F8
    local job=$E2E_DIR/sink-office/job-$number
    e2e_wait_until -t 10 job_there "$job" || e2e_fail "$name $settings: no job"
    e2e_leave "$name" || true
    local read page
    read=$(pdftotext "$job" - 2>/dev/null | tr -s ' \n' ' ') || read=
    e2e_check "$settings: the PDF reads '$read'" grep -qF "$text" <<<"$read"
    page=$(pdfinfo "$job" 2>/dev/null | awk '/^Page size:/ { printf "%.0fx%.0f", $3, $5 }')
    [ "$size" = - ] || e2e_check "$settings: a $size page, not '$page'" [ "$page" = "$size" ]
  done <<'CASES'
codepage=866 - Съешь же ещё этих булок
codepage=866&media=a4 595x842 Съешь же ещё этих булок
codepage=858&media=env10 297x684 MR.SMITH 5€
CASES
  cups_stop_all
}

e2e_run_cases typed_letters missing_letter f7_carries_the_line refused_pages paper_preview
queue_page
e2e_finish
