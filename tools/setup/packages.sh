#!/usr/bin/env bash
# The Debian packages the program needs to build and run, and the ones its tests need besides;
# run.sh, test.sh and .ci/run install what is missing through here.
#
#   bash tools/setup/packages.sh program   what building and running the typewriter needs
#   bash tools/setup/packages.sh tests     that and what the tests need
#   bash tools/setup/packages.sh --list program|tests   only prints the list
#
# Missing packages are installed with apt-get: directly as root, else through sudo when it is
# there; without either it prints the one command to run and stops (exit 1).
set -euo pipefail

# Building and running the program: the compiler and build tool, the terminal library, the
# print server's client library and the drawing library for the print queue ports, the font
# its sheets are drawn in.
program_packages=(cmake make g++ libncurses-dev libcups2-dev libcairo2-dev fonts-dejavu-core)

# The tests besides: GoogleTest, the benchmarks, tmux (end to end), xmllint (the preview's SVG),
# clang and its sanitizer runtime (the fuzzers), python3 (the benchmarks' table), procps,
# groff-base (the manual pages checked), dpkg-dev and lintian (the Debian package), strace,
# attr and libcap2-bin (the settings save under faults), cups, cups-client and poppler-utils
# (a print server of the tests' own and its PDF jobs read back), cups-ipp-utils (the paper a
# job carried, asked of that server), ghostscript (a driver's pages
# rendered to see where the ink lies), printer-driver-hpcups (a real laser driver's A4 page
# read back), zlib1g-dev (a page's drawing read back), locales (a
# Latin-1 locale made for the terminal's letters).
test_packages=(libgtest-dev libbenchmark-dev tmux libxml2-utils clang libclang-rt-dev python3
  procps groff-base dpkg-dev lintian strace attr libcap2-bin cups cups-client cups-ipp-utils poppler-utils
  ghostscript printer-driver-hpcups zlib1g-dev locales)

me="${SETUP_NAME:-packages.sh}"

usage() {
  echo "usage: bash tools/setup/packages.sh [--list] program|tests" >&2
  exit 2
}

list_only=no
if [ "${1:-}" = --list ]; then
  list_only=yes
  shift
fi
case "${1:-}" in
  program) wanted=("${program_packages[@]}") ;;
  tests) wanted=("${program_packages[@]}" "${test_packages[@]}") ;;
  *) usage ;;
esac
if [ "$list_only" = yes ]; then
  echo "${wanted[*]}"
  exit 0
fi

# Elsewhere than on Debian and its kin the packages have other names: the build says what it
# cannot find.
if ! command -v dpkg-query >/dev/null 2>&1 || ! command -v apt-get >/dev/null 2>&1; then
  echo "$me: not a Debian system (no dpkg-query or apt-get); not checking packages" >&2
  exit 0
fi

missing=()
for package in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' ||
    missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

command_line="apt-get update && apt-get install --no-install-recommends ${missing[*]}"
if [ "$(id -u)" = 0 ]; then
  as_root=()
elif command -v sudo >/dev/null 2>&1; then
  as_root=(sudo)
else
  echo "$me: these packages are missing: ${missing[*]}" >&2
  echo "$me: install them as root, then run this again:" >&2
  echo "    su -c '$command_line'" >&2
  exit 1
fi
echo "$me: installing the missing packages: ${missing[*]}"
if ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update ||
  ! "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive \
    apt-get install -y --no-install-recommends "${missing[@]}"; then
  echo "$me: the packages could not be installed; see above, or as root run:" >&2
  echo "    $command_line" >&2
  exit 1
fi
