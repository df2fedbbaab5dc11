#!/usr/bin/env bash
# Keys from terminals that send Alt as ESC before the key, Ctrl-Enter as an extended report, and
# a terminal too small for the screen: F9 and Y still leave, the terminal is asked for 80x25
# where it takes the request, and for its old size back at the end.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

hex_bytes() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# The program run under `script`, which keeps every byte it writes to the terminal in
# $E2E_DIR/NAME.out.
recorded_start() {
  local name=$1 cols=$2 rows=$3
  shift 3
  local wrapper="$E2E_DIR/$name.record.sh"
  printf '#!/bin/sh\nexec script -q -f -e -c %q %q\n' "$E2E_EXE" "$E2E_DIR/$name.out" >"$wrapper"
  chmod +x "$wrapper"
  E2E_EXE=$wrapper e2e_start "$name" "$cols" "$rows" "$@"
}

# What the program wrote, with ESC shown as \e, for grep.
written() { LC_ALL=C sed 's/\x1b/\\e/g' "$E2E_DIR/$1.out" | tr -d '\n'; }

bells() { tr -cd '\007' <"$E2E_DIR/$1.out" | wc -c; }

# The bytes rxvt-unicode sends for Alt-F1, Alt-F5, Alt-Right, Alt-Del and Alt-Home, each in
# Character mode, where anything typed goes to the paper at once: one beep each, nothing
# printed, no screen opened, the line and the ruler as they were. Then Alt-1 as ESC 1 opens Help.
urxvt_alt_keys() {
  local name=urxvt paper="$E2E_DIR/urxvt.prn" before ruler sequence count
  recorded_start "$name" 80 25 TERM=rxvt-unicode RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_keys "$name" F3
  e2e_wait_for "$name" "Mode: Character" 3 || { e2e_fail "$name: no Character mode"; return; }
  e2e_settle "$name"
  before=$(hex_bytes "$paper" 2>/dev/null || true)
  ruler=$(e2e_row "$name" 17)
  for sequence in $'\e\e[11~' $'\e\e[15~' $'\e\e[C' $'\e\e[3~' $'\e\e[7~'; do
    count=$(bells "$name")
    e2e_type "$name" "$sequence"
    # (The process waited on is `script`'s: the beep is what says the key was read.)
    e2e_wait_until -t 3 [ "$(bells "$name")" -gt "$count" ] || true
    e2e_settle "$name"
    [ "$(bells "$name")" = $((count + 1)) ] ||
      e2e_fail "$name: $(printf %q "$sequence") gave $(($(bells "$name") - count)) beeps"
  done
  [ "$(hex_bytes "$paper" 2>/dev/null || true)" = "$before" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper")"
  [ -z "$(e2e_row "$name" 15 | tr -d ' ')" ] || e2e_fail "$name: the line is '$(e2e_row "$name" 15)'"
  [ "$(e2e_row "$name" 17)" = "$ruler" ] || e2e_fail "$name: the ruler changed (a tab set?)"
  e2e_check "$name: still typing" e2e_wait_for "$name" "Column: 10" 1
  e2e_type "$name" $'\e1'
  e2e_wait_for "$name" "TYPING SCREEN HELP" 3 || e2e_fail "$name: Alt-1 did not open Help"
  e2e_keys "$name" F10
  e2e_wait_for "$name" "F9 Exit to DOS" 3 || e2e_fail "$name: no way back from Help"
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

# Ctrl-Enter, as the CSI u form and as modifyOtherKeys report it, is character 10 in the line.
ctrl_enter() {
  local name=ctrl_enter paper="$E2E_DIR/ctrl_enter.prn"
  e2e_start "$name" 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "a"
  e2e_type "$name" $'\e[13;5u'
  sleep 0.1
  e2e_type "$name" "b"
  e2e_type "$name" $'\e[27;5;13~'
  sleep 0.1
  e2e_type "$name" "c"
  e2e_wait_for "$name" "a◙b◙c" 3 || e2e_fail "$name: the line is '$(e2e_row "$name" 15)'"
  e2e_keys "$name" Enter
  e2e_wait_until -t 3 [ -s "$paper" ] || e2e_fail "$name: nothing printed"
  [ "$(hex_bytes "$paper" | sed 's/^\(20 \)*//')" = "61 0a 62 0a 63 0d 0a" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper")"
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

# Started at 80x24 (a tmux pane in an 80x25 window): the terminal is asked for 80x25 before the
# message, which tmux passes over; the message says how to leave and what takes the row in
# tmux. Keys do nothing but beep (ESC is typed nowhere); F9 asks, another key takes the question
# back; F9 and Y leave with exit 0, the terminal as it was and its old size asked back.
too_small_at_start() {
  local name=small out
  recorded_start "$name" 80 24 RIBBONET_LPT1="$E2E_DIR/small.prn"
  e2e_wait_for "$name" "Or press F9 then Y to leave." 5 || { e2e_fail "$name: no way out said"; return; }
  e2e_check "$name: tmux named" e2e_on_screen "$name" "tmux set status off"
  e2e_keys "$name" Escape x
  e2e_wait_until -t 3 [ "$(bells "$name")" -ge 2 ] || e2e_fail "$name: ESC and x did not beep"
  e2e_keys "$name" F9
  e2e_wait_for "$name" "Leave Ribbonette (Y/N)?" 3 || e2e_fail "$name: F9 did not ask"
  e2e_keys "$name" n
  e2e_wait_for "$name" "Or press F9 then Y to leave." 3 || e2e_fail "$name: the question stayed"
  e2e_resize "$name" 80 25
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_settle "$name"
  [ -z "$(e2e_row "$name" 15 | tr -d ' ')" ] || e2e_fail "$name: the line is '$(e2e_row "$name" 15)'"
  e2e_check "$name: column unchanged" e2e_on_screen "$name" "Column: 10"
  e2e_resize "$name" 80 24
  e2e_wait_for "$name" "This terminal is 80x24." 5 || { e2e_fail "$name: no size message"; return; }
  e2e_keys "$name" F9
  e2e_wait_for "$name" "Leave Ribbonette (Y/N)?" 3 || e2e_fail "$name: F9 did not ask again"
  e2e_keys "$name" y
  local code
  code=$(e2e_wait_exit "$name" 5) || { e2e_fail "$name: F9 Y did not end it"; return; }
  [ "$code" = 0 ] || e2e_fail "$name: exit code $code"
  e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
  out=$(written "$name")
  [[ $out == *'\e[18t'*'\e[8;25;80t'*'This terminal is 80x24.'* ]] ||
    e2e_fail "$name: 80x25 not asked for before the message: ${out:0:300}"
  [[ ${out##*'\e[8;25;80t'} == *'\e[8;24;80t'* ]] ||
    e2e_fail "$name: the old size not asked back: ${out: -300}"
  e2e_stop "$name"
}

# A line typed before the terminal grew too small is printed on the way out, as F9 Y prints it.
too_small_keeps_the_line() {
  local name=small_line paper="$E2E_DIR/small_line.prn"
  e2e_start "$name" 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "abc"
  e2e_wait_for "$name" "Column: 13" 3 || e2e_fail "$name: the line was not typed"
  e2e_resize "$name" 70 25
  e2e_wait_for "$name" "This terminal is 70x25." 5 || { e2e_fail "$name: no size message"; return; }
  e2e_keys "$name" F9 Y
  local code
  code=$(e2e_wait_exit "$name" 5) || { e2e_fail "$name: F9 Y did not end it"; return; }
  [ "$code" = 0 ] || e2e_fail "$name: exit code $code"
  [ "$(hex_bytes "$paper" | sed 's/^\(20 \)*//')" = "61 62 63 0d 0a" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper" 2>&1)"
  e2e_stop "$name"
}

e2e_run_cases urxvt_alt_keys ctrl_enter too_small_at_start too_small_keeps_the_line
e2e_finish
