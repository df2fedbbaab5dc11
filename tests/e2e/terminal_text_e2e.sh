#!/usr/bin/env bash
# Letters and keys as the terminals people have send them, and what the program writes back:
# UTF-8 letters under the C locale, the extended key reports, Alt sent as ESC while the program
# runs (and the terminal's own setting given back at the end), Alt as ESC before a key's
# sequence, Ctrl-Enter, a Latin-1 terminal shown its own letters, the size message on a
# terminal far too small, and the way out of one too small, with the size asked for.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The bytes of a file as two hex digits each, separated by spaces.
hex_bytes() { od -An -v -tx1 "$1" | tr -s ' \n' ' ' | sed 's/^ //; s/ $//'; }

# The paper's bytes with the left margin and the line's end taken off.
paper_letters() { hex_bytes "$1" | sed 's/^\(20 \)*//; s/ 0d 0a$//'; }

# The program run under `script`, which keeps every byte it writes to the terminal in
# $E2E_DIR/NAME.out; the file ends once the program has ended.
recorded_start() {
  local name=$1 cols=$2 rows=$3
  shift 3
  local wrapper="$E2E_DIR/$name.record.sh"
  printf '#!/bin/sh\nexec script -q -f -e -c %q %q\n' "$E2E_EXE" "$E2E_DIR/$name.out" >"$wrapper"
  chmod +x "$wrapper"
  E2E_EXE=$wrapper e2e_start "$name" "$cols" "$rows" "$@"
}

# ENTER prints the line: the paper's letters are WANT (hex bytes, as paper_letters gives them).
printed_as() {
  local name=$1 paper=$2 want=$3
  e2e_keys "$name" Enter
  e2e_wait_until -t 3 [ -s "$paper" ] || { e2e_fail "$name: nothing printed"; return 0; }
  [ "$(paper_letters "$paper")" = "$want" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper")"
}

# The bytes ALT send for Alt-1 open Help, and F10 leads back to the typing screen.
alt_1_opens_help() {
  local name=$1 alt=$2
  e2e_type "$name" "$alt"
  e2e_wait_for "$name" "TYPING SCREEN HELP" 3 ||
    { e2e_fail "$name: Alt-1 ($(printf %q "$alt")) did not open Help"; return 0; }
  e2e_keys "$name" F10
  e2e_wait_for "$name" "F9 Exit to DOS" 3 || e2e_fail "$name: no way back from Help"
}

# What the program wrote, with ESC shown as \e, for grep.
written() { LC_ALL=C sed 's/\x1b/\\e/g' "$E2E_DIR/$1.out" | tr -d '\n'; }

# Under the C locale (LANG and LC_ALL unset, as over ssh or sudo) the UTF-8 letters of the
# terminal are the letters: a, e and u are shown as their stand-ins, the paper has the code
# page's own bytes.
c_locale_letters() {
  local name=c_locale paper="$E2E_DIR/c_locale.prn"
  e2e_start "$name" 80 25 LC_ALL= LANG= LC_CTYPE= RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "äéü"
  e2e_wait_for "$name" "aeu" 3 || e2e_fail "$name: the letters are not on the line"
  printed_as "$name" "$paper" "84 82 81"
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

# The keys as xterm's modifyOtherKeys and the CSI u form report them: Shift-a, Shift-b, c alone,
# then Alt-1, which is F1 and opens the help screen.
key_reports() {
  local name=key_reports paper="$E2E_DIR/key_reports.prn" report
  e2e_start "$name" 80 25 RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  for report in $'\e[27;2;97~' $'\e[98;2u' $'\e[99u'; do
    e2e_type "$name" "$report"
    sleep 0.1
  done
  e2e_wait_for "$name" "ABc" 3 || e2e_fail "$name: the reports did not type ABc"
  printed_as "$name" "$paper" "41 42 63"
  alt_1_opens_help "$name" $'\e[27;3;49~'
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

# The terminal is asked to send ESC before a key struck with Alt (mode 1036) once the program
# has it, and given back its own setting (kept at the start) on the way out, after the mode
# was last set. (Outside GNU screen, whose session names itself in STY.)
alt_mode() {
  local name=alt_mode out
  recorded_start "$name" 80 25 STY= RIBBONET_LPT1="$E2E_DIR/alt_mode.prn"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_keys "$name" M-2
  e2e_wait_for "$name" "Table Of Contents" 3 || e2e_fail "$name: Alt-2 (ESC 2) did not open the manual"
  e2e_keys "$name" F10
  e2e_wait_for "$name" "F9 Exit to DOS" 3 || e2e_fail "$name: no way back from the manual"
  e2e_leave "$name" 5 || return 0
  e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
  out=$(written "$name")
  [[ $out == *'\e[?1036s\e[?1036h'*'THE RIBBONETTE TYPING SCREEN'* ]] ||
    e2e_fail "$name: the mode is not kept and set before the screen: ${out:0:300}"
  [[ $out == *'\e[?1036h'*'\e[?1036r'* ]] || e2e_fail "$name: the mode is not given back"
  [[ ${out##*'\e[?1036r'} != *'\e[?1036h'* ]] || e2e_fail "$name: the mode set again at the end"
  e2e_stop "$name"
}

# Inside GNU screen the request goes to the terminal screen runs in, through screen's
# pass-through string, and so does the setting given back.
alt_mode_in_screen() {
  local name=alt_screen out
  recorded_start "$name" 80 25 TERM=screen STY=4242.pts-0.host \
    RIBBONET_LPT1="$E2E_DIR/alt_screen.prn"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_leave "$name" 5 || return 0
  out=$(written "$name")
  [[ $out == *'\eP\e[?1036s\e\\eP\e[?1036h\e\'* ]] ||
    e2e_fail "$name: the mode is not passed through screen: ${out:0:300}"
  [[ $out == *'\eP\e[?1036r\e\'* ]] || e2e_fail "$name: the setting is not given back"
  e2e_stop "$name"
}

# In a Latin-1 locale (made here, where the system can make one) the terminal is shown the
# letters as Latin-1 bytes, not as ASCII stand-ins, and what it types is read as Latin-1.
latin1_screen() {
  local name=latin1 paper="$E2E_DIR/latin1.prn" locales="$E2E_DIR/locales" out
  mkdir -p "$locales"
  if ! localedef -i en_US -f ISO-8859-1 "$locales/en_US.ISO-8859-1" >/dev/null 2>&1; then
    echo "latin1_screen: skipped, no Latin-1 locale can be made here (localedef)"
    return 0
  fi
  recorded_start "$name" 80 25 LOCPATH="$locales" LC_ALL=en_US.ISO-8859-1 \
    RIBBONET_LPT1="$paper"
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || { e2e_fail "$name: no typing screen"; return; }
  e2e_tmux "$name" send-keys -t "$name" -H df e4  # sharp s, a diaeresis
  e2e_idle "$name" 3
  e2e_keys "$name" Enter
  e2e_wait_until -t 3 [ -s "$paper" ] || e2e_fail "$name: nothing printed"
  [ "$(paper_letters "$paper")" = "e1 84" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper")"
  e2e_leave "$name" 5 || return 0
  out=$(hex_bytes "$E2E_DIR/$name.out")
  [[ $out == *"df e4"* ]] || e2e_fail "$name: the letters were not shown as themselves"
  e2e_stop "$name"
}

# A terminal far too small still says the size needed, whatever its size down to 10 x 3; once
# large enough, the screen comes back.
size_message() {
  local name=size
  e2e_start "$name" 20 5 RIBBONET_LPT1="$E2E_DIR/size.prn"
  e2e_wait_for "$name" "80x25" 5 || e2e_fail "$name: 20x5 does not name 80x25"
  e2e_on_screen "$name" "20x5" || e2e_fail "$name: 20x5 does not name its own size"
  e2e_resize "$name" 10 3
  e2e_wait_for "$name" "10x3." 5 || e2e_fail "$name: 10x3 does not name its size"
  e2e_on_screen "$name" "80x25" || e2e_fail "$name: 10x3 does not name 80x25"
  e2e_resize "$name" 80 25
  e2e_wait_for "$name" "F9 Exit to DOS" 5 || e2e_fail "$name: the screen did not come back"
  e2e_leave "$name" 5 || true
  e2e_stop "$name"
}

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
  alt_1_opens_help "$name" $'\e1'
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
  printed_as "$name" "$paper" "61 0a 62 0a 63"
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
  e2e_leave "$name" 5 || return 0
  [ "$(paper_letters "$paper")" = "61 62 63" ] ||
    e2e_fail "$name: the paper holds $(hex_bytes "$paper" 2>&1)"
  e2e_stop "$name"
}

e2e_run_cases c_locale_letters key_reports alt_mode alt_mode_in_screen latin1_screen size_message \
  urxvt_alt_keys ctrl_enter too_small_at_start too_small_keeps_the_line
e2e_finish
