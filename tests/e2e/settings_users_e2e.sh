#!/usr/bin/env bash
# The printer choices kept for every user: three saves in one run, each kept in the program's
# file (also through a symbolic link); a program file the user may not write, whose choices go
# to the user's own settings file and come back at the next start while another user still
# sees the program's own; a damaged settings file passed over and said at the end; and copies
# started set-user-ID or set-group-ID, which refuse to run and touch nothing.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
BUILT=$E2E_EXE
source "$(dirname "$0")/settings_lib.sh"

# The settings file's text for a port digit and a printer letter.
settings_text() { printf 'ribbonette settings 1\nport_code=%s\nprinter_type=%s\n' "$1" "$2"; }

# The two bytes after the marker in FILE.
block_of() {
  local at
  at=$(grep -obaF "RB0D" "$BUILT" | head -1 | cut -d: -f1)
  dd if="$1" bs=1 skip=$((at + 2)) count=2 2>/dev/null
}

# Only the block's two bytes may differ from the built program.
only_block_changed() {
  local file=$1 at lines
  at=$(grep -obaF "RB0D" "$BUILT" | head -1 | cut -d: -f1)
  [ "$(stat -c %s "$file")" = "$(stat -c %s "$BUILT")" ] || return 1
  lines=$(e2e_changed_bytes "$BUILT" "$file" | awk -v a=$((at + 3)) -v b=$((at + 4)) \
    '$1 != a && $1 != b' | wc -l)
  [ "$lines" = 0 ]
}

# save NAME KIND PORT: F7, the kind, the port, ENTER, and no message.
save() {
  local name=$1
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || { e2e_fail "$name: no printer dialog"; return; }
  e2e_keys "$name" "$2"
  e2e_type "$name" "$3"
  e2e_keys "$name" Enter
  e2e_wait_gone "$name" "PRINT TO:" || e2e_fail "$name: dialog stayed"
  if e2e_on_screen "$name" "Couldn't"; then e2e_fail "$name: the save was refused"; fi
}

# three_saves NAME DIR [PROGRAM]: three accepts in one run, each in the file at once.
three_saves() {
  local name=$1 dir=$2 program=${3:-}
  start "$name" "$dir" $program
  save "$name" l COM2
  e2e_check "$name: first save" [ "$(block_of "$dir/RIBBONET.EXE")" = 4L ]
  save "$name" d LPT2
  e2e_check "$name: second save" [ "$(block_of "$dir/RIBBONET.EXE")" = 1D ]
  save "$name" l PRN
  e2e_check "$name: third save" [ "$(block_of "$dir/RIBBONET.EXE")" = 5L ]
  leave "$name"
  e2e_check "$name: only the block changed" only_block_changed "$dir/RIBBONET.EXE"
  e2e_check "$name: nothing left beside the file" no_leftovers "$dir"
  start "$name-next" "$dir" $program
  e2e_printer_shown "$name-next" "PRN" L
  leave "$name-next"
}

saves_in_one_run() {
  three_saves running "$(fresh_copy)"
}

saves_through_a_link() {
  local dir links
  dir=$(fresh_copy)
  links=$(mktemp -d "$E2E_DIR/links.XXXXXX")
  ln -s "$dir/RIBBONET.EXE" "$links/ribbonette"
  three_saves linked "$dir" "$links/ribbonette"
  e2e_check "linked: still a link" [ "$(readlink "$links/ribbonette")" = "$dir/RIBBONET.EXE" ]
}

# A read-only copy, with a configuration folder: the choice in the user's file, the copy as it
# was; the next start comes back with it.
read_only_copy() {
  local dir
  dir=$(fresh_copy)
  chmod a-w "$dir/RIBBONET.EXE"
  CONFIG=$E2E_DIR/readonly-config
  start readonly "$dir"
  save readonly l COM2
  leave readonly
  e2e_check "readonly: the copy untouched" cmp -s "$BUILT" "$dir/RIBBONET.EXE"
  e2e_check "readonly: the user's file" [ "$(cat "$CONFIG/ribbonette/settings")" = "$(settings_text 4 L)" ]
  e2e_check "readonly: the folder is the user's alone" [ "$(stat -c %a "$CONFIG/ribbonette")" = 700 ]
  start readonly-next "$dir"
  e2e_printer_shown readonly-next "COM2" L
  e2e_type readonly-next "kept"
  e2e_keys readonly-next Enter
  e2e_check "readonly-next: prints to COM2" printed_reaches "$dir/com2.prn" "kept"
  leave readonly-next
}

# A damaged file is not used: the program's block is, the file is left, and the end says so.
damaged_file() {
  local dir err
  dir=$(fresh_copy)
  CONFIG=$E2E_DIR/damaged-config
  mkdir -p "$CONFIG/ribbonette"
  printf 'port_code=4\n' >"$CONFIG/ribbonette/settings"
  start damaged "$dir" "$E2E_DIR/with-stderr.sh"
  e2e_printer_shown damaged "LPT1" D
  leave damaged
  e2e_check "damaged: the file left as it was" [ "$(cat "$CONFIG/ribbonette/settings")" = "port_code=4" ]
  err=$(cat "$dir/stderr")
  e2e_check "damaged: said at the end" grep -qF \
    "$CONFIG/ribbonette/settings is damaged and was not used" "$dir/stderr"
  [ -n "$err" ] || e2e_fail "damaged: nothing on stderr"
}

# as_user NAME UID HOME: a wrapper running the copy in the current folder as UID with HOME as
# its home and no XDG_CONFIG_HOME, so the settings file is found from the home folder.
as_user() {
  local wrapper=$E2E_DIR/as-$1.sh
  printf '#!/bin/sh\nexec setpriv --reuid=%s --regid=%s --clear-groups env -u XDG_CONFIG_HOME HOME=%s ./RIBBONET.EXE\n' \
    "$2" "$2" "$3" >"$wrapper"
  chmod 755 "$wrapper"
  echo "$wrapper"
}

# A root-owned program file: an ordinary user's choice goes to their own file and comes back;
# the program file is unchanged; another user still starts with the program's own choice.
another_users_program() {
  local dir home other
  dir=$(fresh_copy)
  chmod 755 "$E2E_DIR" "$dir"
  home=$E2E_DIR/home-nobody
  other=$E2E_DIR/home-other
  mkdir -p "$home" "$other"
  chown 65534 "$home"
  chown 4242 "$other"
  touch "$dir/com2.prn" "$dir/lpt1.prn"
  chmod 666 "$dir/com2.prn" "$dir/lpt1.prn"
  start nobody "$dir" "$(as_user nobody 65534 "$home")"
  save nobody l COM2
  leave nobody
  e2e_check "nobody: the program file unchanged" cmp -s "$BUILT" "$dir/RIBBONET.EXE"
  e2e_check "nobody: the user's file" [ "$(cat "$home/.config/ribbonette/settings")" = "$(settings_text 4 L)" ]
  e2e_check "nobody: the file is the user's" [ "$(stat -c '%u %a' "$home/.config/ribbonette/settings")" = "65534 600" ]
  e2e_check "nobody: folders for the user alone" \
    [ "$(stat -c %a "$home/.config" "$home/.config/ribbonette" | tr '\n' ' ')" = "700 700 " ]
  start nobody-next "$dir" "$(as_user nobody 65534 "$home")"
  e2e_printer_shown nobody-next "COM2" L
  leave nobody-next
  start other "$dir" "$(as_user other 4242 "$other")"
  e2e_printer_shown other "LPT1" D
  leave other
  e2e_check "other: no file made without a save" [ ! -e "$other/.config" ]
}

# A copy set-user-ID or set-group-ID root (or with a file capability), started by nobody:
# refused with exit code 2 and a message, the terminal as it was, and the keys typed after it
# never acted on: the port file named by the caller is not made, no settings are written.
set_id_refused() {
  local kind name dir wrapper code
  local kinds=(4755 2755)
  if command -v setcap >/dev/null; then kinds+=(capability); fi
  for kind in "${kinds[@]}"; do
    name=setid-$kind
    dir=$(fresh_copy)
    chmod 755 "$E2E_DIR" "$dir"
    mkdir -m 700 "$dir/root-only"
    mkdir -m 777 "$dir/home"
    if [ "$kind" = capability ]; then
      setcap cap_dac_override+ep "$dir/RIBBONET.EXE"
    else
      chmod "$kind" "$dir/RIBBONET.EXE"
    fi
    cp -p "$dir/RIBBONET.EXE" "$E2E_DIR/$name.before"
    wrapper=$E2E_DIR/$name.sh
    printf '#!/bin/sh\nsetpriv --reuid=65534 --regid=65534 --clear-groups env -u XDG_CONFIG_HOME HOME=%s RIBBONET_LPT1=%s ./RIBBONET.EXE 2>%s\n' \
      "$dir/home" "$dir/root-only/typed.prn" "$E2E_DIR/$name.err" >"$wrapper"
    chmod 755 "$wrapper"
    E2E_EXE=$wrapper E2E_CWD=$dir e2e_start "$name" 80 25
    # What a program that ran would print and save.
    e2e_type "$name" "typed"
    e2e_keys "$name" Enter F7 Enter Enter F9 y
    code=$(e2e_wait_exit "$name") || { e2e_fail "$name: did not end"; continue; }
    e2e_check "$name: exit code 2, not $code" [ "$code" = 2 ]
    e2e_check "$name: says why" grep -qF "refusing to run set-user-ID or set-group-ID" "$E2E_DIR/$name.err"
    e2e_check "$name: names the groups" grep -qF "lp for parallel and USB printers, dialout for serial lines" "$E2E_DIR/$name.err"
    e2e_check "$name: terminal as it was" e2e_terminal_sane "$name"
    e2e_check "$name: the port file not made" [ ! -e "$dir/root-only/typed.prn" ]
    e2e_check "$name: no settings made" [ -z "$(ls -A "$dir/home")" ]
    e2e_check "$name: the program file unchanged" cmp -s "$BUILT" "$dir/RIBBONET.EXE"
    e2e_check "$name: mode kept" [ "$(stat -c %a "$dir/RIBBONET.EXE")" = "$(stat -c %a "$E2E_DIR/$name.before")" ]
  done
}

# The damaged case needs the program's stderr, which the tmux pane does not keep.
printf '#!/bin/sh\nexec ./RIBBONET.EXE 2>stderr\n' >"$E2E_DIR/with-stderr.sh"
chmod 755 "$E2E_DIR/with-stderr.sh"

cases=(saves_in_one_run saves_through_a_link read_only_copy damaged_file)
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  cases+=(another_users_program set_id_refused)
else
  echo "other users and set-id copies: skipped, they need root and setpriv"
fi
e2e_run_cases "${cases[@]}"
e2e_finish
