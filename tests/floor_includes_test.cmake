# The floors' include check on small trees of its own: each case writes one file with one
# include into a fresh tree and runs the check on it; the check must pass or name the fault.
#
#   cmake -DCHECK=<floor_includes.cmake> -DSCRATCH=<folder> -P floor_includes_test.cmake

cmake_minimum_required(VERSION 3.20)

# "file | its include | what the check must say, or nothing when it passes"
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
  "lobby/door.cpp|#include <cstdint>|lobby/door.cpp lies in lobby/, which is on no floor"
  # What the floors may do.
  "typing/line_buffer.cpp|#include \"printer/print_char.h\"|"
  "console/console_services.cpp|#include \"platform/machine.h\"|"
  "app/main.cpp|#include \"platform/linux/linux_machine.h\"|"
  "queue/queue_port.cpp|#include <cups/cups.h>|"
  "console/message_line.cpp|#include \"screen_items.h\"|"
  "tests/line_buffer_test.cpp|#include \"typing/line_buffer.h\"|"
)

set(failed 0)
set(number 0)
foreach(case IN LISTS cases)
  math(EXPR number "${number} + 1")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 file)
  list(GET fields 1 include)
  list(LENGTH fields count)
  set(expected "")
  if(count GREATER 2)
    list(GET fields 2 expected)
  endif()
  set(tree "${SCRATCH}/case_${number}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "// a file of the tree\n${include}\n")
  execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${tree} -DSTAMP=${tree}/checked -P ${CHECK}
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(expected STREQUAL "")
    if(NOT result EQUAL 0 OR NOT EXISTS "${tree}/checked")
      message("FAIL ${file} with ${include}: the check refused it\n${said}")
      set(failed 1)
    endif()
  else()
    string(FIND "${said}" "floor_includes: ${expected}" at)
    if(result EQUAL 0 OR at EQUAL -1 OR EXISTS "${tree}/checked")
      message("FAIL ${file} with ${include}: expected \"${expected}\" and a failure, got "
        "${result}\n${said}")
      set(failed 1)
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${SCRATCH}")
if(failed)
  message(FATAL_ERROR "the floors' include check missed a case")
endif()
message(STATUS "${number} cases")
