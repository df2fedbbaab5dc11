#!/usr/bin/env bash
# Nothing the real program waits for keeps it: an end signal ends it while its terminal has
# stopped reading or a printer is busy; a print file that is no plain file, and a port that is
# its own terminal, are refused instead of waited on; a stop from outside and a terminal left
# non-blocking leave the screen and the modes as they were; keys typed while a busy printer
# held the program keep their order and meaning at PRINTER NOT READY. Each case looks at the exit code, the tty
# modes (stty -g) and the paper, not only at the screen.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

SHIM=${RIBBONET_BUSY_PORT_SHIM:-$(dirname "$E2E_EXE")/tests/libbusy_port_shim.so}
[ -f "$SHIM" ] || { echo "no busy-port shim at $SHIM" >&2; exit 1; }
# The shim is preloaded before the sanitizers' runtime in the sanitized build.
PRELOAD=(LD_PRELOAD="$SHIM" ASAN_OPTIONS=verify_asan_link_order=0)

server_pid() { e2e_tmux "$1" display-message -p -t "$1" '#{pid}'; }
pane_tty() { e2e_tmux "$1" display-message -p -t "$1" '#{pane_tty}'; }

# The program sits waiting for its terminal to take bytes: in a write, or polling the one
# descriptor it writes to (the key wait polls two).
waiting_for_terminal() {
  local nr a1 a2 rest
  read -r nr a1 a2 rest <"/proc/$1/syscall" 2>/dev/null || return 1
  [ "$nr" = 1 ] || { [ "$nr" = 7 ] && [ "$a2" = 0x1 ]; }
}

# The program sits in the printer's wait: the busy port (the preloaded shim) sleeps a moment at
# each write it refuses.
waiting_for_printer() {
  local nr rest
  read -r nr rest <"/proc/$1/syscall" 2>/dev/null || return 1
  [ "$nr" = 230 ] || [ "$nr" = 35 ]
}

# Stops the tmux server, so nothing reads the program's terminal, and has the program redraw
# its whole screen until the terminal is full and it waits.
stall_terminal() {
  local name=$1 pid=$2 tries=400
  kill -STOP "$(server_pid "$name")"
  while [ "$tries" -gt 0 ]; do
    kill -WINCH "$pid" 2>/dev/null || return 1
    sleep 0.01
    waiting_for_terminal "$pid" && return 0
    tries=$((tries - 1))
  done
  return 1
}

# The paper file holds exactly these bytes (printf's backslash escapes); no file is no paper.
paper_is() {
  local file=$1 want=$2
  [ -e "$file" ] || : >"$file"
  cmp -s "$file" <(printf '%b' "$want") && return 0
  echo "e2e: paper holds:" >&2
  od -c "$file" >&2
  echo "e2e: want:" >&2
  printf '%b' "$want" | od -c >&2
  return 1
}

# A line printed in Line mode starts with the blanks up to the left margin (column 10).
MARGIN='         '

stty_kept() { cmp -s "$E2E_DIR/$1.stty_before" "$E2E_DIR/$1.stty_after"; }

start_typing() {
  local name=$1
  shift
  e2e_start "$name" 80 25 "$@" && e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 5
}

leave_with_f9() {
  local name=$1
  e2e_leave "$name" 5 || return 0
  e2e_check "$name: terminal restored" e2e_terminal_sane "$name"
}

# End signals while the program waits: for a terminal that stopped reading, and for a printer
# that stays busy (the program waits two seconds for it). Either way it ends at once with
# 128 + the signal and the tty modes of the shell.
end_while_waiting() {
  local wait_for=$1 signal=$2 name="end_$1_$2" pid code server paper
  paper="$E2E_DIR/$name.prn"
  : >"$paper"
  case $wait_for in
    terminal) start_typing "$name" RIBBONET_LPT1="$paper" || { e2e_fail "$name: no start"; return; } ;;
    printer)
      start_typing "$name" RIBBONET_LPT1="$paper" "${PRELOAD[@]}" RIBBONET_TEST_BUSY_FILE="$paper" \
        RIBBONET_TEST_BUSY_MS=60000 || { e2e_fail "$name: no start"; return; }
      ;;
  esac
  e2e_type "$name" "abc"
  e2e_wait_for "$name" "Column: 13" 3 || { e2e_fail "$name: typing not shown"; return; }
  pid=$(e2e_pid "$name")
  server=$(server_pid "$name")
  case $wait_for in
    terminal) stall_terminal "$name" "$pid" || e2e_fail "$name: the terminal never filled" ;;
    printer)
      e2e_keys "$name" Enter
      # Well inside the two seconds the printer is waited for.
      e2e_wait_until -t 2 waiting_for_printer "$pid" || e2e_fail "$name: the printer was not waited for"
      ;;
  esac
  kill -s "$signal" "$pid"
  local ended=0
  code=$(e2e_wait_exit "$name" 1) || ended=$?
  kill -CONT "$server"
  if [ "$ended" != 0 ]; then
    e2e_fail "$name: still running a second after SIG$signal"
    return
  fi
  [ "$code" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "$name: exit code $code"
  stty_kept "$name" || e2e_fail "$name: tty modes $(cat "$E2E_DIR/$name.stty_after"), were $(cat "$E2E_DIR/$name.stty_before")"
  paper_is "$paper" "" || e2e_fail "$name: paper"
}

# The number of the system call the process PID is in, if it is in one.
system_call() {
  local nr rest
  read -r nr rest <"/proc/$1/syscall" 2>/dev/null || return 0
  echo "$nr"
}

# The process PID is the program (no longer the script before it), writing, waiting for room to
# write (the terminal's modes for Alt keys go out through the program's own writer once the
# screen library has started) or setting modes.
held_in_start() {
  local nr
  nr=$(system_call "$1")
  [ "$(readlink "/proc/$1/exe")" = "$E2E_EXE" ] && { [ "$nr" = 1 ] || [ "$nr" = 7 ] || [ "$nr" = 16 ]; }
}

# The same while the program starts on a terminal that is already full: the screen library's
# start never looks at the request to end, so the signal ends the program in its handler.
end_while_starting() {
  local signal=$1 name="start_$1" pid server tty filler code ended=0
  printf '#!/bin/sh\nwhile [ ! -e "%s" ]; do sleep 0.02; done\nexec "%s" "$@"\n' \
    "$E2E_DIR/$name.go" "$E2E_EXE" >"$E2E_DIR/$name.sh"
  chmod +x "$E2E_DIR/$name.sh"
  E2E_EXE="$E2E_DIR/$name.sh" e2e_start "$name" 80 25 RIBBONET_LPT1="$E2E_DIR/$name.prn"
  pid=$(e2e_pid "$name")
  server=$(server_pid "$name")
  tty=$(pane_tty "$name")
  kill -STOP "$server"
  # Kept full without blocking, so no writer of ours ever stays inside the terminal; the first
  # write it refuses makes the file NAME.full.
  perl -MFcntl -e 'sysopen(my $t, $ARGV[0], O_WRONLY | O_NONBLOCK | O_NOCTTY) or die;
    my $end = time + 10; while (time < $end) { next if defined syswrite($t, "x" x 4096);
      open(my $full, ">", $ARGV[1]) unless -e $ARGV[1]; select(undef, undef, undef, 0.005) }' \
    "$tty" "$E2E_DIR/$name.full" &
  filler=$!
  e2e_wait_until -t 5 [ -e "$E2E_DIR/$name.full" ] || e2e_fail "$name: the terminal never filled"
  touch "$E2E_DIR/$name.go"
  # Wait until the program is held in the start: writing, or setting modes after the output.
  e2e_wait_until -t 5 held_in_start "$pid" ||
    e2e_fail "$name: the start was never held (in system call $(system_call "$pid"), $(readlink "/proc/$pid/exe"))"
  kill -s "$signal" "$pid"
  code=$(e2e_wait_exit "$name" 1) || ended=$?
  kill "$filler" || true
  wait "$filler" 2>/dev/null || true
  kill -CONT "$server"
  [ "$ended" = 0 ] || { e2e_fail "$name: still running a second after SIG$signal"; return; }
  [ "$code" = $((128 + $(kill -l "$signal"))) ] || e2e_fail "$name: exit code $code"
  stty_kept "$name" || e2e_fail "$name: tty modes $(cat "$E2E_DIR/$name.stty_after"), were $(cat "$E2E_DIR/$name.stty_before")"
}

# RIBBONET.PRN that is no plain file: F3 passes it over at once and, with no other print file
# to be found (the program is a copy in the same folder), shows the missing-file screen and
# prints nothing; the manual and the program go on as usual.
print_file_not_plain() {
  local kind=$1 name="prn_$1" dir="$E2E_DIR/prn_$1"
  mkdir -p "$dir"
  cp "$E2E_EXE" "$dir/RIBBONET.EXE"
  case $kind in
    fifo) mkfifo "$dir/RIBBONET.PRN" ;;
    terminal) ln -s /dev/tty "$dir/RIBBONET.PRN" ;;
    device) ln -s /dev/null "$dir/RIBBONET.PRN" ;;
  esac
  E2E_EXE=$dir/RIBBONET.EXE E2E_CWD=$dir start_typing "$name" RIBBONET_LPT1="$dir/paper.prn" ||
    { e2e_fail "$name: no start"; return; }
  e2e_keys "$name" F2
  e2e_wait_for "$name" "Table Of Contents" 3 || { e2e_fail "$name: no manual"; return; }
  e2e_keys "$name" F3
  e2e_wait_for "$name" "INSTRUCTIONS not found." 3 || { e2e_fail "$name: no missing-file screen"; return; }
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "Table Of Contents" 3 || e2e_fail "$name: not back in the manual"
  e2e_keys "$name" F10
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 3 || e2e_fail "$name: not back to typing"
  leave_with_f9 "$name"
  paper_is "$dir/paper.prn" "" || e2e_fail "$name: paper"
}

# A port pointed at the program's own terminal takes no byte: PRINTER NOT READY, and the
# terminal keeps its modes.
port_on_own_terminal() {
  local kind=$1 name="own_$1" paper exe=$E2E_EXE
  case $kind in
    dev_tty) start_typing "$name" RIBBONET_LPT1=/dev/tty || { e2e_fail "$name: no start"; return; } ;;
    fd0) start_typing "$name" RIBBONET_LPT1=/proc/self/fd/0 || { e2e_fail "$name: no start"; return; } ;;
    device)
      # The terminal's own device name, known only inside the pane.
      printf '#!/bin/sh\nRIBBONET_LPT1=$(tty) exec "%s" "$@"\n' "$exe" >"$E2E_DIR/$name.sh"
      chmod +x "$E2E_DIR/$name.sh"
      E2E_EXE="$E2E_DIR/$name.sh" start_typing "$name" || { e2e_fail "$name: no start"; return; }
      ;;
  esac
  e2e_type "$name" "abc"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "PRINTER NOT READY" 5 || { e2e_fail "$name: the port took the bytes"; return; }
  e2e_keys "$name" Escape
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 3 || e2e_fail "$name: not back to typing"
  leave_with_f9 "$name"
}

# The process PID is stopped (state T).
stopped() { [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = T ]; }

modes_are() { [ "$(stty -F "$1" -g)" = "$2" ]; }

# Stopped from outside (SIGSTOP), the terminal given other modes and other text meanwhile, then
# SIGCONT: the program's modes and its whole screen come back, Ctrl-C is a character again.
stop_and_continue() {
  local name=stop pid tty modes paper="$E2E_DIR/stop.prn"
  start_typing "$name" RIBBONET_LPT1="$paper" || { e2e_fail "$name: no start"; return; }
  e2e_type "$name" "abc"
  e2e_wait_for "$name" "Column: 13" 3 || { e2e_fail "$name: typing not shown"; return; }
  e2e_settle "$name"
  local before
  before=$(e2e_screen "$name")
  pid=$(e2e_pid "$name")
  tty=$(pane_tty "$name")
  modes=$(stty -F "$tty" -g)
  kill -STOP "$pid"
  e2e_wait_until -t 2 stopped "$pid" || e2e_fail "$name: SIGSTOP did not stop it"
  # What a shell does while the job is stopped: its own modes, its own output.
  stty -F "$tty" sane
  printf 'JUNK FROM THE SHELL\r\n' >"$tty"
  kill -CONT "$pid"
  e2e_wait_until -t 2 modes_are "$tty" "$modes" || true
  [ "$(stty -F "$tty" -g)" = "$modes" ] || e2e_fail "$name: modes after SIGCONT $(stty -F "$tty" -g), want $modes"
  e2e_wait_gone "$name" "JUNK FROM THE SHELL" 3 || e2e_fail "$name: screen not drawn again"
  e2e_settle "$name"
  [ "$(e2e_screen "$name")" = "$before" ] || e2e_fail "$name: screen differs after SIGCONT"
  e2e_keys "$name" C-c Enter
  e2e_idle "$name"
  if [ -e "$E2E_DIR/$name.exit" ]; then
    e2e_fail "$name: Ctrl-C ended it ($(cat "$E2E_DIR/$name.exit"))"
    return
  fi
  leave_with_f9 "$name"
  paper_is "$paper" "${MARGIN}abc\\003\\r\\n" || e2e_fail "$name: paper"
}

screen_is() { [ "$(e2e_screen "$1")" = "$2" ]; }

# A terminal whose file description another program left non-blocking, stalled while the
# program redraws: every update arrives once the terminal reads again.
nonblocking_terminal() {
  local name=nonblocking pid server paper="$E2E_DIR/nonblocking.prn" i before
  printf '#!/bin/sh\nexec perl -MFcntl -e '\''fcntl(STDOUT, F_SETFL, fcntl(STDOUT, F_GETFL, 0) | O_NONBLOCK) or die; exec @ARGV'\'' "%s" "$@"\n' \
    "$E2E_EXE" >"$E2E_DIR/$name.sh"
  chmod +x "$E2E_DIR/$name.sh"
  E2E_EXE="$E2E_DIR/$name.sh" start_typing "$name" RIBBONET_LPT1="$paper" ||
    { e2e_fail "$name: no start"; return; }
  e2e_type "$name" "abc"
  e2e_wait_for "$name" "Column: 13" 3 || { e2e_fail "$name: typing not shown"; return; }
  e2e_settle "$name"
  before=$(e2e_screen "$name")
  pid=$(e2e_pid "$name")
  server=$(server_pid "$name")
  kill -STOP "$server"
  # Redraws asked for one after another while nothing reads: the pace is part of the case.
  for i in $(seq 150); do
    kill -WINCH "$pid"
    sleep 0.005
  done
  kill -CONT "$server"
  e2e_wait_until -t 3 screen_is "$name" "$before" || true
  e2e_settle "$name"
  if [ "$(e2e_screen "$name")" != "$before" ]; then
    e2e_fail "$name: screen updates lost"
    diff <(echo "$before") <(e2e_screen "$name") >&2 || true
  fi
  e2e_type "$name" "d"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "Column: 10" 3 || e2e_fail "$name: line not printed"
  leave_with_f9 "$name"
  paper_is "$paper" "${MARGIN}abcd\\r\\n" || e2e_fail "$name: paper"
}


# A printer busy for three seconds: the keys typed while the program waited for it wait for
# PRINTER NOT READY, which reads them in their order; neither they nor a key typed at the
# screen beep, and only its own beep sounds.
keys_typed_ahead() {
  local name=ahead paper="$E2E_DIR/ahead.prn" log="$E2E_DIR/ahead.out" bells
  : >"$paper"
  start_typing "$name" RIBBONET_LPT1="$paper" "${PRELOAD[@]}" RIBBONET_TEST_BUSY_FILE="$paper" \
    RIBBONET_TEST_BUSY_MS=3000 || { e2e_fail "$name: no start"; return; }
  e2e_tmux "$name" pipe-pane -t "$name" -o "cat >>'$log'"
  e2e_type "$name" "abc"
  e2e_keys "$name" Enter
  e2e_wait_until -t 2 waiting_for_printer "$(e2e_pid "$name")" || e2e_fail "$name: the printer was not waited for"
  e2e_type "$name" "xyz"
  e2e_wait_for "$name" "PRINTER NOT READY" 5 || { e2e_fail "$name: no PRINTER NOT READY"; return; }
  e2e_idle "$name"
  e2e_type "$name" "q"
  e2e_idle "$name"
  bells=$(tr -cd '\a' <"$log" | wc -c)
  [ "$bells" = 1 ] || e2e_fail "$name: $bells beeps, want only the screen's"
  e2e_on_screen "$name" "PRINTER NOT READY" || e2e_fail "$name: a key typed ahead left the screen"
  sleep 1.5  # the printer's three busy seconds run out: the time is what the case is about
  e2e_keys "$name" F10
  e2e_wait_for "$name" "Column: 10" 3 || e2e_fail "$name: not back to typing"
  e2e_type "$name" "ok"
  e2e_keys "$name" Enter
  e2e_wait_until -t 3 grep -qF "${MARGIN}ok" "$paper" || true
  leave_with_f9 "$name"
  paper_is "$paper" "${MARGIN}abc\\r\\n${MARGIN}ok\\r\\n" || e2e_fail "$name: paper"
}

# ahead_then NAME WANT_ROW15 KEYS...: KEYS typed at once (a pause only after an ESC, which
# typed together with the next key would be Alt with it) to a printer that stays busy; the
# screens' own beeps alone sound: one, PRINTER NOT READY's. WANT_ROW15 is the typing line
# after an ESC among the keys gave up; without one the screen stays up.
ahead_then() {
  local name=$1 want=$2 paper="$E2E_DIR/$1.prn" log="$E2E_DIR/$1.out" bells key
  shift 2
  : >"$paper"
  start_typing "$name" RIBBONET_LPT1="$paper" "${PRELOAD[@]}" RIBBONET_TEST_BUSY_FILE="$paper" \
    RIBBONET_TEST_BUSY_MS=60000 || { e2e_fail "$name: no start"; return; }
  e2e_tmux "$name" pipe-pane -t "$name" -o "cat >>'$log'"
  e2e_idle "$name"
  for key in "$@"; do
    e2e_keys "$name" "$key"
    if [ "$key" = Escape ]; then sleep 0.1; fi
  done
  if [ -n "$want" ]; then
    e2e_wait_until -t 5 row_is "$name" 15 "$want" ||
      { e2e_fail "$name: typing line '$(e2e_row "$name" 15)', want '$want'"; return; }
  else
    e2e_wait_for "$name" "PRINTER NOT READY" 5 || { e2e_fail "$name: no PRINTER NOT READY"; return; }
  fi
  e2e_idle "$name"
  sleep 0.2
  bells=$(tr -cd '\a' <"$log" | wc -c)
  [ "$bells" = 1 ] || e2e_fail "$name: $bells beeps, want 1"
  if [ -z "$want" ]; then
    e2e_on_screen "$name" "PRINTER NOT READY" || e2e_fail "$name: F4 left PRINTER NOT READY"
    e2e_off_screen "$name" "Left Margin" || e2e_fail "$name: F4 opened the margins"
    e2e_keys "$name" Escape
    e2e_wait_for "$name" "Column: 10" 3 || e2e_fail "$name: ESC did not give up"
    leave_with_f9 "$name"
  else
    # The line left on the screen is printed on the way out: given up too.
    e2e_keys "$name" F9 y
    e2e_wait_for "$name" "PRINTER NOT READY" 5 || e2e_fail "$name: the last line was not offered"
    e2e_keys "$name" Escape
    local code
    code=$(e2e_wait_exit "$name" 5) || e2e_fail "$name: did not end"
    [ "$code" = 0 ] || e2e_fail "$name: exit code $code"
  fi
  paper_is "$paper" "" || e2e_fail "$name: paper"
}
row_is() { [ "$(e2e_row "$1" "$2")" = "$3" ]; }
escape_typed_ahead() { ahead_then escape_ahead "${MARGIN}b" x Enter a Escape b; }
f4_typed_ahead() { ahead_then f4_ahead "" Enter F4; }

# The manual printing to a printer that stalls for a second and a half at its first byte, then
# takes bytes again: "a", ESC and, after more than the escape delay, "b" typed during the stall
# are three keys, and the ESC among them brings up the interruption screen once.
escape_during_stall() {
  local name=stall paper="$E2E_DIR/stall.prn" build_dir
  build_dir=$(dirname "$E2E_EXE")
  : >"$paper"
  E2E_CWD=$build_dir start_typing "$name" RIBBONET_LPT1="$paper" "${PRELOAD[@]}" \
    RIBBONET_TEST_BUSY_FILE="$paper" RIBBONET_TEST_BUSY_MS=1500 || { e2e_fail "$name: no start"; return; }
  e2e_keys "$name" F1 F2
  e2e_wait_for "$name" "Table Of Contents" 3 || { e2e_fail "$name: no contents page"; return; }
  e2e_keys "$name" F3
  e2e_type "$name" "a"
  e2e_keys "$name" Escape
  e2e_type "$name" "b"
  e2e_wait_for "$name" "Press F10 to Resume Printing" 5 || { e2e_fail "$name: no interruption screen"; return; }
  e2e_keys "$name" F10
  # Once: F10 goes on printing up to the sheet's end.
  e2e_wait_for "$name" "Press ENTER to continue printing next page" 5 ||
    { e2e_fail "$name: the sheet did not print after F10"; return; }
  e2e_keys "$name" Escape
  e2e_wait_for "$name" "Table Of Contents" 3 || e2e_fail "$name: not back on the contents page"
  local feeds
  feeds=$(tr -cd '\n' <"$paper" | wc -c)
  [ "$feeds" -ge 66 ] && [ "$feeds" -le 67 ] || e2e_fail "$name: $feeds line feeds, want one sheet"
  e2e_keys "$name" Escape
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 3 || e2e_fail "$name: ESC: not back to typing"
  leave_with_f9 "$name"
}

cases=(stop_and_continue nonblocking_terminal keys_typed_ahead escape_typed_ahead f4_typed_ahead
  escape_during_stall)
for wait_for in terminal printer; do
  for signal in TERM HUP INT; do
    eval "end_${wait_for}_$signal() { end_while_waiting $wait_for $signal; }"
    cases+=("end_${wait_for}_$signal")
  done
done
for signal in TERM HUP INT; do
  eval "start_$signal() { end_while_starting $signal; }"
  cases+=("start_$signal")
done
for kind in fifo terminal device; do
  eval "prn_$kind() { print_file_not_plain $kind; }"
  cases+=("prn_$kind")
done
for kind in dev_tty fd0 device; do
  eval "own_$kind() { port_on_own_terminal $kind; }"
  cases+=("own_$kind")
done
e2e_run_cases "${cases[@]}"
e2e_finish
