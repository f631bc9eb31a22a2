# The layer check over a small tree: it names every include that reaches up
# a floor, with the file, and passes the includes that read downwards.
#
# cmake -DCHECK=<check_layers.cmake> -DWORK_DIR=<scratch folder> -P check_layers_test.cmake
function(put path text)
  file(WRITE ${tree}/${path} "${text}\n")
endfunction()

function(run_check out_result out_output)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${tree} -P ${CHECK}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  set(${out_result} ${result} PARENT_SCOPE)
  set(${out_output} "${output}" PARENT_SCOPE)
endfunction()

set(tree ${WORK_DIR}/layers)
file(REMOVE_RECURSE ${tree})

# Includes that read downwards, sideways within a floor, or not at all.
put(common/record.h "#include <cstddef>")
put(platform/service.h "#include \"common/record.h\"\n#include \"platform/other.h\"")
put(modules/api/entry.h "#include \"platform/service.h\"")
put(modules/one/one.cpp "#include \"modules/api/entry.h\"\n#include \"modules/one/one.h\"\n#include \"dic/dic.h\"")
put(shell/controller.cpp "#include \"shell/ui_services.h\"\n#include \"ce/engine.h\"")
put(ui/window.cpp "#include \"shell/blocks.h\"\n#include \"ui/window.h\"\n#include \"generated.inc\"")
put(host/main.cpp "#include \"ui/window.h\"\n#include \"modules/one/format.h\"")
put(ce/soto/session.cpp "#include \"ce/naka/analysis.h\"\n#include \"ce/naka/session_link.h\"")
put(ce/naka/analysis.cpp "#include \"ce/naka/session_link.h\"\n#include \"ce/engine.h\"")
put(platform/core/keys.cpp "#include \"platform/service.h\"\n#include \"platform/core/keys.h\"")
put(clickpalette/palette.cpp "#include \"clickpalette/palette.h\"")
put(tests/ui/window_test.cpp "#include \"tools/mkdic/reader.h\"")
run_check(result output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the check refused a tree that reads downwards:\n${output}")
endif()

# Each of these reaches up, or across where no floor may.
put(platform/reaches_up.h "#include \"common/record.h\"\n#include \"ce/header/engine.h\"")
put(dic/dic.cpp "#  include \"modules/api/entry.h\"")
put(modules/two/two.cpp "#include \"modules/one/one.h\"")
put(reference/drm.cpp "#include \"ce/convert_engine.h\"")
put(shell/menu.cpp "#include \"ui/status_wnd.h\"")
put(clickpalette/window.cpp "#include \"platform/win_define.h\"")
put(ce/naka/sep.cpp "#include \"ce/soto/cmanager.h\"")
put(platform/paths.cpp "#include \"platform/core/settings.h\"")
run_check(result output)
if(result EQUAL 0)
  message(FATAL_ERROR "the check passed a tree with upward includes:\n${output}")
endif()
foreach(expected
        "platform/reaches_up.h includes ce/header/engine.h"
        "dic/dic.cpp includes modules/api/entry.h"
        "modules/two/two.cpp includes modules/one/one.h"
        "reference/drm.cpp includes ce/convert_engine.h"
        "shell/menu.cpp includes ui/status_wnd.h"
        "clickpalette/window.cpp includes platform/win_define.h"
        "ce/naka/sep.cpp includes ce/soto/cmanager.h"
        "platform/paths.cpp includes platform/core/settings.h")
  string(FIND "${output}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the check did not name \"${expected}\":\n${output}")
  endif()
endforeach()
foreach(sound "platform/reaches_up.h includes common/record.h"
        "modules/one/one.cpp includes modules/api/entry.h" "ui/window.cpp includes shell/blocks.h"
        "host/main.cpp includes modules/one/format.h" "tests/ui/window_test.cpp"
        "ce/soto/session.cpp" "ce/naka/analysis.cpp" "platform/core/keys.cpp")
  string(FIND "${output}" "${sound}" at)
  if(NOT at EQUAL -1)
    message(FATAL_ERROR "the check named a sound include (${sound}):\n${output}")
  endif()
endforeach()
message("ok")
