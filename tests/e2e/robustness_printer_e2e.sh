#!/usr/bin/env bash
# The printer going away under the real program: a FIFO whose reader stops in the middle of a
# line and a new one that takes over, ESC there in Character mode, a FIFO nobody reads, and ports pointed at things that can
# take no byte (a directory, a path in a missing directory, a full file system, a device the
# user may not open). Each gives PRINTER NOT READY, never a crash or a hang.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
# The program keeps its settings in the file it runs from: it runs here from a copy that grants
# no write, so the save fails as these cases expect and the built file is never changed.
cp "$E2E_EXE" "$E2E_DIR/RIBBONET.EXE" && chmod a-w "$E2E_DIR/RIBBONET.EXE"
E2E_EXE=$E2E_DIR/RIBBONET.EXE

NOT_READY="PRINTER NOT READY"

# FILE holds exactly BYTES bytes (no file holds none).
size_is() { [ "$(stat -c %s "$1" 2>/dev/null || echo 0)" = "$2" ]; }

# Waits until FILE holds exactly BYTES bytes (bounded).
wait_size() { e2e_wait_until -t 5 size_is "$1" "$2"; }

# F7, letter quality, ENTER keeps the port. The program's file is read-only, so the program
# says it could not change it and waits for a key.
letter_quality() {
  e2e_keys "$1" F7
  e2e_wait_for "$1" "PRINT TO:" 3 || return 1
  e2e_keys "$1" l Enter
  e2e_wait_for "$1" "Couldn't make changes to file RIBBONET.EXE" 3 || return 1
  e2e_keys "$1" Space
  e2e_wait_for "$1" "F9 Exit to DOS" 3
}

reader_stops_mid_line() {
  local fifo="$E2E_DIR/stops.fifo" first="$E2E_DIR/stops.1" second="$E2E_DIR/stops.2"
  mkfifo "$fifo"
  # The first reader takes one byte at a time and stops after twelve: the nine blanks of the
  # left margin, then "abc". Typed one key at a time in Character mode, no byte is left unread
  # in the FIFO when it goes.
  dd if="$fifo" of="$first" bs=1 count=12 status=none &
  local reader=$!
  e2e_start stops 80 25 RIBBONET_LPT1="$fifo"
  e2e_wait_for stops "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "stops: no typing screen"; return; }
  letter_quality stops || { e2e_fail "stops: printer dialog"; return; }
  e2e_keys stops F3
  e2e_wait_for stops "Mode: Character" 3 || { e2e_fail "stops: no Character mode"; return; }
  local key size=9
  for key in a b c; do
    e2e_type stops "$key"
    size=$((size + 1))
    wait_size "$first" "$size" || { e2e_fail "stops: '$key' not read"; return; }
  done
  wait "$reader" || true
  e2e_type stops "d"
  e2e_check "stops: not ready once the reader is gone" e2e_wait_for stops "$NOT_READY" 5
  e2e_check "stops: the problem heading" e2e_wait_for stops "PROBLEM" 1
  # F10 with still nobody reading: the typing screen flashes by and the screen comes back.
  e2e_keys stops F10
  e2e_idle stops
  e2e_check "stops: not ready again after F10 without a reader" e2e_wait_for stops "$NOT_READY" 5
  cat "$fifo" >"$second" &
  reader=$!
  e2e_wait_until e2e_fifo_opened "$reader" "$fifo" || e2e_fail "stops: the second reader did not open the FIFO"
  e2e_keys stops F10
  e2e_check "stops: typing screen back" e2e_wait_for stops "Mode: Character" 5
  e2e_type stops "e"
  wait_size "$second" 2 || e2e_fail "stops: the second reader got $(stat -c %s "$second") bytes"
  local paper
  paper=$(cat "$first" "$second")
  [ "$paper" = "         abcde" ] || e2e_fail "stops: paper is '$paper' (want 9 blanks and abcde)"
  e2e_check "stops: the line on the screen" e2e_wait_for stops "         abcde" 1
  e2e_check "stops: column" e2e_wait_for stops "Column: 15" 1
  kill "$reader" 2>/dev/null || true
  e2e_stop stops
}

# Character mode, the reader gone after "ab": ESC drops the refused "c" from the paper (the
# screen keeps it) and the next key prints at once for a new reader.
escape_in_character_mode() {
  local fifo="$E2E_DIR/esc.fifo" first="$E2E_DIR/esc.1" second="$E2E_DIR/esc.2"
  mkfifo "$fifo"
  dd if="$fifo" of="$first" bs=1 count=11 status=none &
  local reader=$!
  e2e_start esc 80 25 RIBBONET_LPT1="$fifo"
  e2e_wait_for esc "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "esc: no typing screen"; return; }
  letter_quality esc || { e2e_fail "esc: printer dialog"; return; }
  e2e_keys esc F3
  e2e_wait_for esc "Mode: Character" 3 || { e2e_fail "esc: no Character mode"; return; }
  e2e_type esc "a"
  wait_size "$first" 10 || { e2e_fail "esc: 'a' not read"; return; }
  e2e_type esc "b"
  wait "$reader" || true
  e2e_type esc "c"
  e2e_check "esc: not ready" e2e_wait_for esc "$NOT_READY" 5
  cat "$fifo" >"$second" &
  reader=$!
  e2e_wait_until e2e_fifo_opened "$reader" "$fifo" || e2e_fail "esc: the new reader did not open the FIFO"
  e2e_keys esc Escape
  e2e_check "esc: typing screen back" e2e_wait_for esc "Mode: Character" 5
  e2e_check "esc: the screen keeps the c" e2e_wait_for esc "         abc" 1
  e2e_type esc "d"
  wait_size "$second" 1 || e2e_fail "esc: the new reader got $(stat -c %s "$second") bytes"
  local paper
  paper=$(cat "$first" "$second")
  [ "$paper" = "         abd" ] || e2e_fail "esc: paper is '$paper' (want 9 blanks and abd)"
  kill "$reader" 2>/dev/null || true
  e2e_stop esc
}

nobody_reads_then_escape() {
  local fifo="$E2E_DIR/none.fifo" paper="$E2E_DIR/none.paper"
  mkfifo "$fifo"
  e2e_start none 80 25 RIBBONET_LPT1="$fifo"
  e2e_wait_for none "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "none: no typing screen"; return; }
  e2e_type none "hello"
  e2e_keys none Enter
  e2e_check "none: not ready without a reader" e2e_wait_for none "$NOT_READY" 5
  e2e_keys none a Enter F1
  e2e_idle none
  e2e_check "none: other keys leave the screen up" e2e_wait_for none "$NOT_READY" 1
  # ESC gives the line up: it goes into the history unprinted and a new line begins.
  e2e_keys none Escape
  e2e_check "none: typing screen back" e2e_wait_for none "F9 Exit to DOS" 5
  e2e_settle none
  [ "$(e2e_row none 14)" = "         hello" ] || e2e_fail "none: history row 14 is '$(e2e_row none 14)'"
  [ -z "$(e2e_row none 15)" ] || e2e_fail "none: typing row is '$(e2e_row none 15)'"
  e2e_check "none: column back at the margin" e2e_wait_for none "Column: 10" 1
  cat "$fifo" >"$paper" &
  local reader=$!
  e2e_wait_until e2e_fifo_opened "$reader" "$fifo" || e2e_fail "none: the reader did not open the FIFO"
  e2e_type none "ok"
  e2e_keys none Enter
  wait_size "$paper" 13 || e2e_fail "none: the reader got $(stat -c %s "$paper") bytes"
  [ "$(cat "$paper")" = "$(printf '         ok\r')" ] || e2e_fail "none: paper is '$(od -c "$paper")'"
  kill "$reader" 2>/dev/null || true
  e2e_leave none 5 || return 0
  e2e_stop none
}

# NAME TARGET [wrapper]: printing "x" brings PRINTER NOT READY; F10 brings it again, ESC goes
# back to typing, and the program leaves normally afterwards.
refuses_cleanly() {
  local name=$1 target=$2
  e2e_start "$name" 80 25 RIBBONET_LPT1="$target"
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "$name: no typing screen"; return; }
  e2e_type "$name" "x"
  e2e_keys "$name" Enter
  e2e_check "$name: not ready" e2e_wait_for "$name" "$NOT_READY" 5
  e2e_keys "$name" F10
  e2e_idle "$name"
  e2e_check "$name: not ready after F10" e2e_wait_for "$name" "$NOT_READY" 5
  e2e_keys "$name" Escape
  e2e_check "$name: typing screen back" e2e_wait_for "$name" "F9 Exit to DOS" 5
  e2e_leave "$name" 5 || return 0
  e2e_check "$name: terminal sane" e2e_terminal_sane "$name"
  e2e_stop "$name"
}

directory_target() {
  mkdir "$E2E_DIR/a-directory"
  refuses_cleanly directory "$E2E_DIR/a-directory"
}

missing_directory_target() {
  refuses_cleanly missing "$E2E_DIR/no-such-directory/paper.prn"
  if [ -e "$E2E_DIR/no-such-directory" ]; then e2e_fail "missing: the directory was made"; fi
}

full_file_system_target() {
  local mount_point="$E2E_DIR/full"
  mkdir "$mount_point"
  if ! mount -t tmpfs -o size=16k tmpfs "$mount_point" 2>/dev/null; then
    echo "full: skipped, a tmpfs cannot be mounted here"
    return
  fi
  dd if=/dev/zero of="$mount_point/filler" bs=4k status=none 2>/dev/null || true  # until it is full
  refuses_cleanly full "$mount_point/paper.prn"
  umount "$mount_point"
}

forbidden_device_target() {
  # A device node only root may open, and the program run as nobody.
  if [ "$(id -u)" != 0 ] || ! command -v setpriv >/dev/null; then
    echo "forbidden: skipped, needs root and setpriv to run the program as another user"
    return
  fi
  local device="$E2E_DIR/forbidden/lp0" real="$E2E_EXE"
  mkdir -m 755 "$E2E_DIR/forbidden"
  if ! mknod -m 600 "$device" c 1 3 2>/dev/null; then
    echo "forbidden: skipped, no device node can be made here"
    return
  fi
  local wrapper="$E2E_DIR/forbidden/as_nobody.sh"
  printf '#!/bin/sh\nexec setpriv --reuid=nobody --regid=nogroup --clear-groups %s "$@"\n' \
    "$real" >"$wrapper"
  chmod 755 "$wrapper" "$E2E_DIR"
  # Each case runs in a shell of its own, so this changes only this case's program.
  E2E_EXE=$wrapper E2E_CWD="$E2E_DIR/forbidden"
  refuses_cleanly forbidden "$device"
}

e2e_run_cases reader_stops_mid_line escape_in_character_mode nobody_reads_then_escape \
  directory_target missing_directory_target full_file_system_target forbidden_device_target
e2e_finish
