# The floors' include check on small trees of its own: each case writes a file or two, each with
# one include, into a fresh tree and runs the check on it; the check must pass, or fail naming
# the fault on one line of its own and counting each line once.
#
#   cmake -DCHECK=<floor_includes.cmake> -DSCRATCH=<folder> -P floor_includes_test.cmake

cmake_minimum_required(VERSION 3.20)

# "file | its include [| another file | its include] | what the check must say, or nothing when
# it passes"
set(cases
  "console/message_line.cpp|#include \"typing/line_buffer.h\"|console/message_line.cpp includes typing/line_buffer.h"
  "typing/line_buffer.cpp|#include \"platform/machine.h\"|typing/line_buffer.cpp includes platform/machine.h"
  "printer/print_char.cpp|#include <unistd.h>|printer/print_char.cpp includes <unistd.h>"
  "app/main_loop.cpp|  #  include <curses.h>|app/main_loop.cpp includes <curses.h>"
  "platform/machine.cpp|#include \"paper/paper_model.h\"|platform/machine.cpp includes paper/paper_model.h"
  "platform/linux/ports/queue_link.cpp|#include \"queue/queue_port.h\"|platform/linux/ports/queue_link.cpp includes queue/queue_port.h"
  "paper/paper_model.cpp|#include \"platform/machine.h\"|paper/paper_model.cpp includes platform/machine.h"
  "app/key_dispatch.cpp|#include \"tests/support/scripted_machine.h\"|app/key_dispatch.cpp includes tests/support/scripted_machine.h"
  "settings/save_settings.cpp|#include \"instructions/print_instructions.h\"|settings/save_settings.cpp includes instructions/print_instructions.h"
  "lobby/door.cpp|#include <cstdint>|lobby/door.cpp lies in lobby/, which is on no floor: give it a row in cmake/floor_includes.cmake"
  "door.cpp|#include <cstdint>|door.cpp lies in the top of the tree, which is on no floor: give it a row in cmake/floor_includes.cmake"
  # Whatever a file is called, and however the include is written.
  "typing/key_names.inc|#include \"app/main_loop.h\"|typing/key_names.inc includes app/main_loop.h"
  "console/message_line.cpp|#include /* c */ \"typing/line_buffer.h\"|console/message_line.cpp includes typing/line_buffer.h"
  "console/message_line.cpp|/* c */ # /* d */ include <unistd.h> // e|console/message_line.cpp includes <unistd.h>"
  "console/message_line.cpp|#include \"rows.table\"|console/rows.table|#include \"typing/line_buffer.h\"|console/rows.table includes typing/line_buffer.h"
  "console/message_line.cpp|#include KEYS_HEADER|console/message_line.cpp has an include the check cannot read"
  # Files of one folder that include each other.
  "typing/a.h|#include \"b.h\"|typing/b.h|#include \"typing/a.h\"|typing/a.h -> typing/b.h -> typing/a.h: files of one folder include each other"
  # What the floors may do.
  "typing/line_buffer.cpp|#include \"printer/print_char.h\"|"
  "console/console_services.cpp|#include \"platform/machine.h\"|"
  "app/main.cpp|#include \"platform/linux/linux_machine.h\"|"
  "queue/queue_port.cpp|#include <cups/cups.h>|"
  "console/message_line.cpp|#include \"screen_items.h\"|"
  "tests/line_buffer_test.cpp|#include \"typing/line_buffer.h\"|typing/line_buffer.h|#pragma once|"
  "typing/a.h|#include \"b.h\"|typing/b.h|#include \"typing/c.h\"|"
  "console/message_line.cpp|// #include \"typing/line_buffer.h\"|"
)

set(failed 0)
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(POP_BACK fields expected)
  set(tree "${SCRATCH}/case_${number}")
  file(REMOVE_RECURSE "${tree}")
  set(about "")
  while(fields)
    list(POP_FRONT fields file include)
    file(WRITE "${tree}/${file}" "// a file of the tree\n${include}\n")
    string(APPEND about "${file} with ${include}; ")
  endwhile()
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${tree}/checked -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT EXISTS "${tree}/checked")
      message("FAIL ${about}the check refused it\n${said}")
      set(failed 1)
    endif()
    continue()
  endif()
  # The fault is a line of its own, and the count is of the lines said.
  string(FIND "${said}" "\nfloor_includes: ${expected}" at)
  string(REGEX MATCHALL "floor_includes: [^\n]*" lines "${said}")
  list(FILTER lines EXCLUDE REGEX "files read|fault\\(s\\) against")
  list(LENGTH lines said_lines)
  string(REGEX MATCH "floor_includes: ([0-9]+) fault" counted "${said}")
  if(result EQUAL 0 OR at EQUAL -1 OR EXISTS "${tree}/checked" OR
     NOT CMAKE_MATCH_1 EQUAL said_lines)
    message("FAIL ${about}expected \"${expected}\" on a line of its own, counted once, "
      "and a failure; got ${result}\n${said}")
    set(failed 1)
  endif()
endforeach()

# A tree with no file to read (the check run from the wrong folder) is a failure, not a pass.
set(tree "${SCRATCH}/empty")
file(MAKE_DIRECTORY "${tree}/docs")
file(WRITE "${tree}/docs/notes.md" "#include \"typing/line_buffer.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${tree}/checked -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(FIND "${said}" "no file to read" at)
if(result EQUAL 0 OR at EQUAL -1 OR EXISTS "${tree}/checked")
  message("FAIL a tree with no files passed the check\n${said}")
  set(failed 1)
endif()
# The files read are said: on a tree of two files, two.
set(tree "${SCRATCH}/counted")
file(WRITE "${tree}/base/a.h" "#pragma once\n")
file(WRITE "${tree}/base/a.cpp" "#include \"base/a.h\"\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
string(FIND "${said}" "floor_includes: 2 files read" at)
if(NOT result EQUAL 0 OR at EQUAL -1)
  message("FAIL a tree of two files: expected \"2 files read\"\n${said}")
  set(failed 1)
endif()
file(REMOVE_RECURSE "${SCRATCH}")
if(failed)
  message(FATAL_ERROR "the floors' include check missed a case")
endif()
message(STATUS "${number} cases")
