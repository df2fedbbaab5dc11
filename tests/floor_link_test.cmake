# The floors' link check on a small project of its own: four places of the floor table, each a
# file or two, built with the project's own cmake/floor_rooms.cmake and cmake/floor_link.sh. It
# builds as it stands, lawful calls down the floors and all; then a call that its row does not
# name, written with a hand-made declaration and no include, is planted in one place at a time,
# and the build must stop with the name left undefined and the one `floors:` line of the rule.
#
#   cmake -DSOURCE=<project tree> -DSCRATCH=<folder> -DGENERATOR=<generator> -DCXX=<compiler>
#         -P floor_link_test.cmake

cmake_minimum_required(VERSION 3.20)

set(project "${SCRATCH}/project")
set(build "${SCRATCH}/build")
file(REMOVE_RECURSE "${SCRATCH}")
file(COPY "${SOURCE}/cmake/floor_rooms.cmake" "${SOURCE}/cmake/floor_includes.cmake"
  "${SOURCE}/cmake/floor_link.sh" DESTINATION "${project}/cmake")

# Each place is built as the real build makes it; PLANTED names the folder whose planted.cpp
# joins its place.
file(WRITE "${project}/CMakeLists.txt" [=[
cmake_minimum_required(VERSION 3.20)
project(FloorLinkCases LANGUAGES CXX)
include(cmake/floor_rooms.cmake)
set(planted "")
if(PLANTED)
  set(planted ${PLANTED}/planted.cpp)
endif()
function(place name target)
  set(sources ${ARGN})
  if(planted MATCHES "^${name}/planted.cpp$")
    list(APPEND sources ${planted})
  endif()
  add_library(${target} STATIC ${sources})
  ribbonet_room(${name} ${target})
endfunction()
place(platform platform platform/machine.cpp platform/code_page.cpp)
place(platform/linux/system linux_system platform/linux/system/files.cpp)
place(base base base/program_state.cpp)
place(console console console/console_services.cpp)
]=])
# The machine interface and another file of the ground floor; the Linux machine's files and the
# console call down, as their rows let them.
file(WRITE "${project}/platform/machine.cpp"
  "namespace platform { int machine_call() { return 1; } }\n")
file(WRITE "${project}/platform/code_page.cpp"
  "namespace platform { int code_page_call() { return 2; } }\n")
file(WRITE "${project}/platform/linux/system/files.cpp"
  "namespace platform { int machine_call(); int files_call() { return machine_call() + 3; } }\n")
file(WRITE "${project}/base/program_state.cpp" "int base_call() { return 4; }\n")
file(WRITE "${project}/console/console_services.cpp"
  "int base_call();\nnamespace platform { int machine_call(); }\n"
  "int console_call() { return base_call() + platform::machine_call(); }\n")

# "folder | the planted call (` for each semicolon, which a list cannot hold) | the name left
# undefined | the row the floors: line says"
set(cases
  # Up from the ground floor, which may call nothing.
  "platform|namespace platform { int files_call()` int planted() { return files_call()` } }|files_call|platform calls only what its row in cmake/floor_includes.cmake names (nothing)"
  # Into a place whose row names one header alone: only that header's own source is there.
  "console|namespace platform { int code_page_call()` } int planted() { return platform::code_page_call()` }|code_page_call|console calls only what its row in cmake/floor_includes.cmake names (base,platform/machine.h,platform/scan_codes.h)"
  # From the console to the Linux machine's files, which its row does not name at all.
  "console|namespace platform { int files_call()` } int planted() { return platform::files_call()` }|files_call|console calls only what its row in cmake/floor_includes.cmake names (base,platform/machine.h,platform/scan_codes.h)"
)

set(failed 0)
function(configure_and_build planted result_var said_var)
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${project}" -B "${build}" -G "${GENERATOR}"
    -DCMAKE_CXX_COMPILER=${CXX} -DPLANTED=${planted}
    RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(result EQUAL 0)
    execute_process(COMMAND ${CMAKE_COMMAND} --build "${build}" -j2
      RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
  else()
    set(result "configure failed: ${result}")
  endif()
  set(${result_var} "${result}" PARENT_SCOPE)
  set(${said_var} "${said}" PARENT_SCOPE)
endfunction()

configure_and_build("" result said)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "FAIL the places with their lawful calls did not build: ${result}\n${said}")
endif()

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 folder)
  list(GET fields 1 call)
  list(GET fields 2 undefined)
  list(GET fields 3 rule)
  file(REMOVE "${project}/platform/planted.cpp" "${project}/console/planted.cpp")
  string(REPLACE "`" ";" call "${call}")
  file(WRITE "${project}/${folder}/planted.cpp" "${call}\n")
  configure_and_build("${folder}" result said)
  string(FIND "${said}" "\nfloors: ${rule}: " at)
  string(REGEX MATCHALL "floors: [^\n]*" lines "${said}")
  list(LENGTH lines line_count)
  if(result EQUAL 0 OR at EQUAL -1 OR NOT line_count EQUAL 1 OR
     NOT said MATCHES "undefined reference to [^\n]*${undefined}")
    message("FAIL ${folder}/planted.cpp: ${call}\nexpected a failed build, the undefined "
      "${undefined} and one line \"floors: ${rule}\"; got ${result}\n${said}")
    set(failed 1)
  endif()
endforeach()

if(failed)
  message(FATAL_ERROR "floor_link_test: a planted call was linked, or said otherwise")
endif()
message("floor_link_test: the places build; every planted call stops the build with its rule")
