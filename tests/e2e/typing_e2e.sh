#!/usr/bin/env bash
# Typing on paper with the real program: lines, a word wrap and a Character-mode line reach a
# paper file byte for byte; a FIFO printer without a reader brings up PRINTER NOT READY, and
# F10 prints the line once a reader is there.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

margin='         '

# A paper file: Line mode, a wrap, then Character mode on a dot-matrix printer.
paper="$E2E_DIR/paper.prn"
e2e_start file 80 25 RIBBONET_LPT1="$paper"
e2e_wait_for file "THE RIBBONETTE TYPING SCREEN" || e2e_fail "no typing screen"
e2e_type file "Dear Sir,"
e2e_keys file Enter
long="The quick brown fox jumps over the lazy dog and the cat sat on its mat"
e2e_type file "$long"
e2e_wait_for file "Column: 20" || e2e_fail "the wrapped word did not move"
e2e_keys file Enter F3
e2e_wait_for file "Character" || e2e_fail "no Character mode"
e2e_type file "ok"
e2e_keys file Enter
e2e_leave file || true

expected=$(
  printf '%sDear Sir,\r\n' "$margin"
  printf '%sThe quick brown fox jumps over the lazy dog and the cat sat\r\n' "$margin"
  printf '%son its mat\r\n' "$margin"
  # Character mode on a dot-matrix printer: after each character a carriage return and the
  # blanks that bring the head back to the next column.
  for head in 0 1 2 3 4 5 6 7 8; do printf ' \r%*s' $((head + 1)) ''; done
  printf 'o\r%10s' ''
  printf 'k\r%11s' ''
  printf '\r\n'
)
actual=$(cat "$paper" 2>/dev/null) || actual=
[ "$actual" = "$expected" ] || {
  e2e_fail "the paper file differs"
  diff <(printf '%s' "$expected" | od -c) <(printf '%s' "$actual" | od -c) | head -20 >&2 || true
}

# A FIFO with no reader: the printer is not ready until one comes.
fifo="$E2E_DIR/printer.fifo"
mkfifo "$fifo"
e2e_start fifo 80 25 RIBBONET_LPT1="$fifo"
e2e_wait_for fifo "THE RIBBONETTE TYPING SCREEN" || e2e_fail "no typing screen"
e2e_type fifo "hello"
e2e_keys fifo Enter
e2e_wait_for fifo "PRINTER NOT READY" || e2e_fail "no PRINTER NOT READY screen"
out="$E2E_DIR/fifo.out"
cat "$fifo" >"$out" &
reader=$!
e2e_wait_until e2e_fifo_opened "$reader" "$fifo" || e2e_fail "the reader did not open the FIFO"
e2e_keys fifo F10
e2e_wait_for fifo "THE RIBBONETTE TYPING SCREEN" || e2e_fail "F10 did not go back to typing"
e2e_leave fifo || true
# The reader ends when the program closes the FIFO; one still waiting for it is ended here.
e2e_wait_until -t 5 e2e_ended "$reader" || kill "$reader" 2>/dev/null || true
wait "$reader" || true  # what it read is checked below
[ "$(cat "$out")" = "$(printf '%shello\r\n' "$margin")" ] || e2e_fail "the FIFO got '$(od -c "$out")'"

e2e_finish
