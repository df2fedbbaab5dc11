# The floors' includes: every file of the program includes only what its floor may use. The
# link check stops a call that runs upward; this stops an include that does, with or without a
# call (a type, an inline function, a header read for nothing).
#
#   cmake -DROOT=<source tree> [-DSTAMP=<file>] [-DSHOW_GRAPH=ON] -P floor_includes.cmake
#
# Reads every file of the tree the compiler may include: each named like a C++ source or
# header (.cpp, .h, .inc, ...) and each file another one includes, whatever its name. Fails
# with one line for every include against the floors, for every file in a folder with no row,
# for every ring of files of one folder that include each other, and when it finds no file at
# all; says how many files it read; writes STAMP when nothing failed. SHOW_GRAPH prints which
# folder includes which. The build reads the table alone (FLOOR_TABLE_ONLY): each place is a
# library linked only to the places of its row.

# The floors from the ground up: "place: what it may include". A place is a folder, or a file
# that is a unit of its own; it always may include its own folder. What it may include is a
# folder (any header in it) or one header, always of a place listed above it, so the table
# itself cannot hold a cycle: no folder includes another that includes it back.
set(floors
  # The small PC under it all, the pieces of its Linux machine and the machine made of them.
  "platform:"
  "platform/linux/system: platform"
  "platform/linux/ports: platform platform/linux/system"
  "platform/linux/terminal: platform platform/linux/system"
  "platform/linux: platform platform/linux/system platform/linux/ports platform/linux/terminal"
  # The scripted machine the tests run the program on.
  "tests/support: platform platform/linux/system"
  # The program's floors. They reach the machine only where a line names it: the console for
  # the screen, the keys and the speaker, the printer for the ports, settings for keeping the
  # printer choices, instructions for reading the print file, app for the end of the process;
  # scan_codes.h is the names of keys and control bytes, for every floor.
  "base:"
  "console: base platform/machine.h platform/scan_codes.h"
  "printer: base console platform/machine.h platform/scan_codes.h"
  "typing: base console printer platform/scan_codes.h"
  "settings: base console printer typing platform/machine.h platform/scan_codes.h"
  "instructions: base console printer typing platform/machine.h platform/scan_codes.h"
  "app: base console printer typing settings instructions platform/machine.h platform/scan_codes.h"
  # The real program's entry: its options, the ports files, the key loop on the Linux machine.
  "app/main.cpp: app base console printer typing settings instructions platform platform/linux/system platform/linux platform/linux/ports"
  "instructions/print_file: instructions"
  # Beside the program: the printer model, the queue ports' module and the paper preview.
  "paper: platform/scan_codes.h platform/cp437.h platform/code_page.h"
  "queue: paper platform platform/linux/system platform/linux/ports"
  "tools/paper: paper platform platform/linux/system"
)
# The program's floors include no header but the C++ library's: no system, terminal or
# network header, which only the machine's folders may.
set(standard_headers_only base console printer typing settings instructions app app/main.cpp)
# The tests and benchmarks may include anything; nothing on a floor includes them.
set(outside tests tests/fuzz tests/fuzz/target tests/shims tests/tools bench)

cmake_minimum_required(VERSION 3.20)
if(FLOOR_TABLE_ONLY)
  return()
endif()

if(NOT DEFINED ROOT)
  message(FATAL_ERROR "floor_includes.cmake: ROOT (the source tree) is not set")
endif()
get_filename_component(ROOT "${ROOT}" ABSOLUTE)

set(places "")
foreach(row IN LISTS floors)
  string(REGEX MATCH "^([^:]+):(.*)$" matched "${row}")
  if(NOT matched)
    message(FATAL_ERROR "floor_includes.cmake: a row without its colon: ${row}")
  endif()
  set(place "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  separate_arguments(allowed UNIX_COMMAND "${allowed}")
  foreach(item IN LISTS allowed)
    set(item_place "${item}")
    if(item MATCHES "\\.h$")
      get_filename_component(item_place "${item}" DIRECTORY)
    endif()
    if(NOT item_place IN_LIST places)
      message(FATAL_ERROR "floor_includes.cmake: ${place} may include ${item}, which is not on a floor below it")
    endif()
  endforeach()
  list(APPEND places "${place}")
  set("may_${place}" ${allowed})
endforeach()

# The names the compiler takes for C++ sources and headers, and the folders to pass over: the
# hidden ones and the build trees (a folder holding a CMakeCache.txt).
set(source_name "\\.(c|cc|cpp|cxx|c\\+\\+|h|hh|hpp|hxx|h\\+\\+|inc|inl|ipp|tcc|tpp|def)$")
file(GLOB tops RELATIVE "${ROOT}" "${ROOT}/*")
set(to_read "")
foreach(top IN LISTS tops)
  if(IS_DIRECTORY "${ROOT}/${top}" AND NOT top MATCHES "^\\." AND
     NOT EXISTS "${ROOT}/${top}/CMakeCache.txt")
    file(GLOB_RECURSE found RELATIVE "${ROOT}" "${ROOT}/${top}/*")
    foreach(file IN LISTS found)
      if(file MATCHES "${source_name}" AND NOT file MATCHES "(^|/)\\.")
        list(APPEND to_read "${file}")
      endif()
    endforeach()
  elseif(NOT IS_DIRECTORY "${ROOT}/${top}" AND top MATCHES "${source_name}")
    list(APPEND to_read "${top}")
  endif()
endforeach()

set(faults "")
set(graph "")
set(read "")
set(read_count 0)
# Each file is read once; a file another includes joins the files to read, whatever its name.
while(to_read)
  list(POP_FRONT to_read source)
  if(source IN_LIST read)
    continue()
  endif()
  list(APPEND read "${source}")
  get_filename_component(folder "${source}" DIRECTORY)
  if(folder IN_LIST outside)
    continue()
  endif()
  math(EXPR read_count "${read_count} + 1")
  if(source IN_LIST places)
    set(place "${source}")
  elseif(folder IN_LIST places)
    set(place "${folder}")
  else()
    if(folder STREQUAL "")
      set(folder_said "the top of the tree")
    else()
      set(folder_said "${folder}/")
    endif()
    list(APPEND faults "${source} lies in ${folder_said}, which is on no floor: give it a row in cmake/floor_includes.cmake")
    continue()
  endif()
  set("same_folder_${source}" "")
  # Every line that may be an include, a comment anywhere in it.
  file(STRINGS "${ROOT}/${source}" lines REGEX "^[ \t]*(/\\*.*\\*/)?[ \t]*#.*include")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" " " line "${line}")
    string(REGEX REPLACE "//.*$" "" line "${line}")
    if(NOT line MATCHES "^[ \t]*#[ \t]*include")
      continue()
    endif()
    if(NOT line MATCHES "^[ \t]*#[ \t]*include[ \t]*([<\"])([^>\"]+)[>\"]")
      list(APPEND faults "${source} has an include the check cannot read: ${line}")
      continue()
    endif()
    set(header "${CMAKE_MATCH_2}")
    if(CMAKE_MATCH_1 STREQUAL "<")
      if(place IN_LIST standard_headers_only AND header MATCHES "[./]")
        list(APPEND faults "${source} includes <${header}>: ${place} includes only the C++ library's headers")
      endif()
      continue()
    endif()
    # A name without a folder is a header beside the file.
    if(header MATCHES "/")
      get_filename_component(header_folder "${header}" DIRECTORY)
      set(header_file "${header}")
    else()
      set(header_folder "${folder}")
      if(folder STREQUAL "")
        set(header_file "${header}")
      else()
        set(header_file "${folder}/${header}")
      endif()
    endif()
    if(EXISTS "${ROOT}/${header_file}" AND NOT IS_DIRECTORY "${ROOT}/${header_file}")
      list(APPEND to_read "${header_file}")
    endif()
    if(header_folder STREQUAL folder)
      list(APPEND "same_folder_${source}" "${header_file}")
      continue()
    endif()
    list(APPEND graph "${folder} -> ${header_folder}")
    if(NOT header IN_LIST "may_${place}" AND NOT header_folder IN_LIST "may_${place}")
      string(REPLACE ";" " " allowed "${may_${place}}")
      if(allowed STREQUAL "")
        set(allowed "nothing but its own folder")
      endif()
      list(APPEND faults "${source} includes ${header}: ${place} may include ${allowed}")
    endif()
  endforeach()
endwhile()

if(read_count EQUAL 0)
  message(FATAL_ERROR "floor_includes: no file to read under ${ROOT}: ROOT is not the source tree")
endif()

# Files of one folder that include each other, by a walk from every file along its includes
# beside it: a file met again on the way closes a ring. Each ring is said once.
set(finished "")
set(rings "")
function(walk file path)
  if(file IN_LIST path)
    list(FIND path "${file}" at)
    list(SUBLIST path ${at} -1 ring)
    list(APPEND ring "${file}")
    string(REPLACE ";" " -> " ring "${ring}")
    set(rings ${rings} "${ring}" PARENT_SCOPE)
    return()
  endif()
  if(file IN_LIST finished)
    return()
  endif()
  list(APPEND path "${file}")
  foreach(next IN LISTS "same_folder_${file}")
    walk("${next}" "${path}")
  endforeach()
  set(rings ${rings} PARENT_SCOPE)
  set(finished ${finished} "${file}" PARENT_SCOPE)
endfunction()
foreach(file IN LISTS read)
  walk("${file}" "")
endforeach()
list(REMOVE_DUPLICATES rings)
foreach(ring IN LISTS rings)
  list(APPEND faults "${ring}: files of one folder include each other")
endforeach()

message(STATUS "floor_includes: ${read_count} files read")
if(SHOW_GRAPH)
  list(REMOVE_DUPLICATES graph)
  list(SORT graph)
  foreach(edge IN LISTS graph)
    message(STATUS "${edge}")
  endforeach()
endif()
if(faults)
  foreach(fault IN LISTS faults)
    message("floor_includes: ${fault}")
  endforeach()
  list(LENGTH faults count)
  message(FATAL_ERROR "floor_includes: ${count} fault(s) against the floors")
endif()
if(DEFINED STAMP)
  file(TOUCH "${STAMP}")
endif()
