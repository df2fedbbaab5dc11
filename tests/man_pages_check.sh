#!/usr/bin/env bash
# The manual pages are the whole reference: every option the two programs parse, every kind of
# port target, the ports file's words and the port variables must be named in their page, and
# in the typewriter's --help. The words are taken from the sources that parse them, so a new
# option or target kind without its page text fails here.
#   man_pages_check.sh SOURCE_DIR MAN_DIR RIBBONET.EXE RIBBONET-PAPER
set -euo pipefail
source_dir=$1 man_dir=$2 program=$3 paper=$4
command -v groff >/dev/null || { echo "man_pages_check: groff is needed (groff-base)" >&2; exit 1; }
failures=0

# Adds to the array named INTO the words a source file gives in the form PATTERN (an extended
# regular expression whose first quoted string is the word); stops the check when there are
# none, so a moved parser is noticed. Run in this shell, never inside $(...), so the stop stops.
add_words() {
  local -n into=$1
  local file=$source_dir/$2 pattern=$3 found
  found=$(grep -oE "$pattern" "$file" | sed -E 's/^[^"]*"([^"]*)".*/\1/' | sort -u) || true
  [ -n "$found" ] || { echo "FAIL: no words like /$pattern/ in $2" >&2; exit 1; }
  into+=($found)
}

# The page as a reader sees it, in plain text.
rendered() { groff -man -Tascii -P-cbou "$man_dir/$1" 2>/dev/null | col -b; }

# WORD must be in TEXT, else a failure naming WHERE.
expect_word() {
  local where=$1 text=$2 word=$3
  if [ "$word" = -- ]; then
    grep -qE '^ *--( |$)' <<<"$text" && return 0
  else
    grep -qF -- "$word" <<<"$text" && return 0
  fi
  echo "FAIL: $where does not name '$word'" >&2
  failures=$((failures + 1))
}

ports=$(grep -oE 'PORT_NAMES\[\] = \{[^}]*\}' "$source_dir/platform/linux/ports/port_target.cpp" |
  grep -oE '"[A-Z0-9]+"' | tr -d '"')
[ "$(wc -w <<<"$ports")" = 5 ] || { echo "FAIL: the port names were not found" >&2; exit 1; }

typewriter_words=()
add_words typewriter_words app/main.cpp 'strcmp\(argv\[1\], "[^"]*"\)'
add_words typewriter_words platform/linux/ports/port_target.cpp 'SCHEME\[\] = "[^"]*"'
add_words typewriter_words platform/linux/ports/queue_link.cpp 'starts_with\("[^"]*"\)'
add_words typewriter_words queue/queue_address.cpp 'name == "[^"]*"'
add_words typewriter_words platform/linux/ports/ports_file.cpp 'strcmp\(value, "[^"]*"\)'
add_words typewriter_words platform/linux/ports/port_code_page.cpp 'SETTING\[\] = "[^"]*"'
add_words typewriter_words platform/linux/ports/ports_file.cpp 'STATUS_SUFFIX\[\] = "[^"]*"'
add_words typewriter_words platform/linux/ports/ports_file.h 'SYSTEM_PORTS_FILE = "[^"]*"'
add_words typewriter_words platform/linux/ports/default_queue.h 'DEFAULT_QUEUE_TARGET = "[^"]*"'
for port in $ports; do typewriter_words+=("RIBBONET_$port"); done

page=$(rendered ribbonette.1)
help=$("$program" --help)
for word in "${typewriter_words[@]}"; do
  expect_word ribbonette.1 "$page" "$word"
  expect_word "ribbonette --help" "$help" "$word"
done

# Every variable the typewriter reads, with its own hands or through the locale's paper, is in
# the ENVIRONMENT section of its page; the preview's page names the paper's variable in its own.
section() { sed -n '/^ENVIRONMENT/,/^EXIT STATUS/p' <<<"$1"; }
variables=($(cd "$source_dir" && grep -rhoE '(secure_)?getenv\("[A-Z_]+"\)' app base console \
  printer typing settings instructions platform queue paper | sed -E 's/.*"([A-Z_]+)".*/\1/' |
  sort -u))
[ "${#variables[@]}" -gt 3 ] || { echo "FAIL: the variables read were not found" >&2; exit 1; }
grep -q 'LC_PAPER' "$source_dir/platform/linux/system/locale_paper.cpp" ||
  { echo "FAIL: platform/linux/system/locale_paper.cpp no longer reads LC_PAPER" >&2; exit 1; }
variables+=(LC_PAPER)
environment=$(section "$page")
for variable in "${variables[@]}"; do expect_word "ribbonette.1 ENVIRONMENT" "$environment" "$variable"; done
expect_word "ribbonet-paper.1 ENVIRONMENT" "$(section "$(rendered ribbonet-paper.1)")" LC_PAPER

paper_words=()
add_words paper_words tools/paper/paper_options.cpp 'arg == "-[^"]*"'
page=$(rendered ribbonet-paper.1)
help=$("$paper" --help)
for word in "${paper_words[@]}"; do
  expect_word ribbonet-paper.1 "$page" "$word"
  [ "$word" = -- ] || expect_word "ribbonet-paper --help" "$help" "$word"
done

echo "checked ${#typewriter_words[@]} words of the typewriter and ${#paper_words[@]} of the preview"
[ "$failures" = 0 ]
