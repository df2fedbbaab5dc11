#!/usr/bin/env bash
# Where the ports point when no variable names them: a ports file of the user's naming LPT1, a
# ports line that cannot be read (exit 2, the file and the line on stderr, no screen), --ports
# without a terminal, the name the program was started by in its messages, and LPT1 with no
# printer device printing to a print server's default queue (a cupsd of the test's own; that
# case is skipped where cupsd is missing or a printer device or the system's ports file is
# there).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/cups_server.sh"
e2e_init "$1"
BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
TYPING="THE RIBBONETTE TYPING SCREEN"
for port in LPT1 LPT2 LPT3 COM1 COM2; do unset "RIBBONET_$port" "RIBBONET_${port}_STATUS"; done
unset LPDEST PRINTER

cups_stop_all_at_exit

# A folder to stand as XDG_CONFIG_HOME, its ports file holding TEXT.
config_with() {
  local config=$E2E_DIR/$1
  mkdir -p "$config/ribbonette"
  printf '%b' "$2" >"$config/ribbonette/ports"
  echo "$config"
}

# A loopback port that nothing listens on: one the kernel gave and took back.
closed_port() {
  python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])'
}

ports_file_names_lpt1() {
  local config paper=$E2E_DIR/filed.prn
  config=$(config_with filed "# the paper file\nLPT1 = $paper\n")
  e2e_start filed 80 25 XDG_CONFIG_HOME="$config"
  e2e_wait_for filed "$TYPING" || { e2e_fail "filed: no typing screen"; return; }
  e2e_type filed "from the file"
  e2e_keys filed Enter
  e2e_leave filed || return
  e2e_check "filed: the line on LPT1's file" \
    [ "$(cat "$paper")" = "$(printf '%9sfrom the file\r\n' '')" ]
}

bad_line() {
  local config code
  config=$(config_with bad "LPT1 = /tmp/x.prn\nLTP2 = /tmp/y.prn\n")
  for option in "" --ports; do
    code=0
    XDG_CONFIG_HOME="$config" "$E2E_EXE" $option </dev/null >"$E2E_DIR/bad.out" \
      2>"$E2E_DIR/bad.err" || code=$?
    e2e_check "bad ${option:-start}: exit code $code, not 2" [ "$code" = 2 ]
    e2e_check "bad ${option:-start}: stderr names the file and the line: $(cat "$E2E_DIR/bad.err")" \
      grep -qF "$(basename "$E2E_EXE"): $config/ribbonette/ports, line 2: unknown port 'LTP2'" \
      "$E2E_DIR/bad.err"
    e2e_check "bad ${option:-start}: nothing on stdout" [ ! -s "$E2E_DIR/bad.out" ]
  done
}

# Six lines, each port's target, who named it, and ready or why not, F7's port marked, then
# F7's choice and where it is kept; no terminal needed, and a named file that is missing is
# not made by the look.
ports_listing() {
  local config port out=$E2E_DIR/list.out code=0
  port=$(closed_port)
  config=$(config_with list "LPT1 = $E2E_DIR/file.prn\nLPT2 = $E2E_DIR/file.prn\nCOM2 = socket://127.0.0.1:$port\n")
  XDG_CONFIG_HOME="$config" RIBBONET_LPT1="$E2E_DIR/env.prn" RIBBONET_COM1="$E2E_DIR/none/x.prn" \
    "$E2E_EXE" --ports </dev/null >"$out" 2>&1 || code=$?
  e2e_check "list: exit code $code" [ "$code" = 0 ]
  e2e_check "list: seven lines: $(cat "$out")" [ "$(wc -l <"$out")" = 7 ]
  local expected=(
    "LPT1  $E2E_DIR/env.prn  (environment: RIBBONET_LPT1)  code page 437  ready  <- F7's choice"
    "LPT2  $E2E_DIR/file.prn  ($config/ribbonette/ports, line 2)  code page 437  ready"
    "COM1  $E2E_DIR/none/x.prn  (environment: RIBBONET_COM1)  code page 437  not ready: no such device or folder"
    "COM2  socket://127.0.0.1:$port  ($config/ribbonette/ports, line 3)  code page 437  not ready: host unreachable"
    "PRN   $E2E_DIR/env.prn  (as LPT1: environment: RIBBONET_LPT1)  code page 437  ready"
  )
  local line
  for line in "${expected[@]}"; do
    e2e_check "list: no line '$line' in: $(cat "$out")" grep -qxF "$line" "$out"
  done
  e2e_check "list: LPT3 from its default" grep -q '^LPT3  /dev/.*  (default)  ' "$out"
  e2e_check "list: the look made a file" [ ! -e "$E2E_DIR/env.prn" ]
  e2e_check "list: where F7's choice is kept: $(tail -n 1 "$out")" [ "$(tail -n 1 "$out")" = \
    "F7's choice: LPT1, kept in this program's file, $(readlink -f "$E2E_EXE")" ]
  # A choice F7 kept in the user's settings file stands over the program's: COM1 is marked,
  # though LPT1 has a ports file line of its own.
  printf 'ribbonette settings 1\nport_code=3\nprinter_type=L\n' >"$config/ribbonette/settings"
  XDG_CONFIG_HOME="$config" "$E2E_EXE" --ports </dev/null >"$out" 2>&1 || true
  e2e_check "list: F7's COM1 marked: $(cat "$out")" \
    grep -qx "COM1  /dev/.*  (default)  .*  <- F7's choice" "$out"
  e2e_check "list: one mark: $(cat "$out")" [ "$(grep -c "F7's choice$" "$out")" = 1 ]
  e2e_check "list: F7's choice in the user's file: $(tail -n 1 "$out")" [ "$(tail -n 1 "$out")" = \
    "F7's choice: COM1, kept in $config/ribbonette/settings" ]
}

# Messages carry the name the program was started by.
program_name() {
  local link=$E2E_DIR/ribbonette code=0
  ln -s "$E2E_EXE" "$link"
  "$link" </dev/null >/dev/null 2>"$E2E_DIR/name.err" || code=$?
  e2e_check "name: exit code $code without a terminal" [ "$code" = 3 ]
  e2e_check "name: $(cat "$E2E_DIR/name.err")" \
    grep -qx "ribbonette: it must run in a terminal.*" "$E2E_DIR/name.err"
  "$link" --bogus 2>"$E2E_DIR/name.err" || true
  e2e_check "name: $(cat "$E2E_DIR/name.err")" grep -q "^ribbonette: unknown option" "$E2E_DIR/name.err"
}

# LPT1 with nothing named and no device: the server's default queue once it has one.
default_queue() {
  local device
  for device in /dev/lp0 /dev/usb/lp0 /etc/ribbonette/ports; do
    [ ! -e "$device" ] || { echo "SKIP default_queue: $device is there"; return; }
  done
  cups_have_server || { echo "SKIP default_queue: cupsd is not installed"; return; }
  cups_have_socket_backend || { e2e_fail "default_queue: the socket backend is needed (cups)"; return; }
  local sink=$BUILD/tests/tcp_sink
  [ -x "$sink" ] || { e2e_fail "default_queue: no tcp_sink at $sink"; return; }
  cups_start_all "$E2E_DIR" "$sink" || { e2e_fail "default_queue: cupsd did not start"; return; }
  cups_add_queue office
  local out=$E2E_DIR/queue.out
  "$E2E_EXE" --ports </dev/null >"$out" 2>&1
  e2e_check "default_queue: without a default destination LPT1 stays on its device: $(cat "$out")" \
    grep -q '^LPT1  /dev/lp0  (default)  code page 437  not ready' "$out"
  lpadmin -d office
  "$E2E_EXE" --ports </dev/null >"$out" 2>&1
  e2e_check "default_queue: --ports: $(cat "$out")" grep -qxF \
    "LPT1  cups:office (the print server's default queue)  (default: no printer device)  code page 437  ready  <- F7's choice" "$out"
  e2e_start dq 80 25 CUPS_SERVER="$CUPS_SERVER"
  e2e_wait_for dq "$TYPING" || { e2e_fail "dq: no typing screen"; return; }
  e2e_type dq "to the default queue"
  e2e_keys dq Enter F8
  local job=$E2E_DIR/sink-office/job-1
  e2e_wait_until -t 15 [ -s "$job" ] || { e2e_fail "dq: no job on the default queue after F8"; return; }
  e2e_leave dq || true
  e2e_check "dq: the typed line on the page" grep -q "to the default queue" <(pdftotext "$job" - 2>&1)
  # No printer device and no print server: PRINTER NOT READY says both under its title.
  cups_stop
  e2e_start gone 80 25 CUPS_SERVER="$CUPS_SERVER"
  e2e_wait_for gone "$TYPING" || { e2e_fail "gone: no typing screen"; return; }
  e2e_type gone "nowhere"
  e2e_keys gone Enter
  e2e_wait_for gone "PRINTER NOT READY" 15 || { e2e_fail "gone: no PRINTER NOT READY"; return; }
  e2e_check "gone: the reason under the title: $(e2e_row gone 12)" [ "$(e2e_row gone 12)" = \
    "         no printer device at /dev/lp0, and no print server is running" ]
  e2e_keys gone Escape
  e2e_wait_for gone "$TYPING" || true
  e2e_leave gone || true
}

ports_file_names_lpt1
bad_line
ports_listing
program_name
default_queue
e2e_finish
