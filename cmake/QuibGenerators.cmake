# The data generators of tools/ and where a build takes them from.
#
# A build runs its own generators unless QUIB_HOST_TOOLS_DIR names another
# build folder of this checkout, an optimised build without sanitizers: by
# default a sanitizer build names the release build (build/release, run.sh's
# options; configured on first use). A sanitizer build then makes its
# tables and dictionaries with that folder's generators, which run many
# times faster than its own, and still builds its own generators for their
# unit tests. The data is the same byte for byte either way.
#
# Every build of this folder first brings the other folder's generators up
# to date (target quib_host_tools); a generator that did not change leaves
# the data made with it alone.
#
# A rule names a generator as ${QUIB_TOOL_<name>} in its COMMAND and its
# DEPENDS (a target name in the first case, a program's path in the second).
set(quib_default_host_tools "")
if(QUIB_SANITIZE OR QUIB_UBSAN OR QUIB_TSAN)
  set(quib_default_host_tools ${CMAKE_SOURCE_DIR}/build/release)
endif()
set(QUIB_HOST_TOOLS_DIR "${quib_default_host_tools}" CACHE PATH
    "Build folder whose data generators this build runs (empty: its own)")
set(QUIB_GENERATORS mkromakana mkgrammar mkfkey mkres mkfuncbmp mkexctable mkcosttable mkanccost mkdic
    mkfwddic mkrefdic mkkanjiinfo mkassoc)

if(QUIB_HOST_TOOLS_DIR)
  get_filename_component(QUIB_HOST_TOOLS_DIR "${QUIB_HOST_TOOLS_DIR}" ABSOLUTE
                         BASE_DIR "${CMAKE_SOURCE_DIR}")
  if(QUIB_HOST_TOOLS_DIR STREQUAL CMAKE_BINARY_DIR)
    message(FATAL_ERROR "QUIB_HOST_TOOLS_DIR names this build folder itself")
  endif()
  set(host_tool_paths)
  foreach(tool ${QUIB_GENERATORS})
    set(QUIB_TOOL_${tool} ${QUIB_HOST_TOOLS_DIR}/bin/${tool})
    list(APPEND host_tool_paths ${QUIB_TOOL_${tool}})
  endforeach()
  add_custom_target(quib_host_tools
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${CMAKE_SOURCE_DIR} -DBINARY_DIR=${QUIB_HOST_TOOLS_DIR}
            -P ${CMAKE_SOURCE_DIR}/cmake/quib_host_tools.cmake
    BYPRODUCTS ${host_tool_paths}
    COMMENT "Bringing the data generators of ${QUIB_HOST_TOOLS_DIR} up to date")
else()
  foreach(tool ${QUIB_GENERATORS})
    set(QUIB_TOOL_${tool} ${tool})
  endforeach()
endif()
