# The unity build of the sanitizer builds (and of an optimised build's data
# generators, see quib_unity_groups): each target compiles the files of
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

# The libraries a target links, and theirs, that are targets of this build.
function(quib_linked_targets target out)
  set(found ${${out}})
  get_target_property(libs ${target} LINK_LIBRARIES)
  get_target_property(interface ${target} INTERFACE_LINK_LIBRARIES)
  foreach(lib ${libs} ${interface})
    if(TARGET ${lib} AND NOT lib IN_LIST found)
      get_target_property(imported ${lib} IMPORTED)
      if(NOT imported)
        list(APPEND found ${lib})
        quib_linked_targets(${lib} found)
      endif()
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

function(quib_unity_groups)
  if(CMAKE_UNITY_BUILD)
    quib_unity_targets(${CMAKE_SOURCE_DIR})
  elseif(CMAKE_BUILD_TYPE MATCHES "^(Release|RelWithDebInfo|MinSizeRel)$"
         AND NOT DEFINED CACHE{CMAKE_UNITY_BUILD})
    # An optimised build compiles the data generators, and the libraries
    # they link, in the same groups: every sanitizer build has them built
    # first (cmake/QuibGenerators.cmake). What no generator links (the
    # core library, most modules) still compiles one file at a time.
    # CMake's unity files name their sources by absolute path, but this
    # costs no shared-cache hits between checkouts: objects with debug
    # information already carry their checkout's folder.
    set(targets)
    foreach(tool ${QUIB_GENERATORS})
      if(TARGET ${tool})
        list(APPEND targets ${tool})
        quib_linked_targets(${tool} targets)
      endif()
    endforeach()
    list(REMOVE_DUPLICATES targets)
    foreach(target ${targets})
      set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP
                            UNITY_BUILD_CODE_BEFORE_INCLUDE "#include <string>")
      if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
        target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
      endif()
    endforeach()
  else()
    return()
  endif()
  include(${CMAKE_SOURCE_DIR}/cmake/unity_groups.cmake)
endfunction()
