#!/usr/bin/env bash
# The real program in a terminal: the start screen, keys that do nothing, the way out with and
# without leaving, a terminal too small and then large enough, and SIGTERM from outside.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
export E2E_PAPER="$E2E_DIR/paper.prn"

start_typing() {
  e2e_start "$1" 80 25 RIBBONET_LPT1="$E2E_PAPER" || return 1
  e2e_wait_for "$1" "THE RIBBONETTE TYPING SCREEN"
}

start_screen() {
  start_typing start || { e2e_fail "start: no typing screen"; return; }
  e2e_check "start: ruler" e2e_wait_for start "┴┴┴┴┼┴┴┴┴[┴┴┴┴T┴┴┴┴2┴┴┴┴┼" 1
  e2e_check "start: status line" e2e_wait_for start "Column: 10       Mode: Line" 1
  e2e_check "start: separator" e2e_wait_for start "$(printf '─%.0s' $(seq 80))" 1
  e2e_check "start: function keys" e2e_wait_for start "F9 Exit to DOS" 1
  [ "$(e2e_tmux start display-message -p -t start '#{cursor_y} #{cursor_x}')" = "15 9" ] ||
    e2e_fail "start: cursor not on row 15, column 9"
  e2e_stop start
}

unknown_key() {
  start_typing up || { e2e_fail "up: no typing screen"; return; }
  # The first key of a run takes the notice line away; the second must change nothing.
  e2e_keys up Up
  e2e_wait_gone up "New here?" || e2e_fail "up: notice line still shown"
  e2e_settle up
  local before after
  before=$(e2e_screen up)
  e2e_keys up Up
  e2e_settle up
  after=$(e2e_screen up)
  [ "$before" = "$after" ] || e2e_fail "up: the screen changed"
  e2e_stop up
}

keys_typed() {
  start_typing typed || { e2e_fail "typed: no typing screen"; return; }
  # ESC and Ctrl-C are characters: the line shows their code page glyphs; é is typed as itself.
  e2e_type typed "aé"
  e2e_keys typed Escape C-c
  e2e_check "typed: a, e acute, ESC and Ctrl-C on the line" e2e_wait_for typed "aé←♥" 3
  e2e_keys typed M-1
  e2e_check "typed: Alt-1 opens the help screen" e2e_wait_for typed "TYPING SCREEN HELP" 3
  e2e_stop typed
}

exit_declined() {
  start_typing no || { e2e_fail "no: no typing screen"; return; }
  e2e_type no "abc"
  e2e_keys no F9
  e2e_wait_for no "EXIT TO DOS (Y/N)?" 3 || { e2e_fail "no: no exit question"; return; }
  e2e_keys no n
  e2e_check "no: question gone" e2e_wait_gone no "EXIT TO DOS" 3
  e2e_check "no: function keys back" e2e_wait_for no "F9 Exit to DOS" 3
  [ "$(e2e_row no 15)" = "         abc" ] || e2e_fail "no: line changed: '$(e2e_row no 15)'"
  e2e_stop no
}

exit_confirmed() {
  start_typing yes || { e2e_fail "yes: no typing screen"; return; }
  e2e_keys yes F9
  e2e_wait_for yes "EXIT TO DOS (Y/N)?" 3 || { e2e_fail "yes: no exit question"; return; }
  e2e_keys yes Y
  local code
  code=$(e2e_wait_exit yes 5) || { e2e_fail "yes: still running"; return; }
  [ "$code" = 0 ] || e2e_fail "yes: exit code $code"
  e2e_check "yes: terminal sane" e2e_terminal_sane yes
  e2e_check "yes: shell screen back" e2e_wait_for yes "[program ended]" 2
  e2e_stop yes
}

too_small() {
  e2e_start small 80 24 RIBBONET_LPT1="$E2E_PAPER"
  e2e_check "small: size message" e2e_wait_for small "Ribbonette needs at least 80x25." 5
  e2e_check "small: size it has" e2e_wait_for small "This terminal is 80x24." 1
  e2e_resize small 80 25
  e2e_wait_for small "THE RIBBONETTE TYPING SCREEN" 5 || { e2e_fail "small: no typing screen"; return; }
  e2e_type small "abc"
  e2e_wait_for small "abc" 3 || e2e_fail "small: typing not shown"
  # Keys pressed while the screen cannot be seen are not acted on; the line survives.
  e2e_resize small 60 25
  e2e_check "small: message again" e2e_wait_for small "This terminal is 60x25." 5
  e2e_type small "x"
  e2e_idle small
  e2e_resize small 80 25
  e2e_wait_for small "THE RIBBONETTE TYPING SCREEN" 5 || e2e_fail "small: screen not back"
  e2e_settle small
  [ "$(e2e_row small 15)" = "         abc" ] || e2e_fail "small: line is '$(e2e_row small 15)'"
  e2e_check "small: status back" e2e_wait_for small "Column: 13" 1
  e2e_stop small
}

terminated() {
  start_typing term || { e2e_fail "term: no typing screen"; return; }
  e2e_signal term TERM
  local code
  code=$(e2e_wait_exit term 5) || { e2e_fail "term: still running after SIGTERM"; return; }
  [ "$code" = 143 ] || e2e_fail "term: exit code $code"
  e2e_check "term: terminal sane" e2e_terminal_sane term
  e2e_stop term
}

e2e_run_cases start_screen unknown_key keys_typed exit_declined exit_confirmed too_small \
  terminated
e2e_finish
