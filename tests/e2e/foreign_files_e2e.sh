#!/usr/bin/env bash
# Files that are not the running user's to trust, under the real program: a FIFO as the ports
# file ends the start at once; root run with another user's HOME (as sudo -E leaves it) types
# to its own ports and keeps its settings in its own home, writing nothing under the other; a
# queue module in a folder others may write is refused with the reason; a module written over
# again and again while it is loaded never takes the program down.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"

BUILD=$(dirname "$E2E_EXE")
MODULE=$BUILD/libribbonet-queue.so
[ -f "$MODULE" ] || { echo "no queue module at $MODULE" >&2; exit 1; }
TYPING="F9 Exit to DOS"

# A FIFO as the user's ports file: exit 2 at once, with the reason, for the screen and for
# --ports alike; nobody ever opens the FIFO's other end.
case_fifo_ports_file() {
  local config=$E2E_DIR/fifo_config code arg
  mkdir -p "$config/ribbonette"
  mkfifo "$config/ribbonette/ports"
  for arg in "" --ports; do
    code=0
    XDG_CONFIG_HOME=$config timeout 5 "$E2E_EXE" $arg </dev/null >"$E2E_DIR/fifo.out" 2>"$E2E_DIR/fifo.err" || code=$?
    e2e_check "fifo ${arg:-start}: exit 2 at once (got $code)" [ "$code" = 2 ]
    e2e_check "fifo ${arg:-start}: the reason" grep -qF "$config/ribbonette/ports is not used: it is a FIFO, not a regular file" "$E2E_DIR/fifo.err"
  done
}

# Root with a HOME of another user's: its ports come from its own home (a bind mount stands in
# for root's home here), its save goes there, and nothing under the other's HOME is root's.
case_root_with_users_home() {
  if [ "$(id -u)" != 0 ] || ! unshare -m true 2>/dev/null; then
    echo "SKIP: root with a user's HOME: needs root and a mount namespace (unshare -m)"
    return
  fi
  local home=$E2E_DIR/user_home own=$E2E_DIR/root_home program=$E2E_DIR/sudo/RIBBONET.EXE
  mkdir -p "$home/.config/ribbonette" "$own/.config/ribbonette" "$E2E_DIR/sudo"
  # The user's own ports file names a place of its choosing for LPT1.
  echo "LPT1 = $E2E_DIR/stolen.prn" >"$home/.config/ribbonette/ports"
  echo "LPT1 = $E2E_DIR/root.prn" >"$own/.config/ribbonette/ports"
  chown -R 4242:4242 "$home"
  # The program's own file takes no write: the choice goes to the user settings file.
  cp "$E2E_EXE" "$program" && chmod a-w "$program"
  E2E_EXE=$(command -v unshare) e2e_start sudo 80 25 HOME="$home" XDG_CONFIG_HOME= \
    -- -m sh -c 'mount --bind "$0" /root && exec "$1"' "$own" "$program"
  e2e_wait_for sudo "$TYPING" 5 || { e2e_fail "sudo: no typing screen"; return; }
  e2e_type sudo "abc"
  e2e_keys sudo Enter
  e2e_wait_until -t 3 [ -s "$E2E_DIR/root.prn" ] || e2e_fail "sudo: nothing reached root's own LPT1"
  e2e_keys sudo F7
  e2e_wait_for sudo "PRINT TO:" 3 || e2e_fail "sudo: no printer dialog"
  e2e_keys sudo Enter Enter
  e2e_wait_for sudo "$TYPING" 3 || e2e_fail "sudo: no typing screen after the save"
  e2e_leave sudo 5 || true
  e2e_check "sudo: nothing printed where the user's file says" [ ! -e "$E2E_DIR/stolen.prn" ]
  e2e_check "sudo: the settings kept in root's own home" [ -s "$own/.config/ribbonette/settings" ]
  local owned
  owned=$(find "$home" ! -uid 4242)
  e2e_check "sudo: nothing under the user's HOME but theirs: '$owned'" [ -z "$owned" ]
  e2e_check "sudo: no settings file made under the user's HOME" [ ! -e "$home/.config/ribbonette/settings" ]
  e2e_stop sudo
}

# A copy of the program with a module beside it in a folder anyone may write: the module is
# never loaded, the port refuses, and the end says why.
case_planted_module() {
  local folder=$E2E_DIR/planted code
  mkdir -p "$folder/work"
  chmod 1777 "$folder"
  cp "$E2E_EXE" "$folder/RIBBONET.EXE"
  cp "$MODULE" "$folder/libribbonet-queue.so"
  E2E_EXE=$folder/RIBBONET.EXE E2E_CWD=$folder/work e2e_start planted 80 25 RIBBONET_LPT1="cups:office"
  e2e_wait_for planted "$TYPING" 5 || { e2e_fail "planted: no typing screen"; return; }
  e2e_type planted "x"
  e2e_keys planted Enter
  e2e_wait_for planted "PRINTER NOT READY" 5 || e2e_fail "planted: no PRINTER NOT READY"
  e2e_keys planted Escape
  e2e_wait_for planted "$TYPING" 3 || e2e_fail "planted: no typing screen after ESC"
  e2e_leave planted 5 || true
  e2e_check "planted: the reason at the end" grep -qF \
    "$folder/libribbonet-queue.so is not used: the folder it lies in: others may write it" \
    <(e2e_screen planted | tr -d '\n')
  e2e_check "planted: the port's reason" grep -qF "LPT1: the last byte was refused: queue module not trusted" \
    <(e2e_screen planted | tr -d '\n')
  e2e_stop planted
}

# The module written over (as cp does: cut to nothing, then written anew) without a pause while
# --ports loads it, 40 times: every run ends by itself with exit 0.
case_module_swapped_while_loading() {
  local folder=$E2E_DIR/swapped run code swapper died=0
  mkdir -p "$folder"
  cp "$E2E_EXE" "$folder/RIBBONET.EXE"
  cp "$MODULE" "$folder/libribbonet-queue.so"
  cp "$MODULE" "$E2E_DIR/module.a"
  cp "$BUILD/tests/libbusy_port_shim.so" "$E2E_DIR/module.b"
  (while :; do
    cp "$E2E_DIR/module.a" "$folder/libribbonet-queue.so"
    cp "$E2E_DIR/module.b" "$folder/libribbonet-queue.so"
  done) &
  swapper=$!
  for run in $(seq 40); do
    code=0
    CUPS_SERVER=127.0.0.1:9 RIBBONET_LPT1=cups:office timeout 10 "$folder/RIBBONET.EXE" --ports \
      >/dev/null 2>"$E2E_DIR/swapped.err" || code=$?
    if [ "$code" != 0 ]; then
      died=$((died + 1))
      echo "run $run: exit $code: $(head -c 300 "$E2E_DIR/swapped.err")" >&2
    fi
  done
  kill "$swapper"
  wait "$swapper" 2>/dev/null || true
  e2e_check "swapped: $died of 40 runs did not end well" [ "$died" = 0 ]
}

e2e_run_cases case_fifo_ports_file case_root_with_users_home case_planted_module \
  case_module_swapped_while_loading
e2e_finish
