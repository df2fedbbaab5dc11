#!/bin/sh
# Links one place's floor check (cmake/floor_rooms.cmake): the link command follows the place
# and the places its row names. A link that fails says the rule it holds to on one line.
place=$1
row=$2
shift 2
"$@" && exit 0
echo "floors: ${place} calls only what its row in cmake/floor_includes.cmake names (${row}): a call that is not there is not linked" >&2
exit 1
