# The program's sources, one list for the program, the fuzzer and the print-file generator.
# Each floor is a folder whose *.cpp files are picked up again on the next build when files
# are added; the floors run from the bottom up, each calling only on those below it.
macro(ribbonet_program_sources root)
  set(RIBBONET_FLOORS base console printer typing settings instructions app)
  file(GLOB RIBBONET_platform_SOURCES CONFIGURE_DEPENDS ${root}/platform/*.cpp
    ${root}/platform/linux/system/*.cpp)
  foreach(floor ${RIBBONET_FLOORS})
    file(GLOB RIBBONET_${floor}_SOURCES CONFIGURE_DEPENDS ${root}/${floor}/*.cpp)
  endforeach()
  # The entry of the real program, on its terminal; the tests and the fuzzer start the key
  # loop on the scripted machine themselves.
  set(RIBBONET_MAIN_SOURCE ${root}/app/main.cpp)
  list(REMOVE_ITEM RIBBONET_app_SOURCES ${RIBBONET_MAIN_SOURCE})
  # The manual's page texts, which the print file is laid out from as well.
  file(GLOB RIBBONET_MANUAL_TEXT_SOURCES CONFIGURE_DEPENDS ${root}/instructions/pages_*.cpp)
  list(APPEND RIBBONET_MANUAL_TEXT_SOURCES ${root}/instructions/instruction_pages.cpp)
endmacro()
