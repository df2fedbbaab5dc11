#!/usr/bin/env bash
# What the real program writes to a terminal and what it makes of what a terminal sends:
# terminfo padding expanded rather than shown, the margin bell after the screen it rings for,
# the terminal's own answers never typed, and the house character typed as code 127.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The start screen under terminal types whose terminfo strings carry padding ($<5>), and some
# without: never a "$<" on the screen, the screen whole, and the terminal given back.
padding_case() {
  local name=$1 term=$2 locale=$3 screen
  e2e_start "$name" 80 25 TERM="$term" LC_ALL="$locale" RIBBONET_LPT1="$E2E_DIR/$name.prn"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_settle "$name"
  screen=$(e2e_screen "$name")
  if grep -qF '$<' <<<"$screen"; then e2e_fail "$name: padding shown as text:"$'\n'"$screen"; fi
  grep -qF "THE RIBBONETTE TYPING SCREEN" <<<"$screen" || e2e_fail "$name: no title"
  grep -qF "Column: 10       Mode: Line" <<<"$screen" || e2e_fail "$name: no status line"
  e2e_leave "$name" 5 || return 0
  e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
  e2e_stop "$name"
}

# One case of its own for each row: name, TERM, locale (C puts the line-drawing set to use).
PADDING_CASES=()
while read -r name term locale; do
  eval "pad_$name() { padding_case pad_$name $term $locale; }"
  PADDING_CASES+=("pad_$name")
done <<'CASES'
vt100        vt100           C.UTF-8
vt100_ascii  vt100           C
vt102        vt102           C.UTF-8
vt220        vt220           C.UTF-8
vt220_ascii  vt220           C
wsvt25       wsvt25          C.UTF-8
wsvt25m      wsvt25m         C
xterm        xterm-256color  C.UTF-8
linux        linux           C.UTF-8
screen       screen          C
CASES

# Typing up to ten columns before the right margin rings the bell; the terminal has by then
# been shown the letter, the marker and the status figures: the bell is the last thing written.
# On a Linux console whose tone cannot be set directly (here a pseudo-terminal that calls
# itself one) the bell comes at the tone's pitch and length, the console's defaults after it.
margin_bell_case() {
  local name=$1 term=$2 bell=$3 out="$E2E_DIR/$1.out"
  e2e_start "$name" 80 25 TERM="$term" RIBBONET_LPT1="$E2E_DIR/$name.prn"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "$(printf 'x%.0s' {1..50})"
  e2e_wait_for "$name" "Column: 60" 3 || { e2e_fail "$name: not at column 60"; return; }
  e2e_tmux "$name" pipe-pane -O -t "$name" "cat >$out; : >$out.closed"
  e2e_wait_until -t 2 [ -e "$out" ] || e2e_fail "$name: the pane's output is not piped"
  e2e_type "$name" "y"
  e2e_wait_for "$name" "Column: 61" 3 || e2e_fail "$name: not at column 61"
  e2e_settle "$name"
  e2e_tmux "$name" pipe-pane -t "$name"
  e2e_wait_until -t 2 [ -e "$out.closed" ] || e2e_fail "$name: the pane's pipe did not close"
  grep -qF "61" "$out" || e2e_fail "$name: the column was not written"
  [ "$(tail -c "${#bell}" "$out")" = "$bell" ] ||
    e2e_fail "$name: the bell is not the last thing written: $(od -c "$out" | tail -5)"
  [ "$(tr -cd '\007' <"$out" | wc -c)" = 1 ] || e2e_fail "$name: not one bell"
  e2e_stop "$name"
}
margin_bell() { margin_bell_case margin_bell xterm-256color $'\a'; }
margin_bell_console() {
  margin_bell_case margin_bell_console linux $'\e[10;434]\e[11;107]\a\e[10]\e[11]'
}

# Answers and reports no one asked for, sent between two letters, leave only the letters on the
# line and the paper; the house character between them prints as byte 127.
replies_and_house() {
  local name=replies paper="$E2E_DIR/replies.prn" line
  e2e_start "$name" 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "a"
  for reply in $'\e]11;rgb:0000/0000/0000\a' $'\eP1+r636f6c73=3830\e\\' $'\e[M !!' \
    $'\e['"$(printf '1%.0s' {1..300})x" $'\xe0\x80\xaf'; do
    e2e_type "$name" "$reply"
    sleep 0.1  # each answer arrives on its own, as from a terminal
  done
  e2e_type "$name" "⌂b"
  e2e_wait_for "$name" "a⌂b" 3 || e2e_fail "$name: the line is not a⌂b"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "Column: 10" 3 || e2e_fail "$name: the line was not printed"
  line=$(LC_ALL=C tr -d ' \r\n' <"$paper" | od -An -c | tr -s ' ') || line=
  [ "$line" = " a 177 b" ] || e2e_fail "$name: the paper holds '$line'"
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

e2e_run_cases "${PADDING_CASES[@]}" margin_bell margin_bell_console replies_and_house
e2e_finish
