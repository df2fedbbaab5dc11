#!/usr/bin/env bash
# Printing given up on a disk that filled for real: a tiny tmpfs holds the paper file with room
# for only so many more bytes. After ESC and room made again, the next print starts on a fresh
# paper line when part of the given-up line reached the paper, and sends nothing extra when
# none of it did; in Character mode with the dot-matrix repositioning the next character lands
# where it belongs. Checked on the paper bytes, the sheet they make, the folder and the exit.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
# Skipped (exit 77) where no tmpfs can be mounted.
if [ "$(id -u)" != 0 ]; then
  echo "SKIP: mounting a tmpfs needs root"
  exit 77
fi
e2e_init "$1"
PAPER_VIEW=$(dirname "$E2E_EXE")/ribbonet-paper
NOT_READY="PRINTER NOT READY"
MARGIN="         "

# full_disk NAME ROOM: a 8 KiB tmpfs with a paper file that takes ROOM more bytes before the
# disk is full, and a filler whose removal makes room again; prints the mount point.
full_disk() {
  local mount_point=$E2E_DIR/$1
  mkdir "$mount_point"
  mount -t tmpfs -o size=8k tmpfs "$mount_point" 2>/dev/null || return 1
  head -c 4096 /dev/zero >"$mount_point/filler"
  head -c $((4096 - $2)) /dev/zero | tr '\0' '=' >"$mount_point/paper.prn"
  echo "$mount_point"
}

# What reached the paper after the bytes that were there before.
printed() { tail -c +$((4096 - $2 + 1)) "$1/paper.prn"; }

# The first lines of the sheet those bytes make.
sheet_lines() {
  printed "$1" "$2" >"$1.stream"
  "$PAPER_VIEW" "$1.stream" | sed -n "2,$(($3 + 1))p"
}

# give_up NAME ROOM KEYS...: types with room for ROOM bytes, gives up at PRINTER NOT READY,
# makes room again.
give_up() {
  local name=$1 room=$2 disk
  shift 2
  disk=$(full_disk "$name" "$room") || return 1
  e2e_start "$name" 80 25 RIBBONET_LPT1="$disk/paper.prn" "$@"
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" || e2e_fail "$name: no typing screen"
  echo "$disk"
}

finish() {
  local name=$1 disk=$2
  e2e_leave "$name" || true
  e2e_check "$name: terminal sane" e2e_terminal_sane "$name"
  [ "$(ls "$disk")" = paper.prn ] || e2e_fail "$name: files on the disk: $(ls "$disk")"
  e2e_stop "$name"
  umount "$disk"
}

# line_case NAME ROOM EXPECTED-BYTES EXPECTED-FIRST-LINE EXPECTED-SECOND-LINE
line_case() {
  local name=$1 room=$2 bytes=$3 first=$4 second=$5 disk
  disk=$(give_up "$name" "$room") || { echo "$name: skipped, a tmpfs cannot be mounted here"; return; }
  e2e_type "$name" "hello"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "$NOT_READY" || e2e_fail "$name: no $NOT_READY"
  e2e_keys "$name" Escape
  e2e_wait_gone "$name" "$NOT_READY" || e2e_fail "$name: the screen stayed"
  rm "$disk/filler"
  e2e_type "$name" "next"
  e2e_keys "$name" Enter
  e2e_wait_for "$name" "Column: 10" || e2e_fail "$name: not back at the margin"
  e2e_settle "$name"
  [ "$(printed "$disk" "$room" | od -An -c | tr -s ' \n' ' ')" = \
    "$(printf '%b' "$bytes" | od -An -c | tr -s ' \n' ' ')" ] ||
    e2e_fail "$name: paper bytes: $(printed "$disk" "$room" | od -An -c)"
  [ "$(sheet_lines "$disk" "$room" 2)" = "$(printf '%s\n%s' "$first" "$second")" ] ||
    e2e_fail "$name: the sheet: $(sheet_lines "$disk" "$room" 2)"
  finish "$name" "$disk"
}

part_of_the_line() {
  line_case part 12 "${MARGIN}hel\r\n${MARGIN}next\r\n" "${MARGIN}hel" "${MARGIN}next"
}
all_but_the_line_feed() {
  line_case nolf 15 "${MARGIN}hello\r\r\n${MARGIN}next\r\n" "${MARGIN}hello" "${MARGIN}next"
}
nothing_of_the_line() {
  line_case nothing 0 "${MARGIN}next\r\n" "${MARGIN}next" ""
}

# Character mode, dot matrix: "abc" takes 102 bytes with the repositioning; "d" and its
# carriage return reach the paper, the blanks after them do not.
character_mode_return() {
  local name=char disk
  disk=$(give_up "$name" 104) || { echo "$name: skipped, a tmpfs cannot be mounted here"; return; }
  e2e_keys "$name" F3
  e2e_type "$name" "abcd"
  e2e_wait_for "$name" "$NOT_READY" || e2e_fail "$name: no $NOT_READY"
  e2e_keys "$name" Escape
  e2e_wait_gone "$name" "$NOT_READY" || e2e_fail "$name: the screen stayed"
  rm "$disk/filler"
  e2e_type "$name" "e"
  e2e_wait_for "$name" "Column: 15" || e2e_fail "$name: the column"
  e2e_settle "$name"
  [ "$(sheet_lines "$disk" 104 1)" = "${MARGIN}abcde" ] ||
    e2e_fail "$name: the sheet: $(sheet_lines "$disk" 104 1)"
  finish "$name" "$disk"
}

e2e_run_cases part_of_the_line all_but_the_line_feed nothing_of_the_line character_mode_return
e2e_finish
