#!/usr/bin/env bash
# The printer settings kept in the program's own file, on real files: a running copy saves
# COM2 and L into itself and starts with them next time, also when started from another
# folder or through a symbolic link; where the user has no settings file of their own that can
# be written, a read-only copy, a read-only directory, a file deleted or replaced by another
# program while the program runs, and a file of that name in the current folder are left
# untouched.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
BUILT=$E2E_EXE
source "$(dirname "$0")/settings_lib.sh"

# 1. A running copy saves into itself; exactly the two settings bytes change.
dir=$(fresh_copy)
mode_before=$(stat -c %a "$dir/RIBBONET.EXE")
start first "$dir"
choose_com2_l first
e2e_wait_gone first "PRINT TO:" || e2e_fail "first: dialog stayed"
if e2e_on_screen first "Couldn't"; then e2e_fail "first: the save was refused"; fi
leave first
changes=$(e2e_changed_bytes "$BUILT" "$dir/RIBBONET.EXE")
[ "$(stat -c %s "$BUILT")" = "$(stat -c %s "$dir/RIBBONET.EXE")" ] || e2e_fail "length changed"
[ "$(echo "$changes" | wc -l)" = 2 ] || e2e_fail "changed bytes: $changes"
# cmp -l: 1-based position, old byte and new byte in octal. '0' 'D' became '4' 'L'.
read -r at old new <<<"$(echo "$changes" | sed -n 1p)"
[ "$old $new" = "60 64" ] || e2e_fail "port byte: $old -> $new"
read -r at2 old new <<<"$(echo "$changes" | sed -n 2p)"
[ "$old $new" = "104 114" ] || e2e_fail "printer byte: $old -> $new"
[ "$at2" = $((at + 1)) ] || e2e_fail "the two bytes are not side by side: $at, $at2"
marker=$(dd if="$dir/RIBBONET.EXE" bs=1 skip=$((at - 3)) count=2 2>/dev/null) || marker=
[ "$marker" = RB ] || e2e_fail "no marker before the settings bytes: '$marker'"
[ "$(stat -c %a "$dir/RIBBONET.EXE")" = "$mode_before" ] || e2e_fail "permissions changed"
e2e_check "first: nothing left beside the file" no_leftovers "$dir"

# 2. The next start begins with COM2 and L.
start second "$dir"
e2e_printer_shown second COM2 L
e2e_type second "to com2"
e2e_keys second Enter
e2e_check "second: a printed line reaches COM2" printed_reaches "$dir/com2.prn" "to com2"
leave second

# 3. A read-only copy: the message, the file unchanged, the choice in force until exit.
dir=$(fresh_copy)
chmod a-w "$dir/RIBBONET.EXE"
start readonly "$dir"
refused_save readonly "$dir"
cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "read-only file changed"
[ "$(stat -c %a "$dir/RIBBONET.EXE")" = 555 ] || e2e_fail "read-only file made writable"
e2e_check "readonly: nothing left beside the file" no_leftovers "$dir"

# 4. The program's file is the one it runs from: a file of that name in the current folder,
# here some other program, is left alone, and the choices go into the copy that ran.
dir=$(fresh_copy)
cwd=$(mktemp -d "$E2E_DIR/cwd.XXXXXX")
cp /bin/true "$cwd/RIBBONET.EXE"
start elsewhere "$cwd" "$dir/RIBBONET.EXE"
choose_com2_l elsewhere
e2e_wait_gone elsewhere "PRINT TO:" || e2e_fail "elsewhere: dialog stayed"
if e2e_on_screen elsewhere "Couldn't"; then e2e_fail "elsewhere: the save was refused"; fi
leave elsewhere
cmp -s /bin/true "$cwd/RIBBONET.EXE" || e2e_fail "the file in the current folder was changed"
[ "$(e2e_changed_bytes "$BUILT" "$dir/RIBBONET.EXE" | wc -l)" = 2 ] || e2e_fail "elsewhere: the copy not saved"
e2e_check "elsewhere: nothing left beside the file" no_leftovers "$dir"

# 4a. Started through a symbolic link: the file it leads to is changed, the link stays a link.
dir=$(fresh_copy)
links=$(mktemp -d "$E2E_DIR/links.XXXXXX")
ln -s "$dir/RIBBONET.EXE" "$links/ribbonette"
start linked "$links" "$links/ribbonette"
choose_com2_l linked
e2e_wait_gone linked "PRINT TO:" || e2e_fail "linked: dialog stayed"
if e2e_on_screen linked "Couldn't"; then e2e_fail "linked: the save was refused"; fi
leave linked
[ -L "$links/ribbonette" ] || e2e_fail "linked: the link is no longer a link"
[ "$(readlink "$links/ribbonette")" = "$dir/RIBBONET.EXE" ] || e2e_fail "linked: the link moved"
[ "$(e2e_changed_bytes "$BUILT" "$dir/RIBBONET.EXE" | wc -l)" = 2 ] || e2e_fail "linked: the target not saved"
e2e_check "linked: nothing left beside the file" no_leftovers "$dir"

# 4b. The program's file deleted, or replaced by another program, while it runs, and the user
# has no settings file that can be written: message 5, and nothing is made or changed.
dir=$(fresh_copy)
start deleted "$dir"
rm "$dir/RIBBONET.EXE"
refused_save deleted "$dir"
[ ! -e "$dir/RIBBONET.EXE" ] || e2e_fail "deleted: a file was made at the old name"
e2e_check "deleted: nothing left" no_leftovers "$dir"

dir=$(fresh_copy)
start replaced "$dir"
cp /bin/true "$dir/new-build"
mv "$dir/new-build" "$dir/RIBBONET.EXE"
refused_save replaced "$dir"
cmp -s /bin/true "$dir/RIBBONET.EXE" || e2e_fail "replaced: the new file was changed"
e2e_check "replaced: nothing left beside the file" no_leftovers "$dir"

# 4c. Replaced by a copy of this same build: the path the program was started from holds its
# own bytes, so the save goes there.
dir=$(fresh_copy)
start same_build "$dir"
cp "$BUILT" "$dir/new-build"
mv "$dir/new-build" "$dir/RIBBONET.EXE"
accepted_save same_build
leave same_build
saved_as_com2_l "$dir/RIBBONET.EXE" || e2e_fail "same_build: not saved into the new copy"

# 5. A directory that takes no new file: the running copy cannot be replaced. Root may write
# anywhere, so the program then runs as an ordinary user.
if [ "$(id -u)" != 0 ] || command -v setpriv >/dev/null; then
  dir=$(fresh_copy)
  chmod 755 "$E2E_DIR"
  runner=$dir/RIBBONET.EXE
  if [ "$(id -u)" = 0 ]; then
    nobody=$(id -u nobody 2>/dev/null || echo 65534)
    chown "$nobody" "$dir/RIBBONET.EXE"
    touch "$dir/com2.prn" "$dir/lpt1.prn"
    chown "$nobody" "$dir/com2.prn" "$dir/lpt1.prn"
    runner=$E2E_DIR/as-nobody.sh
    printf '#!/bin/sh\nexec setpriv --reuid=%s --regid=%s --clear-groups ./RIBBONET.EXE\n' \
      "$nobody" "$nobody" >"$runner"
    chmod 755 "$runner"
  fi
  chmod 555 "$dir"
  start rodir "$dir" "$runner"
  refused_save rodir "$dir"
  cmp -s "$BUILT" "$dir/RIBBONET.EXE" || e2e_fail "file in the read-only directory changed"
  e2e_check "rodir: nothing left beside the file" no_leftovers "$dir"
  chmod 755 "$dir"
fi

e2e_finish
