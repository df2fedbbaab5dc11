#!/usr/bin/env bash
# The program as a user installs it: `cmake --install` into a prefix of its own, the manual
# pages, both command lines, the installed typewriter started from another folder (its
# printed manual found, the printer choices kept in the installed file, also through a
# symbolic link, and a read-only copy's choices kept in the user's own file), then the Debian
# package: its files, its dependencies, lintian, the program run from the unpacked tree, and
# the package as packaged builds make it, whose program file is never changed.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
e2e_init "$1"
BUILD=${RIBBONET_BUILD_DIR:-$(dirname "$E2E_EXE")}
VERSION=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$BUILD/CMakeCache.txt")
PRINT_FILE=$BUILD/RIBBONET.PRN

PREFIX=$E2E_DIR/prefix
ELSEWHERE=$E2E_DIR/elsewhere
mkdir -p "$ELSEWHERE"
cmake --install "$BUILD" --prefix "$PREFIX" >"$E2E_DIR/install.log" 2>&1 ||
  { cat "$E2E_DIR/install.log" >&2; echo "e2e: cmake --install failed" >&2; exit 1; }

# The files a tree holds, relative to its root, as "path" or "path -> link target".
INSTALLED_FILES="bin/RIBBONET.EXE
bin/ribbonet-paper
bin/ribbonette -> RIBBONET.EXE
lib/ribbonette/modules/libribbonet-queue.so
share/doc/ribbonette/README.md
share/doc/ribbonette/changelog.gz
share/doc/ribbonette/copyright
share/man/man1/RIBBONET.EXE.1.gz -> ribbonette.1.gz
share/man/man1/ribbonet-paper.1.gz
share/man/man1/ribbonette.1.gz
share/ribbonette/RIBBONET.PRN"

tree_files() {
  (cd "$1" && find . ! -type d \( -type l -printf '%P -> %l\n' -o -printf '%P\n' \) | sort)
}

# The paper a whole printed manual makes: its bytes up to the end of text, then CR LF.
EXPECTED_PAPER=$E2E_DIR/expected.prn
head -c "$(($(wc -c <"$PRINT_FILE") - 1))" "$PRINT_FILE" >"$EXPECTED_PAPER"
printf '\r\n' >>"$EXPECTED_PAPER"

line_feeds() { [ -e "$1" ] && tr -cd '\n' <"$1" | wc -c || echo 0; }
line_feeds_reach() { [ "$(line_feeds "$1")" -ge "$2" ]; }

# start NAME PROGRAM CWD: the program in tmux with LPT1 and COM2 printing to files named
# after the session.
# CONFIG, when set, is the user's configuration folder.
start() {
  E2E_EXE=$2 E2E_CWD=$3 e2e_start "$1" 80 25 RIBBONET_LPT1="$E2E_DIR/$1.lpt1" \
    RIBBONET_COM2="$E2E_DIR/$1.com2" ${CONFIG:+"XDG_CONFIG_HOME=$CONFIG"}
  e2e_wait_for "$1" "THE RIBBONETTE TYPING SCREEN" || { e2e_fail "$1: no typing screen"; return 1; }
}

# F2 F3: the whole manual to LPT1, ENTER at every sheet.
print_manual() {
  local name=$1 paper=$E2E_DIR/$1.lpt1 sheet
  e2e_keys "$name" F2
  e2e_wait_for "$name" "Table Of Contents" || { e2e_fail "$name: no manual"; return; }
  e2e_keys "$name" F3
  for sheet in 1 2 3 4 5 6 7; do
    e2e_wait_until line_feeds_reach "$paper" $((sheet * 66)) || true
    e2e_wait_for "$name" "Press ENTER to continue printing next page" ||
      { e2e_fail "$name: no pause after sheet $sheet"; return; }
    e2e_keys "$name" Enter
  done
  e2e_wait_for "$name" "Table Of Contents" || e2e_fail "$name: not back in the manual"
  cmp -s "$EXPECTED_PAPER" "$paper" ||
    e2e_fail "$name: the paper is not the manual ($(wc -c <"$paper" 2>/dev/null) bytes)"
  e2e_keys "$name" Escape
  e2e_wait_for "$name" "THE RIBBONETTE TYPING SCREEN" || e2e_fail "$name: not back to typing"
}

choose_printer() {
  local name=$1 kind=$2 port=$3
  e2e_keys "$name" F7
  e2e_wait_for "$name" "PRINT TO:" || { e2e_fail "$name: no printer dialog"; return; }
  e2e_keys "$name" "$kind"
  e2e_type "$name" "$port"
  e2e_keys "$name" Enter
}

# The bytes where two files differ, as cmp -l gives them (position, old and new in octal).
changed_bytes() { e2e_changed_bytes "$1" "$2" | awk '{print $2, $3}' | tr '\n' ' '; }

installed_tree() {
  local found
  found=$(tree_files "$PREFIX")
  [ "$found" = "$INSTALLED_FILES" ] || e2e_fail "installed files:
$found"
  cmp -s "$PRINT_FILE" "$PREFIX/share/ribbonette/RIBBONET.PRN" || e2e_fail "RIBBONET.PRN differs"
  cmp -s "$E2E_EXE" "$PREFIX/bin/RIBBONET.EXE" || e2e_fail "RIBBONET.EXE is not the built one"
  local page warnings
  for page in ribbonette ribbonet-paper; do
    warnings=$(zcat "$PREFIX/share/man/man1/$page.1.gz" | groff -man -ww -z 2>&1) ||
      e2e_fail "$page.1: groff failed"
    [ -z "$warnings" ] || e2e_fail "$page.1 warns: $warnings"
  done
  # The installed pages as a reader sees them.
  local word text
  text=$(zcat "$PREFIX/share/man/man1/ribbonette.1.gz" | groff -man -Tascii -P-cbou 2>/dev/null | col -b)
  for word in socket:// cups: ipp:// ipps:// '?raw' --ports /etc/ribbonette/ports; do
    grep -qF -- "$word" <<<"$text" || e2e_fail "ribbonette.1 does not name $word"
  done
  text=$(zcat "$PREFIX/share/man/man1/ribbonet-paper.1.gz" | groff -man -Tascii -P-cbou 2>/dev/null | col -b)
  grep -qF -- --pdf <<<"$text" || e2e_fail "ribbonet-paper.1 does not name --pdf"
  # The installed page names the folders of the prefix it was installed to (read in its source,
  # where a long path is not broken across lines).
  local named source
  source=$(zcat "$PREFIX/share/man/man1/ribbonette.1.gz" | sed 's/\\-/-/g')
  for named in "$PREFIX/lib/ribbonette/modules/libribbonet-queue.so" "$PREFIX/share/ribbonette"; do
    grep -qxE "\.IR? $named( \.)?" <<<"$source" ||
      e2e_fail "ribbonette.1 does not name $named: $(grep -F 'ribbonette/' <<<"$source" || true)"
  done
  if [ "$PREFIX" != /usr/local ] && grep -qF /usr/local <<<"$source"; then
    e2e_fail "ribbonette.1 names /usr/local: $(grep -F /usr/local <<<"$source")"
  fi
}

# run_cli NAME EXPECTED_CODE COMMAND...: the output in $E2E_DIR/NAME.out and .err.
run_cli() {
  local name=$1 want=$2 code=0
  shift 2
  "$@" >"$E2E_DIR/$name.out" 2>"$E2E_DIR/$name.err" </dev/null || code=$?
  [ "$code" = "$want" ] || e2e_fail "$name: exit code $code, want $want"
}

command_lines() {
  local bin=$PREFIX/bin
  run_cli version 0 "$bin/ribbonette" --version
  e2e_check "ribbonette --version" [ "$(cat "$E2E_DIR/version.out")" = "ribbonette $VERSION" ]
  run_cli version_exe 0 "$bin/RIBBONET.EXE" --version
  e2e_check "RIBBONET.EXE --version" [ "$(cat "$E2E_DIR/version_exe.out")" = "RIBBONET.EXE $VERSION" ]
  for option in -h --help; do
    run_cli help 0 "$bin/ribbonette" "$option"
    e2e_check "$option: usage" grep -qF "Usage: ribbonette [-h | --help | --version | --ports | --alignment [PORT]]" \
      "$E2E_DIR/help.out"
    e2e_check "$option: where the print file is looked for" grep -qF \
      "in ../share/ribbonette from its folder" "$E2E_DIR/help.out"
  done
  run_cli two 2 "$bin/ribbonette" --help --version
  e2e_check "two options: said plainly" grep -qF \
    "ribbonette: one option at a time, please; 2 were given (try --help)" "$E2E_DIR/two.err"
  e2e_check "two options: no usage on stdout" [ ! -s "$E2E_DIR/two.out" ]
  run_cli no_port 2 "$bin/ribbonette" --alignment LPT4
  e2e_check "--alignment: an unknown port named" grep -qF "no port 'LPT4'" "$E2E_DIR/no_port.err"
  run_cli unknown 2 "$bin/ribbonette" --print
  e2e_check "unknown option named: $(cat "$E2E_DIR/unknown.err")" [ "$(cat "$E2E_DIR/unknown.err")" = \
    "ribbonette: unknown option '--print' (try --help)" ]

  local paper=$bin/ribbonet-paper
  run_cli paper_version 0 "$paper" --version
  e2e_check "ribbonet-paper --version" [ "$(cat "$E2E_DIR/paper_version.out")" = "ribbonet-paper $VERSION" ]
  run_cli paper_help 0 "$paper" -h
  e2e_check "ribbonet-paper -h" grep -qF "Usage: ribbonet-paper" "$E2E_DIR/paper_help.out"
  run_cli paper_unknown 2 "$paper" --print
  e2e_check "ribbonet-paper: unknown option worded as the typewriter's: $(cat "$E2E_DIR/paper_unknown.err")" \
    [ "$(cat "$E2E_DIR/paper_unknown.err")" = "ribbonet-paper: unknown option '--print' (try --help)" ]
  printf 'from stdin\r\n' >"$E2E_DIR/stream.prn"
  run_cli paper_file 0 "$paper" "$E2E_DIR/stream.prn"
  local status=0
  "$paper" - <"$E2E_DIR/stream.prn" >"$E2E_DIR/paper_stdin.out" 2>"$E2E_DIR/paper_stdin.err" || status=$?
  e2e_check "ribbonet-paper - exits 0" [ "$status" = 0 ]
  e2e_check "ribbonet-paper - reads standard input" cmp -s "$E2E_DIR/paper_file.out" "$E2E_DIR/paper_stdin.out"
  e2e_check "ribbonet-paper - shows the sheet" grep -qF "from stdin" "$E2E_DIR/paper_stdin.out"
  out=$("$paper" - </dev/null) || true
  e2e_check "an empty standard input is named" [ "$out" = "no sheet: standard input is empty" ]
  run_cli paper_both 2 "$paper" --svg "$E2E_DIR/svg" --follow "$E2E_DIR/stream.prn"
  e2e_check "--svg with --follow said plainly" grep -qF "one of --svg, --pdf and --follow at a time" "$E2E_DIR/paper_both.err"
  run_cli paper_follow_stdin 2 "$paper" --follow -
  e2e_check "--follow - refused" grep -qF "not standard input" "$E2E_DIR/paper_follow_stdin.err"
}

# The installed command, started from a folder that holds nothing of the program's.
manual_from_anywhere() {
  start anywhere "$PREFIX/bin/ribbonette" "$ELSEWHERE" || return
  print_manual anywhere
  e2e_leave anywhere || true
}

# The choices kept in the installed program file: saved through its own name, then shown and
# saved again through a symbolic link to it from another folder, which stays a link.
settings_kept() {
  local tree=$E2E_DIR/keep link=$E2E_DIR/links/typewriter cwd
  cp -a "$PREFIX" "$tree"
  mkdir -p "$(dirname "$link")"
  ln -s "$tree/bin/RIBBONET.EXE" "$link"
  cwd=$ELSEWHERE
  start keep1 "$tree/bin/RIBBONET.EXE" "$cwd" || return
  choose_printer keep1 L COM2
  e2e_wait_gone keep1 "PRINT TO:" || e2e_fail "keep1: the dialog stayed"
  if e2e_on_screen keep1 "Couldn't"; then e2e_fail "keep1: the save was refused"; fi
  e2e_leave keep1 || true
  # '0' 'D' became '4' 'L'.
  e2e_check "keep1: two bytes changed" [ "$(changed_bytes "$E2E_EXE" "$tree/bin/RIBBONET.EXE")" = "60 64 104 114 " ]

  start keep2 "$link" "$cwd" || return
  e2e_printer_shown keep2 COM2 L
  choose_printer keep2 D PRN
  e2e_wait_gone keep2 "PRINT TO:" || e2e_fail "keep2: the dialog stayed after PRN"
  e2e_leave keep2 || true
  e2e_check "keep2: the link is still a link" [ "$(readlink "$link")" = "$tree/bin/RIBBONET.EXE" ]
  e2e_check "keep2: the installed command is still a link" [ "$(readlink "$tree/bin/ribbonette")" = RIBBONET.EXE ]
  # PRN is '5'; the kind is back at 'D'.
  e2e_check "keep2: saved through the link" [ "$(changed_bytes "$E2E_EXE" "$tree/bin/RIBBONET.EXE")" = "60 65 " ]
}

SETTINGS_4L=$(printf 'ribbonette settings 1\nport_code=4\nprinter_type=L\n')

# A read-only installed program file: the choice kept in the user's own settings file, shown
# again at the next start, the program file untouched.
read_only_install() {
  local tree=$E2E_DIR/readonly cwd config=$E2E_DIR/readonly-config
  cp -a "$PREFIX" "$tree"
  chmod a-w "$tree/bin/RIBBONET.EXE"
  cwd=$ELSEWHERE
  CONFIG=$config start readonly "$tree/bin/ribbonette" "$cwd" || return
  choose_printer readonly L COM2
  e2e_wait_gone readonly "PRINT TO:" || e2e_fail "readonly: the dialog stayed"
  if e2e_on_screen readonly "Couldn't"; then e2e_fail "readonly: the save was refused"; fi
  e2e_leave readonly || true
  e2e_check "readonly: the file is untouched" cmp -s "$E2E_EXE" "$tree/bin/RIBBONET.EXE"
  e2e_check "readonly: still read-only" [ "$(stat -c %a "$tree/bin/RIBBONET.EXE")" = 555 ]
  e2e_check "readonly: the user's file" [ "$(cat "$config/ribbonette/settings")" = "$SETTINGS_4L" ]
  CONFIG=$config start readonly_next "$tree/bin/ribbonette" "$cwd" || return
  e2e_printer_shown readonly_next COM2 L
  e2e_leave readonly_next || true
}

# The Debian package, made from this build into a folder of the test's own.
package() {
  if grep -q '^RIBBONET_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    echo "package: made and checked from the unsanitized build"
    return
  fi
  local out=$E2E_DIR/package deb root found
  cpack -G DEB --config "$BUILD/CPackConfig.cmake" -B "$out" >"$E2E_DIR/cpack.log" 2>&1 ||
    { cat "$E2E_DIR/cpack.log" >&2; e2e_fail "cpack failed"; return; }
  deb=$(ls "$out"/ribbonette_"$VERSION"_*.deb 2>/dev/null) || true
  [ -f "$deb" ] || { e2e_fail "no ribbonette_${VERSION}_ARCH.deb in $out"; return; }
  e2e_check "package name and architecture" [ "$(basename "$deb")" = "ribbonette_${VERSION}_$(dpkg --print-architecture).deb" ]
  found=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {sub(/^\.\/usr\//, "", $6); print $6 ($7 == "->" ? " -> " $8 : "")}' | sort)
  [ "$found" = "$INSTALLED_FILES" ] || e2e_fail "package files:
$found"
  local field
  for field in Maintainer Description; do
    [ -n "$(dpkg-deb -f "$deb" "$field")" ] || e2e_fail "package: no $field"
  done
  dpkg-deb -f "$deb" Depends | grep -q 'libncursesw6' ||
    e2e_fail "package: dependencies not worked out: $(dpkg-deb -f "$deb" Depends)"
  dpkg-deb -f "$deb" Depends | grep -qw 'fonts-dejavu-core' ||
    e2e_fail "package: the sheets' font is not a dependency: $(dpkg-deb -f "$deb" Depends)"
  if command -v lintian >/dev/null; then
    lintian --fail-on error "$deb" >"$E2E_DIR/lintian.log" 2>&1 ||
      { cat "$E2E_DIR/lintian.log" >&2; e2e_fail "lintian reports errors"; }
  else
    e2e_fail "lintian is needed"
  fi
  root=$E2E_DIR/unpacked
  dpkg-deb -x "$deb" "$root"
  start unpacked "$root/usr/bin/ribbonette" "$ELSEWHERE" || return
  print_manual unpacked
  e2e_leave unpacked || true
}

# The package as the Debian build makes it, with RIBBONET_PACKAGED on, from a build of its own:
# in the unpacked tree root's choice and another user's both go to their own settings files,
# the program file never changes, and the tree still matches the package's checksums, as
# `dpkg --verify` checks an installed package. Installed for real only where the test may.
packaged() {
  if grep -q '^RIBBONET_SANITIZE:BOOL=ON' "$BUILD/CMakeCache.txt"; then
    echo "packaged: made and checked from the unsanitized build"
    return
  fi
  local source build=$E2E_DIR/packaged-build out=$E2E_DIR/packaged deb root program
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$BUILD/CMakeCache.txt")
  { cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DRIBBONET_LTO=OFF \
      -DBUILD_TESTING=OFF -DCMAKE_INSTALL_PREFIX=/usr -DRIBBONET_PACKAGED=ON &&
      cmake --build "$build" -j4 &&
      cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out"; } >"$E2E_DIR/packaged.log" 2>&1 ||
    { cat "$E2E_DIR/packaged.log" >&2; e2e_fail "packaged: the build or cpack failed"; return; }
  deb=$(ls "$out"/ribbonette_"$VERSION"_*.deb 2>/dev/null) || true
  [ -f "$deb" ] || { e2e_fail "packaged: no package in $out"; return; }
  root=$E2E_DIR/packaged-root
  dpkg-deb -x "$deb" "$root"
  dpkg-deb -e "$deb" "$root/DEBIAN"
  program=$root/usr/bin/ribbonette
  CONFIG=$E2E_DIR/packaged-config start pkg "$program" "$ELSEWHERE" || return
  choose_printer pkg L COM2
  e2e_wait_gone pkg "PRINT TO:" || e2e_fail "pkg: the dialog stayed"
  if e2e_on_screen pkg "Couldn't"; then e2e_fail "pkg: the save was refused"; fi
  e2e_leave pkg || true
  e2e_check "pkg: the user's file" [ "$(cat "$E2E_DIR/packaged-config/ribbonette/settings")" = "$SETTINGS_4L" ]
  CONFIG=$E2E_DIR/packaged-config start pkg_next "$program" "$ELSEWHERE" || return
  e2e_printer_shown pkg_next COM2 L
  e2e_leave pkg_next || true
  # Someone with no file of their own starts with the program's own choice.
  CONFIG=$E2E_DIR/packaged-other start pkg_other "$program" "$ELSEWHERE" || return
  e2e_printer_shown pkg_other LPT1 D
  e2e_leave pkg_other || true
  e2e_check "packaged: the tree matches the package's checksums" \
    sh -c "cd '$root' && md5sum --quiet -c DEBIAN/md5sums"
  if [ "${RIBBONET_INSTALL_PACKAGE:-}" = 1 ] && [ "$(id -u)" = 0 ] && ! dpkg -s ribbonette >/dev/null 2>&1; then
    apt-get install -y "$deb" >"$E2E_DIR/apt.log" 2>&1 || { e2e_fail "packaged: not installed"; return; }
    CONFIG=$E2E_DIR/installed-config start installed /usr/bin/ribbonette "$ELSEWHERE" || return
    choose_printer installed L COM2
    e2e_wait_gone installed "PRINT TO:" || e2e_fail "installed: the dialog stayed"
    e2e_leave installed || true
    e2e_check "installed: dpkg --verify is clean" [ -z "$(dpkg --verify ribbonette)" ]
    dpkg -r ribbonette >>"$E2E_DIR/apt.log" 2>&1 || e2e_fail "packaged: not removed"
  fi
}

e2e_run_cases installed_tree command_lines manual_from_anywhere settings_kept read_only_install \
  package packaged
e2e_finish
