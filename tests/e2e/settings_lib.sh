# Helpers for the end-to-end tests of the settings kept in the program's file: a fresh copy of
# the built program, the program started in it, the printer dialog accepted with COM2 and L.
# Sourced after lib.sh and e2e_init, with BUILT naming the built program.

# A fresh directory with a copy of the built program; prints the directory.
fresh_copy() {
  local dir
  dir=$(mktemp -d "$E2E_DIR/run.XXXXXX")
  cp "$BUILT" "$dir/RIBBONET.EXE"
  echo "$dir"
}

# start NAME DIR [PROGRAM]: runs PROGRAM (the copy in DIR by default) with DIR as the current
# directory and its ports pointed at files there. CONFIG, when set, is the user's
# configuration folder; else the user has none that can be written.
start() {
  local name=$1 dir=$2
  E2E_EXE=${3:-$dir/RIBBONET.EXE} E2E_CWD=$dir e2e_start "$name" 80 25 \
    RIBBONET_LPT1="$dir/lpt1.prn" RIBBONET_COM2="$dir/com2.prn" \
    ${CONFIG:+"XDG_CONFIG_HOME=$CONFIG"}
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" || e2e_fail "$name: no typing screen"
}

# Accepts the printer dialog with the letter-quality printer on COM2.
choose_com2_l() {
  local name=$1
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || e2e_fail "$name: no printer dialog"
  e2e_keys "$name" L C O M 2 Enter
}

leave() {
  local name=$1
  e2e_leave "$name" || true
  e2e_check "$name: terminal as it was" e2e_terminal_sane "$name"
}

printed() { grep -qF -- "$2" "$1" 2>/dev/null; }

printed_reaches() {
  e2e_wait_until -t 5 printed "$1" "$2" && return 0
  echo "e2e: '$2' never reached $1" >&2
  return 1
}

no_leftovers() {
  local dir=$1 extra
  extra=$(find "$dir" -mindepth 1 ! -name RIBBONET.EXE ! -name '*.prn')
  [ -z "$extra" ] || { echo "e2e: left behind: $extra" >&2; return 1; }
}

refused_save() {
  local name=$1 dir=$2
  choose_com2_l "$name"
  e2e_wait_for "$name" "Couldn't make changes to file RIBBONET.EXE.  Press any key to continue:" ||
    e2e_fail "$name: no message"
  e2e_keys "$name" x
  e2e_wait_gone "$name" "Couldn't make changes" || e2e_fail "$name: message stayed"
  # The choice holds for this run.
  e2e_type "$name" "held"
  e2e_keys "$name" Enter
  e2e_check "$name: printing goes to COM2" printed_reaches "$dir/com2.prn" "held"
  leave "$name"
}

# The dialog accepted and gone without the message.
accepted_save() {
  local name=$1
  choose_com2_l "$name"
  e2e_wait_gone "$name" "PRINT TO:" || e2e_fail "$name: dialog stayed"
  if e2e_on_screen "$name" "Couldn't"; then e2e_fail "$name: the save was refused"; fi
}

# The file holds the built program with exactly the two settings bytes changed to '4' 'L'.
saved_as_com2_l() {
  local file=$1
  [ "$(e2e_changed_bytes "$BUILT" "$file" | awk '{print $2 "-" $3}' | tr '\n' ' ')" = "60-64 104-114 " ]
}
