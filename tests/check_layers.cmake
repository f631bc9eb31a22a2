# Keeps the platform layer on the ground floor: no file under platform/
# includes a header of a folder above it. The shared record headers are the
# contract between the layers and may be included from anywhere: the
# engine's headers of ce/header/ and the dictionary request records of
# common/dic_request.h.
file(GLOB_RECURSE files ${SOURCE_DIR}/platform/*.h ${SOURCE_DIR}/platform/*.cpp)
set(found)
foreach(f ${files})
  file(STRINGS ${f} includes REGEX "^#include \"[^\"]+\"")
  foreach(line ${includes})
    string(REGEX REPLACE "^#include \"([^\"]+)\".*" "\\1" header "${line}")
    if(header MATCHES "^platform/" OR header MATCHES "^common/" OR
       header STREQUAL "common/dic_request.h" OR NOT header MATCHES "/")
      continue()
    endif()
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    list(APPEND found "${rel} includes ${header}")
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "platform/ reaches up:\n  ${found}")
endif()
