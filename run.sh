#!/usr/bin/env bash
# Builds the typewriter and starts it in this terminal. Without a printer device and without
# RIBBONET_LPT1 set, LPT1 prints to the paper file build/paper.prn.
set -euo pipefail
cd "$(dirname "$0")"
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build -j"$(nproc)" --target ribbonet print_file ribbonet-paper >/dev/null
cd build
if [ -z "${RIBBONET_LPT1:-}" ] && [ ! -e /dev/lp0 ] && [ ! -e /dev/usb/lp0 ]; then
  export RIBBONET_LPT1="$PWD/paper.prn"
  echo "No printer on LPT1: printing to $RIBBONET_LPT1"
fi
exec ./RIBBONET.EXE "$@"
