#!/usr/bin/env bash
# Print servers and network printers of the test's own on 127.0.0.1 that behave badly: a server
# that asks for a password, a queue module cut short, a printer's name whose first addresses
# never answer (a private /etc/hosts in a mount namespace of its own), SIGTERM while a
# server trickles its answer to a job, and printers that hang up at once or after a few bytes.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
SERVER=$BUILD/tests/fake_ipp_server
SINK=$BUILD/tests/tcp_sink
for tool in "$SERVER" "$SINK"; do
  [ -x "$tool" ] || { echo "e2e: no $(basename "$tool") at $tool" >&2; exit 1; }
done
NOT_READY="PRINTER NOT READY"
TYPING="THE RIBBONETTE TYPING SCREEN"

# Each case runs in a subshell of its own: the servers it starts end with it, and hold none of
# the script's output open.
SERVERS=()
keep_server() {
  SERVERS+=("$1")
  # A server the case stopped itself is gone already: that is no failure.
  trap 'kill "${SERVERS[@]}" 2>/dev/null || true; wait 2>/dev/null || true' EXIT
}

# start_server NAME WAY: a print server behaving as WAY; its port in $E2E_DIR/NAME.port.
start_server() {
  rm -f "$E2E_DIR/$1.port" "$E2E_DIR/$1.note"
  "$SERVER" "$2" "$E2E_DIR/$1.port" "$E2E_DIR/$1.note" >/dev/null 2>"$E2E_DIR/$1.err" &
  keep_server $!
  e2e_wait_until -t 5 [ -s "$E2E_DIR/$1.port" ]
}
port_of() { cat "$E2E_DIR/$1.port"; }
noted() { grep -qx "$2" "$E2E_DIR/$1.note" 2>/dev/null; }
# The screen after the end as one line: stderr wraps at the pane's edge.
said() { e2e_screen "$1" | tr -d '\n'; }

# The print library never prompts: NOT READY as for any refusal, ESC leaves it, F9 Y ends with
# the terminal as it was, no password is ever sent, and the reason is said at the end.
case_password() {
  start_server pw password
  e2e_start pw 80 25 RIBBONET_LPT1="ipp://127.0.0.1:$(port_of pw)/printers/q"
  e2e_wait_for pw "$TYPING" || { e2e_fail "pw: no typing screen"; return; }
  e2e_type pw "secret"
  e2e_keys pw Enter
  e2e_wait_for pw "$NOT_READY" || e2e_fail "pw: no NOT READY"
  if e2e_on_screen pw "Password"; then e2e_fail "pw: a password prompt on the screen"; fi
  e2e_keys pw Escape
  e2e_wait_gone pw "$NOT_READY" || e2e_fail "pw: ESC did not leave NOT READY"
  e2e_wait_for pw "$TYPING" || e2e_fail "pw: no typing screen after ESC"
  e2e_keys pw F9 y
  local code
  code=$(e2e_wait_exit pw) || { e2e_fail "pw: still running after F9 Y"; return; }
  e2e_check "pw: exit 0" [ "$code" = 0 ]
  e2e_terminal_sane pw || e2e_fail "pw: the terminal was not given back as it was"
  if noted pw credentials; then e2e_fail "pw: credentials were sent to the server"; fi
  e2e_check "pw: the reason at the end" grep -qF "LPT1: the last byte was refused: server asks for a password" <(said pw)
}

# A module cut short beside a copy of the program: the program runs, the port refuses, no file
# is made of the target, and the end says why.
case_cut_module() {
  local folder=$E2E_DIR/cut
  mkdir -p "$folder/work"
  cp "$E2E_EXE" "$folder/RIBBONET.EXE"
  head -c 20000 "$BUILD/libribbonet-queue.so" >"$folder/libribbonet-queue.so"
  E2E_EXE=$folder/RIBBONET.EXE E2E_CWD=$folder/work e2e_start cut 80 25 RIBBONET_LPT1="cups:office"
  e2e_wait_for cut "$TYPING" || { e2e_fail "cut: no typing screen"; return; }
  e2e_type cut "lost"
  e2e_keys cut Enter
  e2e_wait_for cut "$NOT_READY" || e2e_fail "cut: no NOT READY"
  e2e_keys cut Escape
  e2e_wait_for cut "$TYPING" || e2e_fail "cut: no typing screen after ESC"
  e2e_keys cut F9 y
  local code
  code=$(e2e_wait_exit cut) || { e2e_fail "cut: still running after F9 Y"; return; }
  e2e_check "cut: exit 0" [ "$code" = 0 ]
  e2e_check "cut: no file named as the target" [ ! -e "$folder/work/cups:office" ]
  e2e_check "cut: the module named as cut short" grep -qF "libribbonet-queue.so is cut short" <(said cut)
}

# printer.test stands for two documentation addresses that never answer, then 127.0.0.1 (a
# private /etc/hosts and /etc/gai.conf, in a mount namespace of the program's own): the line
# reaches the printer with no NOT READY.
case_silent_addresses() {
  if ! unshare -m true 2>/dev/null; then
    echo "SKIP: silent addresses: no mount namespace can be made here (unshare -m, as root)"
    return
  fi
  printf '192.0.2.10 printer.test\n192.0.2.11 printer.test\n127.0.0.1 printer.test\n' >"$E2E_DIR/hosts"
  # The documentation addresses sort first, as a stale address would.
  printf 'precedence ::ffff:192.0.2.0/120 100\nprecedence ::ffff:0:0/96 35\nprecedence ::/0 40\n' >"$E2E_DIR/gai.conf"
  mkdir -p "$E2E_DIR/sink"
  "$SINK" "$E2E_DIR/sink.port" "$E2E_DIR/sink" >/dev/null 2>"$E2E_DIR/sink.err" &
  keep_server $!
  e2e_wait_until -t 5 [ -s "$E2E_DIR/sink.port" ]
  local program=$E2E_EXE
  E2E_EXE=$(command -v unshare) e2e_start hosts 80 25 RIBBONET_LPT1="socket://printer.test:$(cat "$E2E_DIR/sink.port")" \
    -- -m sh -c 'mount --bind "$0" /etc/hosts && mount --bind "$1" /etc/gai.conf && exec "$2"' \
    "$E2E_DIR/hosts" "$E2E_DIR/gai.conf" "$program"
  e2e_wait_for hosts "$TYPING" || { e2e_fail "hosts: no typing screen"; return; }
  e2e_type hosts "by name"
  e2e_keys hosts Enter
  e2e_idle hosts
  if e2e_on_screen hosts "$NOT_READY"; then e2e_fail "hosts: NOT READY"; fi
  e2e_keys hosts F9 y
  e2e_wait_exit hosts >/dev/null || { e2e_fail "hosts: still running after F9 Y"; return; }
  e2e_wait_until -t 5 [ -e "$E2E_DIR/sink/job-1" ] || { e2e_fail "hosts: nothing reached the printer"; return; }
  e2e_check "hosts: the line arrived" grep -q "by name" "$E2E_DIR/sink/job-1"
}

# SIGTERM while the server trickles its answer to a job: the end comes within about a second
# and the sheets are kept, privately.
case_term_during_job() {
  start_server stall stall
  mkdir -p "$E2E_DIR/term"
  E2E_CWD=$E2E_DIR/term e2e_start term 80 25 RIBBONET_LPT1="ipp://127.0.0.1:$(port_of stall)/printers/q"
  e2e_wait_for term "$TYPING" || { e2e_fail "term: no typing screen"; return; }
  e2e_type term "on its way"
  e2e_keys term Enter F8
  e2e_wait_until -t 10 noted stall job || { e2e_fail "term: the job never came"; return; }
  e2e_type term "behind it"
  e2e_keys term Enter
  e2e_idle term
  local start end code
  start=$(e2e_microseconds "$EPOCHREALTIME")
  e2e_signal term TERM
  code=$(e2e_wait_exit term 5) || { e2e_fail "term: still running 5 s after SIGTERM"; return; }
  end=$(e2e_microseconds "$EPOCHREALTIME")
  e2e_check "term: exit 143" [ "$code" = 143 ]
  e2e_check "term: ended within about a second, not $(((end - start) / 1000)) ms" [ $((end - start)) -lt 1800000 ]
  local sheet
  for sheet in 1 2; do
    e2e_check "term: sheet $sheet kept" [ -f "$E2E_DIR/term/RIBBONET-LPT1-sheet-$sheet.pdf" ]
    e2e_check "term: sheet $sheet private" [ "$(stat -c %a "$E2E_DIR/term/RIBBONET-LPT1-sheet-$sheet.pdf" 2>/dev/null)" = 600 ]
  done
}

# start_sink NAME [OPTION...]: a printer's raw port (tcp_sink with OPTIONs), its jobs in
# $E2E_DIR/NAME/job-N, its port in $E2E_DIR/NAME.port; its process id in $SINK_PID.
start_sink() {
  local name=$1
  shift
  rm -rf "$E2E_DIR/$name" "$E2E_DIR/$name.port"
  mkdir -p "$E2E_DIR/$name"
  "$SINK" "$@" "$E2E_DIR/$name.port" "$E2E_DIR/$name" >/dev/null 2>"$E2E_DIR/$name.err" &
  SINK_PID=$!
  keep_server "$SINK_PID"
  e2e_wait_until -t 5 [ -s "$E2E_DIR/$name.port" ]
}
stop_sink() { kill "$1" 2>/dev/null; wait "$1" 2>/dev/null || true; }
# The job files of the sinks NAME..., connection by connection.
sink_jobs() {
  local name job
  for name in "$@"; do
    for job in $(ls "$E2E_DIR/$name" | grep -x 'job-[0-9]*' | sort -t- -k2 -n); do echo "$E2E_DIR/$name/$job"; done
  done
}

# taken_over NAME PID PORT SINK: the program NAME's printer (process PID) gives way to a
# working one, SINK, on its PORT; F10 prints there, and the program is left with F9 Y.
taken_over() {
  local name=$1 pid=$2 port=$3 sink=$4
  stop_sink "$pid"
  start_sink "$sink" --port "$port"
  e2e_keys "$name" F10
  e2e_wait_for "$name" "Column: 10" 5 || { e2e_fail "$name: F10 did not print"; return 1; }
  e2e_keys "$name" F9 y
  e2e_wait_exit "$name" >/dev/null || { e2e_fail "$name: still running after F9 Y"; return 1; }
  stop_sink "$SINK_PID"
}

# Each connection of the sinks NAME... (in their order) takes up the typed lines WANT where
# the ones before left off, or, after a carriage return, again from the start of a line the
# ones before reached; at the end the whole of WANT came. So no byte is skipped.
no_byte_skipped() {
  local want=$1
  shift
  python3 - "$want" $(sink_jobs "$@") <<'PY'
import sys
want = sys.argv[1].encode().decode("unicode_escape").encode("latin-1")
starts = [0] + [i + 1 for i, b in enumerate(want) if b in (10, 12)]
reached = 0
for path in sys.argv[2:]:
    got = open(path, "rb").read()
    if want[reached:reached + len(got)] == got:
        reached += len(got)
        continue
    body = got[1:] if got[:1] == b"\r" else None
    start = next((s for s in starts if s <= reached and body is not None and want[s:s + len(body)] == body), None)
    if start is None:
        sys.exit(f"{path}: {got!r} neither goes on at {reached} nor starts a line again")
    reached = max(reached, start + len(body))
if reached != len(want):
    sys.exit(f"only {reached} of {len(want)} bytes came")
PY
}

# A printer that takes each connection and closes it at once: PRINTER NOT READY, again at F10;
# with a working printer on that port, F10 prints the line there once, whole (after the
# carriage return that begins a line sent again).
case_hang_up_at_once() {
  start_sink closing --take 0
  local port pid
  port=$(cat "$E2E_DIR/closing.port")
  pid=$SINK_PID
  e2e_start closing 80 25 RIBBONET_LPT1="socket://127.0.0.1:$port"
  e2e_wait_for closing "$TYPING" || { e2e_fail "closing: no typing screen"; return; }
  e2e_type closing "the whole line"
  e2e_keys closing Enter
  e2e_wait_for closing "$NOT_READY" 5 || { e2e_fail "closing: no NOT READY"; return; }
  e2e_keys closing F10
  e2e_idle closing
  e2e_check "closing: NOT READY again" e2e_on_screen closing "$NOT_READY"
  taken_over closing "$pid" "$port" working || return
  local got
  got=$(sink_jobs working | xargs -r cat | od -An -c | tr -s ' \n' ' ')
  local want1 want2
  want1=$(printf '\r         the whole line\r\n' | od -An -c | tr -s ' \n' ' ')
  want2=$(printf '         the whole line\r\n' | od -An -c | tr -s ' \n' ' ')
  [ "$got" = "$want1" ] || [ "$got" = "$want2" ] || e2e_fail "closing: the working printer got$got"
}

# A printer that takes 8 bytes a connection and hangs up on the rest: PRINTER NOT READY at its
# hang-ups, and what it and then a working printer on its port receive skips no byte.
case_eight_bytes_a_connection() {
  start_sink eight --take 8
  local port pid line typed=""
  port=$(cat "$E2E_DIR/eight.port")
  pid=$SINK_PID
  e2e_start eight 80 25 RIBBONET_LPT1="socket://127.0.0.1:$port"
  e2e_wait_for eight "$TYPING" || { e2e_fail "eight: no typing screen"; return; }
  for line in one two three four; do
    e2e_type eight "$line"
    e2e_keys eight Enter
    typed+="         $line\\r\\n"
    e2e_idle eight
    if e2e_on_screen eight "$NOT_READY"; then break; fi
  done
  e2e_check "eight: NOT READY" e2e_on_screen eight "$NOT_READY"
  local round
  for round in 1 2 3; do
    e2e_keys eight F10
    e2e_idle eight
    e2e_on_screen eight "$NOT_READY" || break
  done
  e2e_on_screen eight "$NOT_READY" || e2e_fail "eight: a printer that hangs up after 8 bytes took whole lines"
  taken_over eight "$pid" "$port" eight_working || return
  e2e_check "eight: no byte skipped" no_byte_skipped "$typed" eight eight_working
}

e2e_run_cases ${E2E_ONLY:-case_password case_cut_module case_silent_addresses case_term_during_job \
  case_hang_up_at_once case_eight_bytes_a_connection}
e2e_finish
