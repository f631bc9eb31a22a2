# Keeps every floor of the tree reading downwards: a file may include the
# headers of its own floor and of the floors below it, never one above.
# From the bottom:
#
#   common/     records and packet types several libraries share
#   platform/   Win32 emulation and operating-system services
#   dic/        the dictionary engine
#   modules/    the outside modules; modules/api/ holds the interfaces each
#               module shares with its caller, and a module's folder reads
#               no other module's folder
#   reference/  the dictionary reference
#   ce/         the conversion engine
#   shell/      the input-method shell; it reaches its windows only through
#               shell/ui_services.h, which the windows define
#   ui/         the windows
#   host/       the development host and the quib command line
#   tools/      build-time tools
#
# Two floors hold a lower and an upper part, and the lower part never reads
# the upper one: the inner engine (ce/naka) reaches the session (ce/soto)
# only through ce/naka/session_link.h, which the session defines, and the
# services both libraries share (platform/) know nothing of the core
# library's own (platform/core/).
#
# clickpalette/ stands apart and includes nothing of the others; tests/ may
# include anything. Includes without a folder (a file beside the includer,
# a generated file) are not checked.
#
# cmake -DSOURCE_DIR=<tree> -P check_layers.cmake
set(floors common platform dic modules reference ce shell ui host tools)
set(part_floors "ce/naka<ce/soto" "platform<platform/core")

set(found)
foreach(floor ${floors} clickpalette)
  file(GLOB_RECURSE files ${SOURCE_DIR}/${floor}/*.h ${SOURCE_DIR}/${floor}/*.cpp
       ${SOURCE_DIR}/${floor}/*.inc)
  list(FIND floors ${floor} level)
  foreach(f ${files})
    file(RELATIVE_PATH rel ${SOURCE_DIR} ${f})
    file(STRINGS ${f} includes REGEX "^#[ \t]*include[ \t]*\"[^\"]+\"")
    foreach(line ${includes})
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^\"]+)\".*" "\\1" header "${line}")
      if(NOT header MATCHES "/")
        continue()
      endif()
      string(REGEX REPLACE "/.*" "" target "${header}")
      if(floor STREQUAL "clickpalette")
        set(allowed FALSE)
        if(target STREQUAL "clickpalette")
          set(allowed TRUE)
        endif()
      else()
        list(FIND floors ${target} target_level)
        set(allowed FALSE)
        if(target_level GREATER -1 AND NOT target_level GREATER level)
          set(allowed TRUE)
        endif()
        # A module's folder reads the module interfaces and itself only.
        if(allowed AND floor STREQUAL "modules" AND target STREQUAL "modules")
          string(REGEX REPLACE "^modules/([^/]+)/.*" "\\1" own "${rel}")
          string(REGEX REPLACE "^modules/([^/]+)/.*" "\\1" other "${header}")
          if(NOT other STREQUAL "api" AND NOT other STREQUAL own)
            set(allowed FALSE)
          endif()
        endif()
      endif()
      foreach(pair ${part_floors})
        string(REPLACE "<" ";" pair "${pair}")
        list(GET pair 0 lower)
        list(GET pair 1 upper)
        if(rel MATCHES "^${lower}/" AND NOT rel MATCHES "^${upper}/" AND header MATCHES "^${upper}/")
          set(allowed FALSE)
        endif()
      endforeach()
      if(NOT allowed)
        list(APPEND found "${rel} includes ${header}")
      endif()
    endforeach()
  endforeach()
endforeach()
if(found)
  string(REPLACE ";" "\n  " found "${found}")
  message(FATAL_ERROR "an include reaches up a floor:\n  ${found}")
endif()
