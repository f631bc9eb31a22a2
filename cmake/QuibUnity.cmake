# The unity build of the sanitizer builds: each target compiles the files of
# one group (cmake/unity_groups.cmake) as one translation unit, which parses
# their common headers once instead of once a file. Files in no group (new
# ones, and those that clash with every group) compile on their own.
#
# A group's files must not define the same file-scope name twice nor spell
# a macro another defines: cmake/unity_clashes.py finds such clashes over
# every file of a target and writes the groups again (see
# docs/building-and-testing.md). The groups are fixed, not CMake's batches,
# so that a file added to a folder never moves others into a new batch.
#
# Call quib_unity_groups() once, after every folder with targets was added.
function(quib_unity_group target number)
  if(NOT TARGET ${target})
    return()
  endif()
  set(files)
  foreach(file ${ARGN})
    if(EXISTS ${CMAKE_SOURCE_DIR}/${file})
      list(APPEND files ${CMAKE_SOURCE_DIR}/${file})
    endif()
  endforeach()
  if(files)
    set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES
                                UNITY_GROUP ${target}_${number})
  endif()
endfunction()

function(quib_unity_targets dir)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target ${targets})
    get_target_property(type ${target} TYPE)
    if(NOT type STREQUAL "UTILITY" AND NOT type STREQUAL "INTERFACE_LIBRARY")
      # cm_wcs.h adds WCHAR overloads of C's wide-string calls to the
      # global namespace; <string> must see the C library's alone, as it
      # does when it comes first in a file.
      set_target_properties(${target} PROPERTIES UNITY_BUILD_MODE GROUP
                            UNITY_BUILD_CODE_BEFORE_INCLUDE "#include <string>")
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir ${subdirs})
    quib_unity_targets(${subdir})
  endforeach()
endfunction()

function(quib_unity_groups)
  if(NOT CMAKE_UNITY_BUILD)
    return()
  endif()
  quib_unity_targets(${CMAKE_SOURCE_DIR})
  include(${CMAKE_SOURCE_DIR}/cmake/unity_groups.cmake)
endfunction()
