#!/usr/bin/env bash
# LPT1 left to the print server's default queue, with a server that is silent and with one that
# answers each request in a second and a half (cupsd of the test's own behind a relay that
# holds its answers back): the first byte waits no longer than the busy wait, the terminal
# holds only what the program drew, the reason at the end names the server, and F10 prints
# once the server answers. Skipped (exit 77) where cupsd is missing, or a printer device is
# there to take LPT1 instead.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_server.sh"

cups_require_server
e2e_init "$1"
for device in /dev/lp0 /dev/usb/lp0 /etc/ribbonette/ports; do
  [ ! -e "$device" ] || { echo "SKIP: $device is there: LPT1 takes it"; exit 77; }
done
cups_script_tools lpadmin pdftotext python3
BUSY_WAIT_MS=2000

cups_stop_all_at_exit
cups_start_all "$E2E_DIR" "$SINK" || exit 1
cups_add_queue office
lpadmin -d office

# start_relay NAME: a relay on 127.0.0.1 to the server, behaving as $E2E_DIR/NAME.mode says
# at each connection: "silent" takes the request and never answers, "slow" holds each answer
# back 1.5 s, "fast" passes it on. Its port in $E2E_DIR/NAME.port, its process in RELAY_PID;
# stop_relay ends it.
start_relay() {
  local name=$1
  python3 - "$E2E_DIR/$name.port" "$E2E_DIR/$name.mode" "${CUPS_SERVER##*:}" >/dev/null 2>&1 <<'PY' &
import socket, sys, threading, time
port_file, mode_file, server_port = sys.argv[1], sys.argv[2], int(sys.argv[3])
listener = socket.socket()
listener.bind(("127.0.0.1", 0))
listener.listen(16)
with open(port_file + ".part", "w") as f:
    f.write(f"{listener.getsockname()[1]}\n")
import os
os.rename(port_file + ".part", port_file)

def pump(source, sink, delay):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            if delay:
                time.sleep(delay)
            sink.sendall(data)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass

def serve(client):
    mode = open(mode_file).read().strip()
    if mode == "silent":
        while client.recv(65536):
            pass
        return
    server = socket.create_connection(("127.0.0.1", server_port))
    threading.Thread(target=pump, args=(client, server, 0), daemon=True).start()
    pump(server, client, 1.5 if mode == "slow" else 0)

while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
PY
  RELAY_PID=$!
  e2e_wait_until -t 5 [ -s "$E2E_DIR/$name.port" ]
}
stop_relay() { kill "$RELAY_PID" 2>/dev/null || true; wait "$RELAY_PID" 2>/dev/null || true; }

# server_behind NAME MODE: the default queue behind a relay that is MODE at first; "abc" ENTER
# brings PRINTER NOT READY within the busy wait, with the keys read meanwhile and nothing on
# the terminal but the program's screens; once the relay passes answers on, F10 prints, and the
# page reaches the printer at F8.
server_behind() {
  local name=$1 mode=$2 log="$E2E_DIR/$1.out" jobs_before
  jobs_before=$(find "$E2E_DIR/sink-office" -name 'job-*' ! -name '*.part' | wc -l)
  e2e_start "$name" 80 25 CUPS_SERVER="127.0.0.1:$(cat "$E2E_DIR/$name.port")"
  e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; return; }
  e2e_tmux "$name" pipe-pane -t "$name" -o "cat >>'$log'"
  e2e_type "$name" "abc"
  e2e_idle "$name"
  local start end
  start=$(e2e_microseconds "$EPOCHREALTIME")
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "$NOT_READY" 10 || { e2e_fail "$name: no NOT READY"; return; }
  end=$(e2e_microseconds "$EPOCHREALTIME")
  e2e_check "$name: waited $(((end - start) / 1000)) ms, not much more than the busy wait" \
    [ $((end - start)) -lt $(((BUSY_WAIT_MS + 800) * 1000)) ]
  # The keys were read during the wait: a key typed now is read (and ignored) at once.
  e2e_type "$name" "q"
  e2e_idle "$name"
  e2e_check "$name: only the screen's beep" [ "$(tr -cd '\a' <"$log" | wc -c)" = 1 ]
  # The screen's own reason row names the server; nothing else may.
  e2e_check "$name: the screen says why" \
    e2e_on_screen "$name" "no printer device at /dev/lp0, and the print server does not answer"
  if grep -aq "waiting for the print server\|RIBBONET.EXE:" "$log"; then
    e2e_fail "$name: words written on the screen: $(grep -ao 'RIBBONET.EXE:[^[]*' "$log" | head -1)"
  fi
  echo fast >"$E2E_DIR/$name.mode"
  local round
  for round in 1 2 3; do
    e2e_keys "$name" F10
    e2e_wait_for "$name" "Column: 10" 5 && break
  done
  e2e_on_screen "$name" "Column: 10" || { e2e_fail "$name: F10 did not print once the server answered"; return; }
  e2e_keys "$name" F8
  e2e_idle "$name"
  e2e_leave "$name" 15 || return
  local job=$E2E_DIR/sink-office/job-$((jobs_before + 1))
  e2e_wait_until -t 15 [ -s "$job" ] ||
    { e2e_fail "$name: no job on the default queue: $(e2e_screen "$name" | tr -s '\n' ' ')"; return; }
  e2e_check "$name: the typed line on the page" grep -q "abc" <(pdftotext "$job" - 2>&1)
}

# with_relay NAME MODE CASE...: CASE with a relay NAME that is MODE at first.
with_relay() {
  echo "$2" >"$E2E_DIR/$1.mode"
  start_relay "$1"
  "${@:3}"
  stop_relay
}
silent_server() { with_relay silent silent server_behind silent silent; }
slow_server() { with_relay slow slow server_behind slow slow; }

# The reason at the end names what happened to the server.
silent_reason() { with_relay reason silent said_at_the_end; }
said_at_the_end() {
  e2e_start reason 80 25 CUPS_SERVER="127.0.0.1:$(cat "$E2E_DIR/reason.port")"
  e2e_wait_for reason "$TYPING" || { e2e_fail "reason: no typing screen"; return; }
  e2e_type reason "abc"
  e2e_keys reason Enter
  e2e_wait_for reason "$NOT_READY" 10 || { e2e_fail "reason: no NOT READY"; return; }
  e2e_keys reason Escape
  e2e_wait_for reason "Column: 10" 5 || { e2e_fail "reason: ESC did not give up"; return; }
  e2e_leave reason 10 || return
  e2e_check "reason: said at the end" grep -qF "LPT1: the last byte was refused: the print server does not answer" \
    <(e2e_screen reason | tr -d '\n')
}

# No server where CUPS_SERVER points, or, with CUPS_SERVER unset (a second env drops it), where
# the print library's client.conf in the user's home points: refused at once, and the end
# names the address.
no_server_reason() {
  local port
  port=$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
  mkdir -p "$E2E_DIR/client-home/.cups"
  echo "ServerName 127.0.0.1:$port" >"$E2E_DIR/client-home/.cups/client.conf"
  local name environment
  for name in none default; do
    environment=(CUPS_SERVER="127.0.0.1:$port")
    [ "$name" = none ] || environment=(env -u CUPS_SERVER HOME="$E2E_DIR/client-home")
    e2e_start "$name" 80 25 "${environment[@]}"
    e2e_wait_for "$name" "$TYPING" || { e2e_fail "$name: no typing screen"; continue; }
    e2e_type "$name" "abc"
    e2e_keys "$name" Enter
    e2e_wait_for "$name" "$NOT_READY" "$((BUSY_WAIT_MS / 1000))" || { e2e_fail "$name: no NOT READY within the busy wait"; continue; }
    e2e_keys "$name" Escape
    e2e_wait_for "$name" "Column: 10" 5 || { e2e_fail "$name: ESC did not give up"; continue; }
    e2e_leave "$name" 10 || continue
    e2e_check "$name: said at the end" grep -qF "LPT1: the last byte was refused: no print server is running at 127.0.0.1:$port" \
      <(e2e_screen "$name" | tr -d '\n')
  done
}

# The one queue's printer takes jobs one case at a time.
for case in ${E2E_ONLY:-silent_server slow_server silent_reason no_server_reason}; do
  e2e_run_cases "$case"
done
e2e_finish
