#!/usr/bin/env bash
# The terminal under the real program, in every screen: SIGTERM, SIGHUP and SIGINT from outside
# end it with 128 + the signal and the terminal as it was; a terminal made too small and then
# large again gets back exactly the screen it had; a terminal closed under it ends it without
# leaving it spinning.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

# The printed manual for the sheet pause, in the working folder.
cp "$(dirname "$E2E_EXE")/RIBBONET.PRN" "$E2E_DIR/" || { echo "no RIBBONET.PRN beside the program" >&2; exit 1; }
# The program keeps its settings in the file it runs from: it runs here from a copy that grants
# no write, so the save fails and the built file is never changed.
cp "$E2E_EXE" "$E2E_DIR/RIBBONET.EXE" && chmod a-w "$E2E_DIR/RIBBONET.EXE"
E2E_EXE=$E2E_DIR/RIBBONET.EXE

# The program's screens: the key that opens each (from the typing screen) and a text it shows.
SCREENS=(typing help instructions margins printer save_failed exit not_ready next_sheet no_manual)
# A copy of the program in a folder of its own, neither holding RIBBONET.PRN.
mkdir "$E2E_DIR/no_manual"
cp "$E2E_EXE" "$E2E_DIR/no_manual/RIBBONET.EXE"

# open_screen SESSION SCREEN [VAR=VALUE ...]: starts the program and brings it to the screen.
open_screen() {
  local name=$1 screen=$2 lpt1="$E2E_DIR/$1.prn"
  shift 2
  [ "$screen" = not_ready ] && lpt1="$E2E_DIR"  # a directory takes no byte
  if [ "$screen" = no_manual ]; then
    E2E_EXE="$E2E_DIR/no_manual/RIBBONET.EXE" E2E_CWD="$E2E_DIR/no_manual" \
      e2e_start "$name" 80 25 RIBBONET_LPT1="$lpt1" "$@" || return 1
  else
    e2e_start "$name" 80 25 RIBBONET_LPT1="$lpt1" "$@" || return 1
  fi
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 5 || return 1
  e2e_type "$name" "abc"
  case $screen in
    typing) e2e_wait_for "$name" "Column: 13" 3 ;;
    help) e2e_keys "$name" F1 && e2e_wait_for "$name" "TYPING SCREEN HELP" 3 ;;
    instructions) e2e_keys "$name" F2 && e2e_wait_for "$name" "Table Of Contents" 3 ;;
    margins) e2e_keys "$name" F4 && e2e_wait_for "$name" "RIGHT MARGIN:" 3 ;;
    printer) e2e_keys "$name" F7 && e2e_wait_for "$name" "PRINT TO:" 3 ;;
    save_failed)
      # The program's file is read-only: the save fails and waits for a key.
      e2e_keys "$name" F7 Enter Enter &&
        e2e_wait_for "$name" "Couldn't make changes to file RIBBONET.EXE" 3
      ;;
    exit) e2e_keys "$name" F9 && e2e_wait_for "$name" "EXIT TO DOS (Y/N)?" 3 ;;
    not_ready) e2e_keys "$name" Enter && e2e_wait_for "$name" "PRINTER NOT READY" 5 ;;
    next_sheet)
      e2e_keys "$name" F2 && e2e_wait_for "$name" "Table Of Contents" 3 && e2e_keys "$name" F3 &&
        e2e_wait_for "$name" "Press ENTER to continue printing next page" 5
      ;;
    no_manual)
      e2e_keys "$name" F2 && e2e_wait_for "$name" "Table Of Contents" 3 && e2e_keys "$name" F3 &&
        e2e_wait_for "$name" "INSTRUCTIONS not found." 5
      ;;
  esac
}

signals_in() {
  local screen=$1 signal code want name
  for signal in TERM HUP INT; do
    name="sig_${screen}_$signal"
    open_screen "$name" "$screen" || { e2e_fail "$name: screen not reached"; continue; }
    e2e_settle "$name"
    e2e_signal "$name" "$signal"
    want=$((128 + $(kill -l "$signal")))
    code=$(e2e_wait_exit "$name" 5) || { e2e_fail "$name: still running"; continue; }
    [ "$code" = "$want" ] || e2e_fail "$name: exit code $code, want $want"
    e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
    e2e_check "$name: the shell's screen back" e2e_wait_for "$name" "[program ended]" 2
    e2e_stop "$name"
  done
}

# Too small in width, then in height, then in both: each time the same screen comes back.
resize_in() {
  local screen=$1 name="size_$1" before after size cursor_before cursor_after
  open_screen "$name" "$screen" || { e2e_fail "$name: screen not reached"; return; }
  e2e_settle "$name"
  before=$(e2e_screen "$name")
  cursor_before=$(e2e_tmux "$name" display-message -p -t "$name" '#{cursor_y} #{cursor_x}')
  for size in "79 25" "80 24" "40 10"; do
    # shellcheck disable=SC2086
    e2e_resize "$name" $size
    e2e_wait_for "$name" "needs at least 80x25" 5 || { e2e_fail "$name: no size message at $size"; continue; }
    e2e_resize "$name" 80 25
    e2e_wait_gone "$name" "needs at least 80x25" 5 || { e2e_fail "$name: size message stays"; continue; }
    e2e_settle "$name"
    after=$(e2e_screen "$name")
    cursor_after=$(e2e_tmux "$name" display-message -p -t "$name" '#{cursor_y} #{cursor_x}')
    if [ "$before" != "$after" ]; then
      e2e_fail "$name: screen differs after $size"
      diff <(echo "$before") <(echo "$after") >&2 || true
    fi
    [ "$cursor_before" = "$cursor_after" ] ||
      e2e_fail "$name: cursor at $cursor_after after $size, was $cursor_before"
  done
  e2e_stop "$name"
}

# The terminal closed under the program: it must end, and not stay behind eating the CPU.
closed_in() {
  local screen=$1 name="closed_$1" pid ticks_before ticks_after
  # The leak check of the sanitized build can hang at this exit (see e2e_stop in lib.sh); the
  # program itself ends at once, so the check is left out here only.
  open_screen "$name" "$screen" ASAN_OPTIONS=detect_leaks=0 ||
    { e2e_fail "$name: screen not reached"; return; }
  pid=$(e2e_pid "$name")
  e2e_tmux "$name" kill-server
  e2e_wait_until -t 3 e2e_ended "$pid" || true
  if ! e2e_ended "$pid"; then
    ticks_before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 1  # the CPU it takes in a second
    ticks_after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    e2e_fail "$name: still running 3 s after its terminal closed" \
      "($((ticks_after - ticks_before)) CPU ticks in the last second)"
    kill -KILL -- "-$(ps -o pgid= "$pid" | tr -d ' ')" "$pid" 2>/dev/null || true
  fi
}

cases=()
for screen in "${SCREENS[@]}"; do
  eval "signals_$screen() { signals_in $screen; }; resize_$screen() { resize_in $screen; }"
  eval "closed_$screen() { closed_in $screen; }"
  cases+=("signals_$screen" "resize_$screen" "closed_$screen")
done
e2e_run_cases "${cases[@]}"
e2e_finish
