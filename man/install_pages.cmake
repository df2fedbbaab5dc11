# Run by `cmake --install`: the manual pages made again for the prefix they are installed to
# (`--prefix` included), so they name the folders the install really uses, then compressed and
# put in place.
#
# Set by the caller: RIBBONET_PAGES (the pages' names), RIBBONET_PAGES_SOURCE (their .in
# files' folder), RIBBONET_PAGES_WORK (a folder of the build's for the made pages),
# PROJECT_VERSION, and the install folders relative to the prefix: RIBBONET_BINDIR,
# RIBBONET_DATADIR, RIBBONET_MANDIR, RIBBONET_MODULE_DIR.

# A folder relative to the prefix, or one given whole.
function(full_path relative out)
  if(IS_ABSOLUTE "${relative}")
    set(${out} "${relative}" PARENT_SCOPE)
  else()
    set(${out} "${CMAKE_INSTALL_PREFIX}/${relative}" PARENT_SCOPE)
  endif()
endfunction()

full_path("${RIBBONET_DATADIR}/ribbonette" RIBBONET_DATA_DIR)
full_path("${RIBBONET_BINDIR}" bin_dir)
full_path("${RIBBONET_MODULE_DIR}" RIBBONET_MODULE_DIR_FULL)
file(RELATIVE_PATH RIBBONET_DATA_FROM_PROGRAM "${bin_dir}" "${RIBBONET_DATA_DIR}")

set(made)
foreach(page ${RIBBONET_PAGES})
  configure_file("${RIBBONET_PAGES_SOURCE}/${page}.in" "${RIBBONET_PAGES_WORK}/${page}" @ONLY)
  execute_process(COMMAND gzip -9 -n -f "${page}" WORKING_DIRECTORY "${RIBBONET_PAGES_WORK}"
    RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "gzip could not compress the manual page ${page}")
  endif()
  list(APPEND made "${RIBBONET_PAGES_WORK}/${page}.gz")
endforeach()
full_path("${RIBBONET_MANDIR}/man1" man_dir)
file(INSTALL ${made} DESTINATION "${man_dir}")
