# Helpers for the end-to-end tests: run the real RIBBONET.EXE in a detached tmux session, type
# into it, read its screen back and see how it ended. Every wait is bounded, and waits on what
# it waits for rather than for a fixed time.
#
# Use from a script tests/e2e/NAME_e2e.sh (ctest runs it with the program's path as $1), an
# executable file that starts like this:
#
#   #!/usr/bin/env bash
#   set -euo pipefail
#   source "$(dirname "$0")/lib.sh"
#   e2e_init "$1"                          # program path; temp dir in $E2E_DIR; cleanup on exit
#   e2e_start s 80 25 RIBBONET_LPT1="$E2E_DIR/paper.prn"   # session s, 80x25, env for the program
#   e2e_wait_for s "THE RIBBONETTE TYPING SCREEN" || e2e_fail "no typing screen"
#   e2e_type s "hello"                     # literal text
#   e2e_keys s Enter F9 y                  # tmux key names (F1..F12, Up, Escape, Enter, BSpace,
#                                          # BTab, M-1, C-c ...), sent one by one
#   e2e_row s 15                           # one screen row (0-based), as shown
#   code=$(e2e_wait_exit s) || e2e_fail "still running"; [ "$code" = 0 ] || e2e_fail ...
#   e2e_terminal_sane s || e2e_fail "terminal left in a bad state"
#   e2e_finish                             # prints the result; exit status 1 if anything failed
#
# Or put each case in a function and run them side by side: e2e_run_cases case_a case_b, then
# e2e_finish.
#
# Under set -e a check never ends the script: e2e_fail and e2e_check record the failure and
# return 0, so write "CONDITION || e2e_fail ..." and "if CONDITION; then e2e_fail ...; fi" (not
# "CONDITION && e2e_fail ...", which fails when the condition does not hold). Any other command
# that fails unexpectedly ends the script, or the one case, with the place it stopped at and a
# count of the failures recorded until then.
#
# e2e_start NAME COLS ROWS [VAR=VALUE ...] [-- ARG ...]
#   Starts a tmux server of its own (socket ribbonet-<pid>-NAME, so tests run in parallel) with
#   one window of COLS x ROWS running the program under env VAR=VALUE ... with ARGs. The
#   program's working directory is $E2E_CWD if set, else $E2E_DIR. TERM is tmux-256color (or
#   screen where that is not installed) and LC_ALL is C.UTF-8 unless given as VAR=VALUE. When
#   the program ends, the pane stays and shows "[program ended]"; its exit code and the
#   terminal settings before and after are kept.
# e2e_wait_for NAME TEXT [SECONDS]   waits (default 10 s) until TEXT is on the screen; on timeout
#                                    prints the screen to stderr and returns 1.
# e2e_wait_gone NAME TEXT [SECONDS]  the same, until TEXT is no longer on the screen.
# e2e_screen NAME / e2e_row NAME N   the whole screen / one row, as text.
# e2e_settle NAME                    waits until the screen stops changing (bounded, ~4 s).
# e2e_idle NAME [SECONDS]            waits (default 5 s) until the program has read every key
#                                    sent to it and is back in its wait for the next one; on
#                                    timeout says so on stderr and goes on (what follows checks
#                                    the outcome). For keys that change nothing to be seen.
# e2e_resize NAME COLS ROWS          resizes the window (the program gets SIGWINCH).
# e2e_signal NAME SIGNAL             sends SIGNAL (TERM, HUP, INT, ...) to the program.
# e2e_wait_exit NAME [SECONDS]       waits for the program to end; prints its exit code.
# e2e_terminal_sane NAME             after the end: the tty modes are as before the start, the
#                                    cursor is visible, the alternate screen is off.
# e2e_stop NAME                      ends a program still running (SIGTERM), then kills the
#                                    session (e2e_init's cleanup does it for all).
# e2e_wait_until [-t SECONDS] COMMAND...   runs COMMAND every 50 ms until it succeeds, for at
#                                    most SECONDS (default 10, fractions allowed); status 1 on
#                                    timeout.
# e2e_fifo_opened PID FIFO           the process PID has FIFO open, or waits in its open for a
#                                    writer: a writer opening it now finds a reader.
# e2e_ended PID                      the process PID has ended (no signal reaches it).
# e2e_changed_bytes FILE1 FILE2      the bytes where the files differ, as cmp -l lists them
#                                    (none when they are the same; status 0 either way).
# e2e_fail MESSAGE / e2e_check NAME CONDITION...   record a failure and go on.
# e2e_printer_shown NAME PORT KIND   F7 shows PORT (COM2, PRN ...) and KIND (L or D) as the
#                                    choices in force; ESC leaves the dialog unchanged.

E2E_SESSIONS=()
E2E_FAILURES=0
E2E_CASE_PIDS=()

# A command that fails outside a condition ends the shell it runs in (set -e), in functions and
# command substitutions too; the first such failure in each shell is named with its place.
set -E
shopt -s inherit_errexit
E2E_FAILED_SAID=
e2e_command_failed() {
  [ -z "$E2E_FAILED_SAID" ] || return 0
  E2E_FAILED_SAID=1
  echo "e2e: a command failed at $(basename "${BASH_SOURCE[1]}"):${BASH_LINENO[0]}: $2 (status $1)" >&2
}
trap 'e2e_command_failed $? "$BASH_COMMAND"' ERR

e2e_init() {
  E2E_EXE=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
  [ -x "$E2E_EXE" ] || { echo "e2e: no program at '$1'" >&2; exit 1; }
  command -v tmux >/dev/null || { echo "e2e: tmux is needed" >&2; exit 1; }
  E2E_DIR=$(mktemp -d "${TMPDIR:-/tmp}/ribbonet-e2e.XXXXXX")
  # The program keeps printer choices in the user's configuration folder when its own file is
  # not theirs: every test run gets one under a plain file, where nothing can be made, so none
  # writes into the tester's home. A test that wants the user's file names a folder of its own.
  E2E_NO_CONFIG=$E2E_DIR/no-config/config
  echo "not a folder" >"$E2E_DIR/no-config"
  unset TMUX
  # The ports and settings of the user running the tests stay out of them.
  export XDG_CONFIG_HOME=$E2E_DIR/config
  trap e2e_cleanup EXIT
  # Ended from outside (ctest's time limit, Ctrl-C), the script still cleans up on its way out.
  trap 'exit 129' HUP
  trap 'exit 130' INT
  trap 'exit 143' TERM
}

# The EXIT trap: a script that ends with a failure status it did not reach through e2e_finish
# says so, with the failures recorded until then; then every session and the temp dir go. It
# never fails itself, so the script's own status stands. STATUS is the script's status, for a
# trap of the script's own that calls this one.
e2e_cleanup() {
  local status=${1:-$?} socket
  set +e
  trap - ERR
  if [ "$status" != 0 ] && [ -z "${E2E_FINISHED:-}" ]; then
    echo "e2e: the script ended early with status $status, $E2E_FAILURES failure(s) recorded" >&2
  fi
  # Cases still running (the script was ended from outside) end with it.
  if [ "${#E2E_CASE_PIDS[@]}" -gt 0 ]; then kill "${E2E_CASE_PIDS[@]}" 2>/dev/null; fi
  # Sessions started in e2e_run_cases' subshells are found by their socket names.
  for socket in "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/ribbonet-$$-"*; do
    [ -S "$socket" ] || continue
    tmux -S "$socket" kill-server >/dev/null 2>&1
    rm -f "$socket"
  done
  rm -rf "$E2E_DIR"
  return 0
}

e2e_socket() { echo "ribbonet-$$-$1"; }

e2e_tmux() {
  local name=$1
  shift
  tmux -L "$(e2e_socket "$name")" "$@"
}

e2e_start() {
  local name=$1 cols=$2 rows=$3
  shift 3
  local env_args=() prog_args=()
  while [ $# -gt 0 ]; do
    if [ "$1" = -- ]; then
      shift
      prog_args=("$@")
      break
    fi
    env_args+=("$1")
    shift
  done
  local base="$E2E_DIR/$name"
  rm -f "$base".exit "$base".pid "$base".stty_before "$base".stty_after
  local runner="$base.run.sh"
  {
    echo 'stty -g >"$1.stty_before"'
    echo 'base=$1; shift'
    echo 'sh -c '\''echo $$ >"$0.pid"; exec "$@"'\'' "$base" "$@"'
    echo 'code=$?'
    echo 'stty -g >"$base.stty_after"'
    echo 'echo "$code" >"$base.exit.tmp"; mv "$base.exit.tmp" "$base.exit"'
    echo 'echo "[program ended]"'
    echo 'exec sleep 3600'  # the pane stays, showing how the program left it
  } >"$runner"
  local term=screen
  infocmp tmux-256color >/dev/null 2>&1 && term=tmux-256color
  E2E_SESSIONS+=("$name")
  LC_ALL=C.UTF-8 e2e_tmux "$name" -f /dev/null new-session -d -s "$name" -x "$cols" -y "$rows" \
    -c "${E2E_CWD:-$E2E_DIR}" \
    bash "$runner" "$base" env TERM="$term" LC_ALL=C.UTF-8 XDG_CONFIG_HOME="$E2E_NO_CONFIG" \
    "${env_args[@]}" "$E2E_EXE" "${prog_args[@]}"
}

e2e_screen() { e2e_tmux "$1" capture-pane -p -t "$1"; }

e2e_row() { e2e_screen "$1" | sed -n "$(($2 + 1))p"; }

# The microseconds in SECONDS (a whole number or a decimal fraction).
e2e_microseconds() {
  local whole=${1%%.*} fraction=
  [[ $1 != *.* ]] || fraction=${1#*.}
  fraction=${fraction}000000
  echo $((10#${whole:-0} * 1000000 + 10#${fraction:0:6}))
}

e2e_wait_until() {
  local seconds=10 deadline
  if [ "$1" = -t ]; then
    seconds=$2
    shift 2
  fi
  deadline=$((${EPOCHREALTIME/./} + $(e2e_microseconds "$seconds")))
  until "$@"; do
    [ "${EPOCHREALTIME/./}" -lt "$deadline" ] || return 1
    sleep 0.05
  done
}

# TEXT is on the screen now. The screen is read whole before it is searched.
e2e_on_screen() {
  local screen
  screen=$(e2e_screen "$1") || return 1
  grep -qF -- "$2" <<<"$screen"
}

e2e_off_screen() { ! e2e_on_screen "$@"; }

e2e_wait_for() {
  e2e_wait_until -t "${3:-10}" e2e_on_screen "$1" "$2" && return 0
  echo "e2e: '$2' did not appear in ${3:-10} s; the screen:" >&2
  e2e_screen "$1" >&2 || true
  return 1
}

e2e_wait_gone() {
  e2e_wait_until -t "${3:-10}" e2e_off_screen "$1" "$2" && return 0
  echo "e2e: '$2' was still there after ${3:-10} s; the screen:" >&2
  e2e_screen "$1" >&2 || true
  return 1
}

e2e_settle() {
  local name=$1 last now tries=40
  last=$(e2e_screen "$name") || return 0
  while [ "$tries" -gt 0 ]; do
    sleep 0.1  # settled is the same screen a tenth of a second apart
    now=$(e2e_screen "$name") || return 0
    [ "$now" != "$last" ] || return 0
    last=$now
    tries=$((tries - 1))
  done
}

# Bytes the terminal TTY holds that its program has not read yet.
e2e_unread_bytes() {
  perl -MFcntl -e 'sysopen(my $t, $ARGV[0], O_RDONLY | O_NONBLOCK | O_NOCTTY) or die "$ARGV[0]: $!";
    my $n = pack("L", 0); ioctl($t, 0x541B, $n) or die "FIONREAD: $!"; print unpack("L", $n)' "$1"
}

# Nothing unread on TTY, and the process PID in the key wait: a poll of two descriptors with no
# time limit. The unread bytes are looked at first, so that a key wait seen after them is one
# the program came back to once it had read them.
e2e_in_key_wait() {
  local tty=$1 pid=$2 call descriptors timeout
  [ "$(e2e_unread_bytes "$tty")" = 0 ] || return 1
  read -r call _ descriptors timeout _ <"/proc/$pid/syscall" || return 1
  [ "$call" = 7 ] && [ "$descriptors" = 0x2 ] && [ "$timeout" = 0xffffffff ]
}

# Seen twice, 50 ms apart, so that keys tmux has not yet written to the terminal are not missed.
e2e_idle_twice() { e2e_in_key_wait "$@" && sleep 0.05 && e2e_in_key_wait "$@"; }

e2e_idle() {
  local name=$1 tty pid
  tty=$(e2e_tmux "$name" display-message -p -t "$name" '#{pane_tty}')
  pid=$(e2e_pid "$name")
  e2e_wait_until -t "${2:-5}" e2e_idle_twice "$tty" "$pid" ||
    echo "e2e: $name: the program did not come back to its key wait in ${2:-5} s" >&2
}

# Keys go one by one with a pause, so that ESC and the key after it are not taken for Alt: the
# pause is what keeps them apart, not a wait for something to happen.
e2e_keys() {
  local name=$1 key
  shift
  for key in "$@"; do
    e2e_tmux "$name" send-keys -t "$name" "$key"
    sleep 0.1
  done
}

e2e_type() { e2e_tmux "$1" send-keys -t "$1" -l -- "$2"; }

e2e_resize() { e2e_tmux "$1" resize-window -t "$1" -x "$2" -y "$3"; }

e2e_pid() {
  e2e_wait_until -t 5 [ -s "$E2E_DIR/$1.pid" ] || true
  cat "$E2E_DIR/$1.pid"
}

e2e_signal() { kill -s "$2" "$(e2e_pid "$1")"; }

e2e_wait_exit() {
  e2e_wait_until -t "${2:-10}" [ -e "$E2E_DIR/$1.exit" ] || return 1
  cat "$E2E_DIR/$1.exit"
}

# e2e_leave NAME [SECONDS]: F9 Y, then the program must end within SECONDS (10) with exit
# code 0; a failure is counted and the status is 1.
e2e_leave() {
  local name=$1 code
  e2e_keys "$name" F9 y
  code=$(e2e_wait_exit "$name" "${2:-10}") || { e2e_fail "$name: F9 Y did not end it"; return 1; }
  [ "$code" = 0 ] || { e2e_fail "$name: exit code $code after F9 Y"; return 1; }
}

e2e_terminal_sane() {
  local name=$1 base="$E2E_DIR/$1" flags
  [ -s "$base.stty_before" ] && [ -s "$base.stty_after" ] || return 1
  if ! cmp -s "$base.stty_before" "$base.stty_after"; then
    echo "e2e: tty modes changed: $(cat "$base.stty_before") -> $(cat "$base.stty_after")" >&2
    return 1
  fi
  flags=$(e2e_tmux "$name" display-message -p -t "$name" '#{alternate_on} #{cursor_flag}')
  if [ "$flags" != "0 1" ]; then
    echo "e2e: alternate screen / cursor visible: '$flags' (want '0 1')" >&2
    return 1
  fi
}

e2e_socket_path() { echo "${TMUX_TMPDIR:-/tmp}/tmux-$(id -u)/$(e2e_socket "$1")"; }

# A session is closed only once its program has ended. A program whose terminal is torn away
# ends from the hang-up, but in the sanitized build the leak check at that exit stops the
# process with ptrace, and in the process group the closed terminal leaves orphaned that stop
# may never come: the check then spins at full CPU for ever. So a program still running gets
# SIGTERM first (bounded wait), and only then is its tmux server killed.
e2e_stop() {
  local base="$E2E_DIR/$1"
  if [ ! -e "$base.exit" ] && [ -s "$base.pid" ]; then
    kill -TERM "$(cat "$base.pid")" 2>/dev/null || true
    e2e_wait_until -t 5 [ -e "$base.exit" ] || true
  fi
  e2e_tmux "$1" kill-server >/dev/null 2>&1 || true
  rm -f "$(e2e_socket_path "$1")"
}

e2e_printer_shown() {
  local name=$1 port=$2 kind=$3
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || { e2e_fail "$name: no printer dialog"; return; }
  e2e_row "$name" 23 | grep -qF "PRINT TO: $port" || e2e_fail "$name: port shown: $(e2e_row "$name" 23)"
  e2e_row "$name" 18 | grep -qF "(L/D)? $kind" || e2e_fail "$name: kind shown: $(e2e_row "$name" 18)"
  e2e_keys "$name" Escape
  e2e_wait_gone "$name" "PRINT TO:" || e2e_fail "$name: the dialog stayed"
}

e2e_fifo_opened() {
  local pid=$1 fifo fd
  fifo=$(readlink -f "$2")
  [ "$(cat "/proc/$pid/wchan" 2>/dev/null)" != wait_for_partner ] || return 0
  for fd in "/proc/$pid/fd/"*; do
    [ "$(readlink -f "$fd" 2>/dev/null)" != "$fifo" ] || return 0
  done
  return 1
}

e2e_ended() { ! kill -0 "$1" 2>/dev/null; }

e2e_changed_bytes() { cmp -l "$1" "$2" || [ $? = 1 ]; }

e2e_fail() {
  echo "FAIL: $*" >&2
  E2E_FAILURES=$((E2E_FAILURES + 1))
}

# e2e_check DESCRIPTION COMMAND...: runs the command; a non-zero status is a failure.
e2e_check() {
  local what=$1
  shift
  "$@" || e2e_fail "$what"
}

# e2e_run_cases FUNCTION...: runs each test case function at the same time, each in a subshell
# (give each its own session names); prints PASS or FAIL for each and counts each case that
# failed as a failure (e2e_finish reports them).
e2e_run_cases() {
  local fn pids=() names=() i
  for fn in "$@"; do
    (
      E2E_FAILURES=0
      E2E_SESSIONS=()
      # The case's sessions end with it, also when a command in it fails.
      trap 'set +e; for name in "${E2E_SESSIONS[@]}"; do e2e_stop "$name"; done' EXIT
      "$fn"
      [ "$E2E_FAILURES" -eq 0 ] || exit 1
    ) &
    pids+=($!)
    E2E_CASE_PIDS+=($!)
    names+=("$fn")
  done
  for i in "${!pids[@]}"; do
    if wait "${pids[$i]}"; then
      echo "PASS ${names[$i]}"
    else
      echo "FAIL ${names[$i]}"
      E2E_FAILURES=$((E2E_FAILURES + 1))
    fi
  done
  E2E_CASE_PIDS=()
}

e2e_finish() {
  E2E_FINISHED=1
  if [ "$E2E_FAILURES" -gt 0 ]; then
    echo "$E2E_FAILURES failure(s)" >&2
    exit 1
  fi
  echo "all passed"
}

# NAME's byte is refused (PRINTER NOT READY), ESC leads back to the typing screen, F9 Y ends the
# program, and what it said at the end holds REASON.
e2e_refused_with_reason() {
  local name=$1 reason=$2
  e2e_check "$name: refused" e2e_wait_for "$name" "PRINTER NOT READY" 5
  e2e_keys "$name" Escape
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" 3 ||
    e2e_fail "$name: ESC did not lead back to typing"
  e2e_leave "$name" || true
  e2e_check "$name: the reason on stderr" grep -qF "$reason" <(e2e_screen "$name" | tr -d '\n')
}
