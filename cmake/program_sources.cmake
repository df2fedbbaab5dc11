# The program's sources. Every folder's sources are listed one way, ribbonet_folder_sources: the
# *.cpp files of that folder (not of the folders below it), picked up again on the next build
# when files are added. The program, the fuzzer and the print-file generator take theirs from
# ribbonet_program_sources; the floors run from the bottom up, each calling only on those below.

# The *.cpp files of `folder` (absolute) into `out`, but those named in EXCEPT.
function(ribbonet_folder_sources out folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" "EXCEPT")
  file(GLOB sources CONFIGURE_DEPENDS ${folder}/*.cpp)
  foreach(left_out IN LISTS arg_EXCEPT)
    list(REMOVE_ITEM sources ${folder}/${left_out})
  endforeach()
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

macro(ribbonet_program_sources root)
  set(RIBBONET_FLOORS base console printer typing settings instructions app)
  ribbonet_folder_sources(RIBBONET_platform_SOURCES ${root}/platform)
  # The Linux machine's own files, which the scripted machine keeps the settings with too.
  ribbonet_folder_sources(RIBBONET_linux_system_SOURCES ${root}/platform/linux/system)
  foreach(floor ${RIBBONET_FLOORS})
    ribbonet_folder_sources(RIBBONET_${floor}_SOURCES ${root}/${floor})
  endforeach()
  # The entry of the real program, on its terminal; the tests and the fuzzer start the key
  # loop on the scripted machine themselves.
  set(RIBBONET_MAIN_SOURCE ${root}/app/main.cpp)
  list(REMOVE_ITEM RIBBONET_app_SOURCES ${RIBBONET_MAIN_SOURCE})
  # The manual's page texts, which the print file is laid out from as well.
  file(GLOB RIBBONET_MANUAL_TEXT_SOURCES CONFIGURE_DEPENDS ${root}/instructions/pages_*.cpp)
  list(APPEND RIBBONET_MANUAL_TEXT_SOURCES ${root}/instructions/instruction_pages.cpp)
endmacro()
