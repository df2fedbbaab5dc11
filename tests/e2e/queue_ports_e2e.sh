#!/usr/bin/env bash
# The queue ports against a print server of the test's own: cupsd on a loopback port, its queues
# printing through the socket backend to TCP listeners of the test's own (tcp_sink), so the test
# holds every byte a printer would get. Page jobs by cups:QUEUE and ipp://, the default
# destination, a stopped queue and a stopped server with held sheets, SIGTERM with a held sheet
# and with a sheet half typed, and a raw queue. Skipped (exit 77) only where cupsd is missing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/pdf_places.sh"

source "$(dirname "$0")/cups_server.sh"

cups_require_server
e2e_init "$1"
cups_script_tools lpadmin cupsdisable cupsenable lpstat pdftotext pdfinfo

cups_stop_all_at_exit
cups_start_all "$E2E_DIR" "$SINK" || exit 1
jobs_of() { find "$E2E_DIR/sink-$1" -name 'job-*' ! -name '*.part' | wc -l; }

# Waits (bounded) until queue NAME's printer has had COUNT jobs.
jobs_reach() { [ "$(jobs_of "$1")" -ge "$2" ]; }
wait_jobs() { e2e_wait_until -t "${3:-10}" jobs_reach "$1" "$2"; }

job() { echo "$E2E_DIR/sink-$1/job-$2"; }

# e2e_check that WORD stands at "LINE COLUMN" on the one page of a job.
check_place() {
  local pdf=$1 word=$2 place=$3
  grep -qx "$place" <<<"$(pdf_word_place "$pdf" 1 "$word")" ||
    e2e_fail "$(basename "$(dirname "$pdf")")/$(basename "$pdf"): '$word' not at $place: $(pdf_word_place "$pdf" 1 "$word")"
}

start_typewriter() {
  local name=$1 target=$2
  e2e_start "$name" 80 25 CUPS_SERVER="$CUPS_SERVER" RIBBONET_LPT1="$target"
  e2e_wait_for "$name" "$TYPING"
}

line() {
  e2e_type "$1" "$2"
  e2e_keys "$1" Enter
}

# Two lines and an overstruck underline make one page at F8, the text at the columns and lines
# typed (the left margin is column 10); the 66th line feed of the next sheet starts a second job.
page_jobs() {
  local name=$1 queue=$2 target=$3
  cups_add_queue "$queue"
  start_typewriter "$name" "$target" || { e2e_fail "$name: no typing screen"; return; }
  line "$name" "hello"
  line "$name" "world"
  e2e_keys "$name" F3
  e2e_type "$name" "x"
  e2e_keys "$name" BSpace
  e2e_type "$name" "_"
  e2e_keys "$name" Enter F3 F8
  wait_jobs "$queue" 1 || { e2e_fail "$name: no job after F8"; return; }
  local first
  first=$(job "$queue" 1)
  e2e_check "$name: the first job is one PDF page" [ "$(pdf_pages "$first")" = 1 ]
  check_place "$first" hello "0 9"
  check_place "$first" world "1 9"
  # The x and the underline struck over it are both inked, at one place.
  check_place "$first" x "2 9"
  check_place "$first" _ "2 9"

  line "$name" "second"
  e2e_tmux "$name" send-keys -t "$name" $(printf 'Enter %.0s' $(seq 65))
  wait_jobs "$queue" 2 || { e2e_fail "$name: no second job at the 66th line feed"; return; }
  check_place "$(job "$queue" 2)" second "0 9"
  e2e_leave "$name" || true
  sleep 0.5  # time for a job that must not come
  e2e_check "$name: no job for the blank sheet at the end" [ "$(jobs_of "$queue")" = 2 ]
}

# cups: alone prints to the server's default destination; F9 Y ends the sheet as a job.
default_destination() {
  lpadmin -d a
  local before code
  before=$(jobs_of a)
  e2e_start dflt 80 25 CUPS_SERVER="$CUPS_SERVER" HOME="$E2E_DIR" RIBBONET_LPT1="cups:"
  e2e_wait_for dflt "$TYPING" || { e2e_fail "dflt: no typing screen"; return; }
  line dflt "default"
  e2e_leave dflt || true
  wait_jobs a $((before + 1)) 5 || { e2e_fail "dflt: no job on the default destination"; return; }
  check_place "$(job a $((before + 1)))" default "0 9"
}

# A stopped queue and a stopped server: PRINTER NOT READY at the next byte; once they are back,
# F10 sends the held sheet, once, and the byte goes on.
held_sheets() {
  local name=held queue=held
  cups_add_queue "$queue"
  start_typewriter "$name" "cups:$queue" || { e2e_fail "$name: no typing screen"; return; }
  line "$name" "one"
  e2e_keys "$name" F8
  wait_jobs "$queue" 1 || { e2e_fail "$name: no first job"; return; }

  # Asked at the first byte of the next sheet.
  cupsdisable "$queue"
  line "$name" "two"
  e2e_wait_for "$name" "$NOT_READY" 5 || { e2e_fail "$name: a stopped queue took a byte"; return; }
  cupsenable "$queue"
  e2e_keys "$name" F10
  e2e_wait_gone "$name" "$NOT_READY" 5 || e2e_fail "$name: F10 with the queue back"
  e2e_keys "$name" F8
  wait_jobs "$queue" 2 || { e2e_fail "$name: no job for 'two'"; return; }

  # A sheet finished while the queue is stopped is held.
  line "$name" "three"
  e2e_idle "$name"
  cupsdisable "$queue"
  e2e_keys "$name" F8
  e2e_idle "$name"
  line "$name" "four"
  e2e_wait_for "$name" "$NOT_READY" 5 || { e2e_fail "$name: the byte after a held sheet was taken"; return; }
  e2e_keys "$name" F10
  e2e_idle "$name"
  e2e_check "$name: F10 with the queue still stopped" e2e_wait_for "$name" "$NOT_READY" 5
  e2e_check "$name: nothing sent while stopped" [ "$(jobs_of "$queue")" = 2 ]
  cupsenable "$queue"
  e2e_keys "$name" F10
  e2e_wait_gone "$name" "$NOT_READY" 5 || e2e_fail "$name: F10 did not send the held sheet"
  wait_jobs "$queue" 3 || { e2e_fail "$name: the held sheet was not sent"; return; }
  e2e_keys "$name" F8
  wait_jobs "$queue" 4 || { e2e_fail "$name: no job for 'four'"; return; }

  # The server gone while a sheet is being typed.
  line "$name" "five"
  e2e_idle "$name"
  cups_stop
  e2e_keys "$name" F8
  e2e_idle "$name"
  line "$name" "six"
  e2e_wait_for "$name" "$NOT_READY" 5 || { e2e_fail "$name: the byte was taken with no server"; return; }
  cups_start || { e2e_fail "$name: cupsd did not start again"; return; }
  e2e_keys "$name" F10
  e2e_wait_gone "$name" "$NOT_READY" 5 || e2e_fail "$name: F10 with the server back"
  wait_jobs "$queue" 5 || { e2e_fail "$name: the sheet held while the server was gone"; return; }
  e2e_keys "$name" F8
  e2e_leave "$name" || true
  wait_jobs "$queue" 6 || true
  sleep 0.5  # time for a seventh job, which must not come
  # Each sheet once, in order: the text of job N is its word alone.
  local n=0 word text
  for word in one two three four five six; do
    n=$((n + 1))
    text=$(pdftotext "$(job "$queue" "$n")" - 2>/dev/null | tr -s ' \n\f' ' ' | sed 's/^ //; s/ $//') || true
    e2e_check "$name: job $n is '$word' ('$text')" [ "$text" = "$word" ]
  done
  e2e_check "$name: six jobs" [ "$(jobs_of "$queue")" = 6 ]
}

# SIGTERM ends the program: a held sheet becomes one PDF file (its path on stderr) and no job; a
# sheet half typed is sent as one job.
ended_by_signal() {
  local queue=ending cwd=$E2E_DIR/ending-cwd code
  cups_add_queue "$queue"
  mkdir -p "$cwd"
  E2E_CWD=$cwd start_typewriter term1 "cups:$queue" || { e2e_fail "term1: no typing screen"; return; }
  line term1 "kept"
  e2e_idle term1
  cupsdisable "$queue"
  e2e_keys term1 F8
  e2e_idle term1
  e2e_signal term1 TERM
  code=$(e2e_wait_exit term1) || e2e_fail "term1: still running after SIGTERM"
  e2e_check "term1: exit 143" [ "${code:-}" = 143 ]
  cupsenable "$queue"
  sleep 1  # time for a job from the held sheet, which must not come
  local files
  files=$(find "$cwd" -name 'RIBBONET-LPT1-sheet-*.pdf' | wc -l)
  e2e_check "term1: one job or one file, not $(jobs_of "$queue") and $files" \
    [ $(($(jobs_of "$queue") + files)) = 1 ]
  e2e_check "term1: the held sheet is a file" [ -f "$cwd/RIBBONET-LPT1-sheet-1.pdf" ]
  # The message on stderr, after the terminal is restored, wraps at the pane's edge.
  e2e_check "term1: its path on stderr" \
    grep -qF "kept in $cwd/RIBBONET-LPT1-sheet-1.pdf" <(e2e_screen term1 | tr -d '\n')
  e2e_check "term1: the file holds the sheet" \
    grep -q kept <(pdftotext "$cwd/RIBBONET-LPT1-sheet-1.pdf" - 2>/dev/null)

  start_typewriter term2 "cups:$queue" || { e2e_fail "term2: no typing screen"; return; }
  line term2 "unfinished"
  e2e_idle term2
  e2e_signal term2 TERM
  code=$(e2e_wait_exit term2) || e2e_fail "term2: still running after SIGTERM"
  e2e_check "term2: exit 143" [ "${code:-}" = 143 ]
  wait_jobs "$queue" 1 5 || { e2e_fail "term2: the sheet being typed was not sent"; return; }
  check_place "$(job "$queue" 1)" unfinished "0 9"
}

# ?raw: the bytes go unchanged, the same a file port gets, one job at a pause of about a second,
# one ending at the form feed and one at the end.
raw_jobs() {
  local queue=raw paper=$E2E_DIR/raw-paper.prn
  cups_add_queue "$queue"
  start_typewriter raw "cups:$queue?raw" || { e2e_fail "raw: no typing screen"; return; }
  e2e_start rawfile 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for rawfile "$TYPING" || { e2e_fail "rawfile: no typing screen"; return; }
  local name
  for name in raw rawfile; do line "$name" "abc"; done
  wait_jobs "$queue" 1 5 || { e2e_fail "raw: no job at the pause"; return; }
  for name in raw rawfile; do
    line "$name" "def"
    e2e_keys "$name" F8
  done
  wait_jobs "$queue" 2 5 || { e2e_fail "raw: no job at the form feed"; return; }
  for name in raw rawfile; do
    line "$name" "ghi"
    e2e_keys "$name" F9 y
  done
  for name in raw rawfile; do e2e_wait_exit "$name" >/dev/null || e2e_fail "$name: still running"; done
  wait_jobs "$queue" 3 5 || { e2e_fail "raw: no job at the end"; return; }
  e2e_check "raw: three jobs" [ "$(jobs_of "$queue")" = 3 ]
  e2e_check "raw: the second job ends at the form feed" \
    [ "$(tail -c 1 "$(job "$queue" 2)" | od -An -tx1 | tr -d ' ')" = 0c ]
  cat "$(job "$queue" 1)" "$(job "$queue" 2)" "$(job "$queue" 3)" >"$E2E_DIR/raw-jobs.prn"
  cmp -s "$paper" "$E2E_DIR/raw-jobs.prn" || e2e_fail "raw: the jobs differ from the file port's bytes"
  e2e_check "raw: the first job is the first line" \
    [ "$(cat "$(job "$queue" 1)")" = "$(printf '%9sabc\r\n' '')" ]
}

# A program without its queue module beside it: the queue port refuses, the program goes on,
# and the reason is on stderr at the end.
no_module() {
  local alone=$E2E_DIR/alone code
  mkdir -p "$alone"
  cp "$E2E_EXE" "$alone/RIBBONET.EXE"
  E2E_EXE=$alone/RIBBONET.EXE e2e_start nomod 80 25 RIBBONET_LPT1="cups:a"
  e2e_wait_for nomod "$TYPING" || { e2e_fail "nomod: no typing screen"; return; }
  line nomod "lost"
  e2e_refused_with_reason nomod "LPT1: no print queue could be used"
}

# A queue module built for another interface beside the program: refused without being run, its
# reason given by --ports and on stderr at the end.
other_interface() {
  local alone=$E2E_DIR/other
  mkdir -p "$alone"
  cp "$E2E_EXE" "$alone/RIBBONET.EXE"
  cp "$BUILD/tests/other_interface/libribbonet-queue.so" "$alone/"
  e2e_check "other: --ports says the module is of another build" \
    grep -qF "LPT1  cups:a  (environment: RIBBONET_LPT1)  code page 437  not ready: queue module of another build" \
    <(RIBBONET_LPT1=cups:a "$alone/RIBBONET.EXE" --ports)
  E2E_EXE=$alone/RIBBONET.EXE e2e_start other 80 25 RIBBONET_LPT1="cups:a"
  e2e_wait_for other "$TYPING" || { e2e_fail "other: no typing screen"; return; }
  line other "lost"
  e2e_refused_with_reason other "was built for interface 3, and this program takes interface 2"
}

no_module
other_interface
page_jobs local a "cups:a"
default_destination
page_jobs ipp b "ipp://127.0.0.1:$CUPS_PORT/printers/b"
held_sheets
ended_by_signal
raw_jobs
e2e_finish
