#!/usr/bin/env bash
# The README shows the package lists that run.sh, test.sh and .ci/run install from: the
# program's list, and the tests' besides, each as one indented line, word for word.
#   package_lists_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
program=$(bash "$source_dir/tools/setup/packages.sh" --list program)
all=$(bash "$source_dir/tools/setup/packages.sh" --list tests)
tests=${all#"$program "}
[ -n "$program" ] && [ "$tests" != "$all" ] || { echo "FAIL: the lists could not be read" >&2; exit 1; }
status=0
for list in "$program" "$tests"; do
  grep -qxF "    $list" "$source_dir/README.md" ||
    { echo "FAIL: README.md does not show the list: $list" >&2; status=1; }
done
exit "$status"
