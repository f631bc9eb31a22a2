# Run by the target quib_host_tools (QuibGenerators.cmake): builds the data
# generators (target quib_generators) of the build folder BINARY_DIR,
# configuring it first, with the release build's options (run.sh), when it
# is not configured yet. Set by the caller: SOURCE_DIR, BINARY_DIR.
if(NOT EXISTS "${BINARY_DIR}/build.ninja")
  execute_process(COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${BINARY_DIR}" -G Ninja
                          -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_TESTS=OFF
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "configuring ${BINARY_DIR} failed:\n${output}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build "${BINARY_DIR}" --target quib_generators
                RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "building the data generators of ${BINARY_DIR} failed:\n${output}")
endif()
