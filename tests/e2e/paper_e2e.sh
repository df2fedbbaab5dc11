#!/usr/bin/env bash
# The paper preview from the command line: its help and errors, the text and SVG of a stream,
# and the live view following a FIFO, fed by the shell and by the typewriter itself.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
TYPEWRITER=$E2E_EXE
PAPER="${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}/ribbonet-paper"
[ -x "$PAPER" ] || { echo "e2e: no ribbonet-paper at $PAPER" >&2; exit 1; }
D=$E2E_DIR

# Starts the paper preview in a tmux session of its own (the helpers start $E2E_EXE).
start_paper() {
  local name=$1
  shift
  E2E_EXE=$PAPER e2e_start "$name" 80 25 -- "$@"
}

# --help names every mode and how following ends.
status=0
help=$("$PAPER" --help) || status=$?
e2e_check "--help exits 0" [ "$status" = 0 ]
for words in "--svg DIR FILE" "--pdf OUT FILE" "--follow FILE" "--verbose" '"sheet N"' "within a second" \
  "Ctrl-C"; do
  grep -qF -- "$words" <<<"$help" || e2e_fail "--help does not mention $words"
done

# A file that cannot be read is an error on stderr with exit code 1.
for unreadable in "$D/missing.prn" "$D"; do
  status=0
  "$PAPER" "$unreadable" >"$D/out" 2>"$D/err" || status=$?
  e2e_check "exit 1 for $unreadable" [ "$status" = 1 ]
  e2e_check "says why for $unreadable" grep -q "cannot read $unreadable" "$D/err"
  e2e_check "nothing on stdout for $unreadable" [ ! -s "$D/out" ]
done
status=0
"$PAPER" >/dev/null 2>"$D/err" || status=$?
e2e_check "no FILE is a usage error" [ "$status" = 2 ]

# An empty stream makes no sheet and says so.
: >"$D/empty.prn"
status=0
out=$("$PAPER" "$D/empty.prn") || status=$?
e2e_check "empty stream exits 0" [ "$status" = 0 ]
e2e_check "empty stream says no sheet" [ "$out" = "no sheet: $D/empty.prn is empty" ]

# Text: two sheets, an overstrike, a code page 437 character and a stray tab.
printf 'Hello\r\nwor\bld\t\f\xb3 next <&>\r\n' >"$D/stream.prn"
status=0
"$PAPER" "$D/stream.prn" >"$D/text" 2>"$D/err" || status=$?
e2e_check "text exits 0" [ "$status" = 0 ]
{
  printf 'sheet 1\nHello\nwold\n'
  for _ in $(seq 64); do echo; done
  printf 'sheet 2\n│ next <&>\n'
  for _ in $(seq 65); do echo; done
} >"$D/expected"
cmp -s "$D/text" "$D/expected" || {
  e2e_fail "the text of the stream differs"
  diff "$D/expected" "$D/text" >&2 || true
}
e2e_check "the tab is counted" grep -q "1 control byte left out" "$D/err"
"$PAPER" --verbose "$D/stream.prn" >/dev/null 2>"$D/err" || true
e2e_check "--verbose lists the tab at its offset" grep -q "offset 13: byte 9" "$D/err"

# SVG: one well-formed file a sheet, holding every strike, the overstruck r and l both.
command -v xmllint >/dev/null || e2e_fail "xmllint (libxml2-utils) is needed"
status=0
"$PAPER" --svg "$D/svg" "$D/stream.prn" >"$D/out" 2>"$D/err" || status=$?
e2e_check "--svg exits 0" [ "$status" = 0 ]
e2e_check "--svg names its files" [ "$(cat "$D/out")" = "$D/svg/sheet-1.svg
$D/svg/sheet-2.svg" ]
# The characters of every <text>, in order; xmllint gives them back escaped.
strikes_of() {
  xmllint --xpath "//*[local-name()='text']/text()" "$1" | tr -d '\n' |
    sed 's/&lt;/</g; s/&gt;/>/g; s/&amp;/\&/g'
}
for n in 1 2; do
  e2e_check "sheet-$n.svg is well-formed" xmllint --noout "$D/svg/sheet-$n.svg"
done
e2e_check "sheet 1 holds its strikes" [ "$(strikes_of "$D/svg/sheet-1.svg")" = "Hellowordl" ]
e2e_check "sheet 2 holds its strikes" [ "$(strikes_of "$D/svg/sheet-2.svg")" = "│next<&>" ]

# Following a FIFO it makes: redrawn as the writer writes, ended a second after it closes.
start_paper fifo --follow "$D/live.fifo"
e2e_wait_for fifo "waiting for a writer" || e2e_fail "no waiting note"
e2e_check "the FIFO is made" [ -p "$D/live.fifo" ]
exec 3>"$D/live.fifo"
printf 'first line\r\nsec' >&3
e2e_wait_for fifo "sheet 1  line 2  column 4" || e2e_fail "the head is not shown on line 2"
printf 'ond\r\n' >&3
e2e_wait_for fifo "second" || e2e_fail "the second write is not shown"
e2e_check "the first line stays" [ "$(e2e_row fifo 1)" = "first line" ]
exec 3>&-
code=$(e2e_wait_exit fifo 5) || e2e_fail "still following after its writer left"
e2e_check "following a FIFO ends with 0" [ "$code" = 0 ]
e2e_wait_for fifo "writer gone; ended" 2 || e2e_fail "no note of the end"
e2e_check "the FIFO it made is removed" [ ! -e "$D/live.fifo" ]
e2e_check "the terminal is left sane" e2e_terminal_sane fifo

# Following a regular file as it grows, until Ctrl-C.
printf 'abc' >"$D/grow.prn"
start_paper grow --follow "$D/grow.prn"
e2e_wait_for grow "abc" || e2e_fail "the file's start is not shown"
printf '\r\ndef' >>"$D/grow.prn"
e2e_wait_for grow "def" || e2e_fail "the appended line is not shown"
e2e_keys grow C-c
code=$(e2e_wait_exit grow 5) || e2e_fail "Ctrl-C did not end it"
e2e_check "Ctrl-C ends with 0" [ "$code" = 0 ]
e2e_check "the terminal is left sane after Ctrl-C" e2e_terminal_sane grow

# The typewriter printing into the FIFO while the paper follows it.
start_paper live --follow "$D/lpt1.fifo"
e2e_wait_for live "waiting for a writer" || e2e_fail "no waiting note"
E2E_EXE=$TYPEWRITER e2e_start typer 80 25 RIBBONET_LPT1="$D/lpt1.fifo"
if e2e_wait_for typer "THE RIBBONETTE TYPING SCREEN" 10 2>"$D/typer.err"; then
  e2e_type typer "Hello paper"
  e2e_keys typer Enter
  e2e_wait_for live "         Hello paper" || e2e_fail "the typed line is not on the paper"
  e2e_keys typer F3
  e2e_type typer "abc"
  e2e_wait_for live "         abc" || e2e_fail "Character mode is not on the paper key by key"
  e2e_wait_for live "line 2  column 13" || e2e_fail "the head does not wait after abc"
  e2e_keys typer F9 y
  code=$(e2e_wait_exit typer 10) || e2e_fail "the typewriter did not end"
  code=$(e2e_wait_exit live 5) || e2e_fail "the paper did not end after the typewriter"
  e2e_check "the paper ends with 0" [ "$code" = 0 ]
else
  cat "$D/typer.err" >&2
  e2e_fail "the typewriter did not start"
fi

e2e_finish
