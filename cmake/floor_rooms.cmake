# The floor table is the build: every place of cmake/floor_includes.cmake is built as a library
# (or the objects of a program) and linked to the places its row names and to nothing else.
# Each is also linked on its own into a shared object that may leave nothing undefined, against
# the shared objects of the places of its row alone, so a call to a place its row does not name
# stops the build, whether or not an include is written, with a line that names the rule.
#
#   ribbonet_room(<place> <target> [WHOLE <more targets of the place>] [EXTERNAL <libraries>])
#
# <target> holds the place's objects (a static or an object library); WHOLE names other
# libraries of the same folder that the check takes whole as well; EXTERNAL the system's
# libraries the place calls itself. The links are made at the end of the top folder, when every
# place has its target.

set(FLOOR_TABLE_ONLY ON)
include(${CMAKE_CURRENT_LIST_DIR}/floor_includes.cmake)
unset(FLOOR_TABLE_ONLY)
foreach(row IN LISTS floors)
  string(REGEX MATCH "^([^:]+):(.*)$" matched "${row}")
  set(row_place "${CMAKE_MATCH_1}")
  string(STRIP "${CMAKE_MATCH_2}" allowed)
  separate_arguments(allowed UNIX_COMMAND "${allowed}")
  set_property(GLOBAL PROPERTY "RIBBONET_ROW_${row_place}" "${allowed}")
endforeach()
set_property(GLOBAL PROPERTY RIBBONET_ROOMS "")

set(RIBBONET_FLOOR_CHECK_SOURCE ${CMAKE_BINARY_DIR}/floor_check.cpp)
# Written only when it changes: a configure that rewrote it would build every check again.
file(CONFIGURE OUTPUT ${RIBBONET_FLOOR_CHECK_SOURCE}
  CONTENT "// The place's own objects are the whole of this library.\n")

function(ribbonet_room place target)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "WHOLE;EXTERNAL")
  get_property(known GLOBAL PROPERTY "RIBBONET_ROW_${place}" SET)
  get_property(row GLOBAL PROPERTY "RIBBONET_ROW_${place}")
  if(NOT known)
    message(FATAL_ERROR "${place} has no row in cmake/floor_includes.cmake")
  endif()
  set_property(GLOBAL APPEND PROPERTY RIBBONET_ROOMS "${place}")
  set_property(GLOBAL PROPERTY "RIBBONET_TARGET_${place}" ${target})
  set_target_properties(${target} PROPERTIES POSITION_INDEPENDENT_CODE ON)
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC ${arg_EXTERNAL})

  string(MAKE_C_IDENTIFIER "${place}" check)
  set(check ${check}_floor_check)
  set_property(GLOBAL PROPERTY "RIBBONET_CHECK_${place}" ${check})
  add_library(${check} SHARED ${RIBBONET_FLOOR_CHECK_SOURCE})
  get_target_property(kind ${target} TYPE)
  if(kind STREQUAL "OBJECT_LIBRARY")
    target_sources(${check} PRIVATE $<TARGET_OBJECTS:${target}>)
  else()
    # The objects alone: the libraries the target itself is linked to are not the check's.
    foreach(whole IN ITEMS ${target} ${arg_WHOLE})
      target_sources(${check} PRIVATE $<TARGET_OBJECTS:${whole}>)
      add_dependencies(${check} ${whole})
    endforeach()
  endif()
  target_link_libraries(${check} PRIVATE ${arg_EXTERNAL})
  target_link_options(${check} PRIVATE -Wl,--no-undefined)
  string(REPLACE ";" "," said "${row}")
  if(said STREQUAL "")
    set(said "nothing")
  endif()
  set_target_properties(${check} PROPERTIES RULE_LAUNCH_LINK
    "${CMAKE_SOURCE_DIR}/cmake/floor_link.sh ${place} ${said}")
endfunction()

# Each place is linked to the places of its row: its target to their targets, its check to
# their checks. A row that names one header of a place is linked, in the check, to that
# header's own source alone (a piece: its objects, on the check of its place).
function(ribbonet_link_rooms)
  get_property(rooms GLOBAL PROPERTY RIBBONET_ROOMS)
  foreach(place IN LISTS rooms)
    get_property(row GLOBAL PROPERTY "RIBBONET_ROW_${place}")
    get_property(target GLOBAL PROPERTY "RIBBONET_TARGET_${place}")
    get_property(check GLOBAL PROPERTY "RIBBONET_CHECK_${place}")
    foreach(item IN LISTS row)
      set(below "${item}")
      if(item MATCHES "\\.h$")
        get_filename_component(below "${item}" DIRECTORY)
      endif()
      get_property(below_target GLOBAL PROPERTY "RIBBONET_TARGET_${below}")
      get_property(below_check GLOBAL PROPERTY "RIBBONET_CHECK_${below}")
      if(NOT below_target)
        message(FATAL_ERROR "${place} is built on ${below}, which is built as no place")
      endif()
      target_link_libraries(${target} PUBLIC ${below_target})
      if(item STREQUAL below)
        target_link_libraries(${check} PRIVATE ${below_check})
        continue()
      endif()
      string(MAKE_C_IDENTIFIER "${item}" piece)
      set(piece ${piece}_piece_check)
      if(NOT TARGET ${piece})
        get_filename_component(name "${item}" NAME_WE)
        add_library(${piece} SHARED ${RIBBONET_FLOOR_CHECK_SOURCE})
        target_sources(${piece} PRIVATE
          "$<FILTER:$<TARGET_OBJECTS:${below_target}>,INCLUDE,/${name}\\.cpp\\.o$>")
        add_dependencies(${piece} ${below_target})
        target_link_libraries(${piece} PRIVATE ${below_check})
        target_link_options(${piece} PRIVATE -Wl,--no-undefined)
      endif()
      target_link_libraries(${check} PRIVATE ${piece})
    endforeach()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL ribbonet_link_rooms)
