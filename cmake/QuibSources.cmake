# Source groups of the two libraries.
#
# platform/*.cpp       built into both libraries (each keeps its own copy of
#                      the host tables, the Win32 emulation and the helpers)
# platform/core/**     core library only
# ce/ reference/ shell/ ui/   core library only
# dic/                 dictionary engine only
#
# New files are picked up by the globs (CONFIGURE_DEPENDS re-runs the glob
# on every build), so adding a source file needs no edit here.

set(QUIB_LIB_DIR ${CMAKE_BINARY_DIR}/lib)
find_package(Threads REQUIRED)

function(quib_glob out)
  set(files)
  foreach(pattern ${ARGN})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${pattern})
    list(APPEND files ${found})
  endforeach()
  set(${out} ${files} PARENT_SCOPE)
endfunction()

file(GLOB QUIB_PLATFORM_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/*.cpp)
quib_glob(QUIB_CORE_SOURCES platform/core/*.cpp ce/*.cpp reference/*.cpp shell/*.cpp ui/*.cpp)
quib_glob(QUIB_DE_SOURCES dic/*.cpp)

# Built-in tables generated at build time from their text under tools/data/
# by a tool of tools/ (the tool checks the text; a bad table fails the build).
set(QUIB_GENERATED_DIR ${CMAKE_BINARY_DIR}/generated)
file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/ce)
set(QUIB_RK_DEFAULT_RULES ${CMAKE_SOURCE_DIR}/tools/data/roma_kana_default.txt)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/ce/roma_kana_default.cpp
  COMMAND ${QUIB_TOOL_mkromakana} --count 245 --flags 0x2 --name stRKDefault
          ${QUIB_RK_DEFAULT_RULES} ${QUIB_GENERATED_DIR}/ce/roma_kana_default.cpp
  DEPENDS ${QUIB_TOOL_mkromakana} ${QUIB_RK_DEFAULT_RULES}
  COMMENT "Generating the default romaji-kana rules")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/ce/roma_kana_default.cpp)
# The analyser's grammar-table sets; the sets that inherit another come
# after it. The review report lands beside the tables.
set(QUIB_GRAMMAR_DIR ${CMAKE_SOURCE_DIR}/tools/data/grammar)
set(QUIB_GRAMMAR_SOURCES)
foreach(set standard colloquial literary regional regional_ks regional_ht regional_ky regional_ch
        regional_cs regional_kt)
  list(APPEND QUIB_GRAMMAR_SOURCES ${QUIB_GRAMMAR_DIR}/${set}.txt)
endforeach()
file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/ce/naka)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/ce/naka/fuzo_tables.cpp
  BYPRODUCTS ${QUIB_GENERATED_DIR}/ce/naka/fuzo_tables_report.txt
  COMMAND ${QUIB_TOOL_mkgrammar} --report ${QUIB_GENERATED_DIR}/ce/naka/fuzo_tables_report.txt
          ${QUIB_GENERATED_DIR}/ce/naka/fuzo_tables.cpp ${QUIB_GRAMMAR_SOURCES}
  DEPENDS ${QUIB_TOOL_mkgrammar} ${QUIB_GRAMMAR_SOURCES}
  COMMENT "Generating the grammar-table sets")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/ce/naka/fuzo_tables.cpp)
file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/platform)
set(QUIB_FKEY_DEFAULT ${CMAKE_SOURCE_DIR}/tools/data/fkey_default.txt)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/platform/fkey_default.cpp
  COMMAND ${QUIB_TOOL_mkfkey} --count 286 ${QUIB_FKEY_DEFAULT} ${QUIB_GENERATED_DIR}/platform/fkey_default.cpp
  DEPENDS ${QUIB_TOOL_mkfkey} ${QUIB_FKEY_DEFAULT}
  COMMENT "Generating the default key assignment")
list(APPEND QUIB_PLATFORM_SOURCES ${QUIB_GENERATED_DIR}/platform/fkey_default.cpp)
# The same text names the function numbers for the session's dispatch tables.
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/fkey_numbers.h
  COMMAND ${QUIB_TOOL_mkfkey} --enum ${QUIB_FKEY_DEFAULT} ${QUIB_GENERATED_DIR}/fkey_numbers.h
  DEPENDS ${QUIB_TOOL_mkfkey} ${QUIB_FKEY_DEFAULT}
  COMMENT "Generating the function-number names")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/fkey_numbers.h)
# The core's own resources: pictures and strings that the window layer's
# resource calls find by name or number.
file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/platform/core)
set(QUIB_UI_RESOURCES ${CMAKE_SOURCE_DIR}/tools/data/ui_resources.txt)
# The function buttons' pictures are drawn from fixed bitmap fonts (the
# xfonts-shinonome package), never from whatever fonts the build machine
# matches, so that every build draws the same pixels.
set(QUIB_BUTTON_FONT_DIR /usr/share/fonts/X11/misc CACHE PATH "The bitmap fonts of the function buttons")
set(QUIB_BUTTON_FONTS ${QUIB_BUTTON_FONT_DIR}/shnmk12.pcf.gz ${QUIB_BUTTON_FONT_DIR}/shnm6x12r.pcf.gz
    ${QUIB_BUTTON_FONT_DIR}/shnmk16.pcf.gz ${QUIB_BUTTON_FONT_DIR}/shnm8x16r.pcf.gz)
foreach(font ${QUIB_BUTTON_FONTS})
  if(NOT EXISTS ${font})
    message(FATAL_ERROR "${font} is missing: install xfonts-shinonome (tools/setup.sh lists it)")
  endif()
endforeach()
list(GET QUIB_BUTTON_FONTS 0 QUIB_BUTTON_FULL12)
list(GET QUIB_BUTTON_FONTS 1 QUIB_BUTTON_HALF12)
list(GET QUIB_BUTTON_FONTS 2 QUIB_BUTTON_FULL16)
list(GET QUIB_BUTTON_FONTS 3 QUIB_BUTTON_HALF16)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/platform/core/func_buttons.txt
  COMMAND ${QUIB_TOOL_mkfuncbmp} --font12 ${QUIB_BUTTON_FULL12} ${QUIB_BUTTON_HALF12} --font16 ${QUIB_BUTTON_FULL16}
          ${QUIB_BUTTON_HALF16} ${QUIB_GENERATED_DIR}/platform/core/func_buttons.txt ${QUIB_UI_RESOURCES}
          ${CMAKE_SOURCE_DIR}/tools/data/status_pictures.txt
  DEPENDS ${QUIB_TOOL_mkfuncbmp} ${QUIB_UI_RESOURCES} ${CMAKE_SOURCE_DIR}/tools/data/status_pictures.txt ${QUIB_BUTTON_FONTS}
  COMMENT "Drawing the function buttons' pictures")
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/platform/core/ui_resources.cpp
  COMMAND ${QUIB_TOOL_mkres} ${QUIB_GENERATED_DIR}/platform/core/ui_resources.cpp ${QUIB_UI_RESOURCES}
          ${QUIB_GENERATED_DIR}/platform/core/func_buttons.txt
  DEPENDS ${QUIB_TOOL_mkres} ${QUIB_UI_RESOURCES} ${QUIB_GENERATED_DIR}/platform/core/func_buttons.txt
  COMMENT "Generating the library's resources")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/platform/core/ui_resources.cpp)

file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/dic)
set(QUIB_EXCEPTION_WORDS ${CMAKE_SOURCE_DIR}/tools/data/exception_words.txt)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/dic/exception_table.cpp
  COMMAND ${QUIB_TOOL_mkexctable} ${QUIB_EXCEPTION_WORDS} ${QUIB_GENERATED_DIR}/dic/exception_table.cpp
  DEPENDS ${QUIB_TOOL_mkexctable} ${QUIB_EXCEPTION_WORDS}
  COMMENT "Generating the exception-word table")
list(APPEND QUIB_DE_SOURCES ${QUIB_GENERATED_DIR}/dic/exception_table.cpp)

# The connection-cost table, from its texts and the installed mecab-ipadic
# (lexicon, context ids and matrix.def); tools/mkcosttable reports its
# choices in connection_cost_report.txt beside the generated source.
file(MAKE_DIRECTORY ${QUIB_GENERATED_DIR}/ce/naka)
set(QUIB_IPADIC_DIR /usr/share/mecab/dic/ipadic CACHE PATH "The mecab-ipadic sources")
set(QUIB_COST_TEXTS ${CMAKE_SOURCE_DIR}/tools/data/cost_table_words.txt
                    ${CMAKE_SOURCE_DIR}/tools/data/cost_table_choices.txt)
file(GLOB QUIB_COST_IPADIC ${QUIB_IPADIC_DIR}/*.csv ${QUIB_IPADIC_DIR}/*-id.def
     ${QUIB_IPADIC_DIR}/matrix.def)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/ce/naka/connection_cost_table.cpp
  BYPRODUCTS ${QUIB_GENERATED_DIR}/ce/naka/connection_cost_report.txt
  COMMAND ${QUIB_TOOL_mkcosttable} --ipadic ${QUIB_IPADIC_DIR}
          --report ${QUIB_GENERATED_DIR}/ce/naka/connection_cost_report.txt
          ${QUIB_COST_TEXTS} ${QUIB_GENERATED_DIR}/ce/naka/connection_cost_table.cpp
  DEPENDS ${QUIB_TOOL_mkcosttable} ${QUIB_COST_TEXTS} ${QUIB_COST_IPADIC}
  COMMENT "Generating the connection-cost table")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/ce/naka/connection_cost_table.cpp)

# The ancillary words' prices, from libkkc-data's language model;
# tools/mkanccost lists them in ancillary_price_report.txt.
set(QUIB_KKC_MODEL_DIR /usr/lib/${CMAKE_LIBRARY_ARCHITECTURE}/libkkc/models/sorted3
    CACHE PATH "libkkc-data's language model")
file(GLOB QUIB_ANC_MODEL ${QUIB_KKC_MODEL_DIR}/data.1gram* ${QUIB_KKC_MODEL_DIR}/data.2gram)
add_custom_command(
  OUTPUT ${QUIB_GENERATED_DIR}/ce/naka/ancillary_price_tables.cpp
  BYPRODUCTS ${QUIB_GENERATED_DIR}/ce/naka/ancillary_price_report.txt
  COMMAND ${QUIB_TOOL_mkanccost} --model ${QUIB_KKC_MODEL_DIR}
          --report ${QUIB_GENERATED_DIR}/ce/naka/ancillary_price_report.txt
          ${QUIB_GENERATED_DIR}/ce/naka/ancillary_price_tables.cpp
  DEPENDS ${QUIB_TOOL_mkanccost} ${QUIB_ANC_MODEL}
  COMMENT "Generating the ancillary words' prices")
list(APPEND QUIB_CORE_SOURCES ${QUIB_GENERATED_DIR}/ce/naka/ancillary_price_tables.cpp)

function(quib_object_library name)
  set(sources ${ARGN})
  if(NOT sources)
    # A group with no sources yet still yields a target.
    set(sources ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} OBJECT ${sources})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR})
  target_compile_options(${name} PRIVATE -fvisibility=hidden -fvisibility-inlines-hidden)
  target_compile_definitions(${name} PUBLIC QUIB_VERSION="${PROJECT_VERSION}")
endfunction()

quib_object_library(quib_platform ${QUIB_PLATFORM_SOURCES})
quib_object_library(quibx3core_objs ${QUIB_CORE_SOURCES})
quib_object_library(quibx3de_objs ${QUIB_DE_SOURCES})
target_compile_definitions(quibx3core_objs PUBLIC QUIB_CORE_LIBRARY=1)
# Generated headers are included by their bare name.
target_include_directories(quibx3core_objs PRIVATE ${QUIB_GENERATED_DIR})
# The core's window layer (platform/core/win/) draws with cairo and Pango and
# shows its windows on X11 through GDK 3. Only its own files see their
# headers; the core and its test programs link them; the dictionary engine
# links none of it.
find_package(PkgConfig REQUIRED)
pkg_check_modules(QUIB_GUI REQUIRED IMPORTED_TARGET gdk-3.0 pangocairo fontconfig x11)
file(GLOB QUIB_WIN_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/platform/core/win/*.cpp)
set(QUIB_GUI_SYSTEM_INCLUDES)
foreach(dir ${QUIB_GUI_INCLUDE_DIRS})
  list(APPEND QUIB_GUI_SYSTEM_INCLUDES -isystem ${dir})
endforeach()
set_source_files_properties(${QUIB_WIN_SOURCES} PROPERTIES COMPILE_OPTIONS "${QUIB_GUI_SYSTEM_INCLUDES}")
target_link_libraries(quibx3core_objs PUBLIC $<LINK_ONLY:PkgConfig::QUIB_GUI>)
# On x86-64 the core library itself links none of them: its calls go
# through platform/core/win/gui_entry_points.cpp, which loads the libraries
# at the first call, so a process that only converts never loads them. A
# call not listed in gui_calls.inc there is an undefined reference when the
# core links. The test programs link the object files and the libraries.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64)$")
  set(QUIB_LAZY_GUI ON)
  set_property(SOURCE ${CMAKE_SOURCE_DIR}/platform/core/win/gui_entry_points.cpp APPEND
               PROPERTY COMPILE_DEFINITIONS QUIB_LAZY_GUI=1)
  set(QUIB_CORE_GUI_LINK)
else()
  set(QUIB_CORE_GUI_LINK $<LINK_ONLY:PkgConfig::QUIB_GUI>)
endif()
target_compile_definitions(quibx3de_objs PUBLIC QUIB_DE_LIBRARY=1)
find_library(QUIB_LIBMD md REQUIRED)
target_link_libraries(quibx3de_objs PUBLIC ${QUIB_LIBMD})
# The sanitizer build compiles the dictionary engine with light
# optimisation: its tests store and cut off tens of thousands of words
# through small accessors of the block index, which unoptimised took most of
# their time. The sanitizers check the same code either way.
if(QUIB_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
  target_compile_options(quibx3de_objs PRIVATE -O1)
endif()
target_link_libraries(quib_platform PUBLIC Threads::Threads ${CMAKE_DL_LIBS})

# The module files are named exactly quibx3core.so and quibx3de.so: the
# module-path getters build these names. Only the symbols listed in each
# library's export map are visible.
function(quib_shared_library name objs map)
  add_library(${name} SHARED $<TARGET_OBJECTS:quib_platform> $<TARGET_OBJECTS:${objs}>)
  target_link_libraries(${name} PRIVATE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" SUFFIX ".so"
                        LIBRARY_OUTPUT_DIRECTORY ${QUIB_LIB_DIR}
                        LINK_DEPENDS ${map})
  target_link_options(${name} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
endfunction()

quib_shared_library(quibx3core quibx3core_objs ${CMAKE_SOURCE_DIR}/platform/quibx3core.map
                    Threads::Threads ${CMAKE_DL_LIBS} ${QUIB_CORE_GUI_LINK})
# GLib's type system cannot be unloaded, and the core's GUI entry points
# keep the libraries' addresses: the core stays once loaded.
target_link_options(quibx3core PRIVATE -Wl,-z,nodelete)
quib_shared_library(quibx3de quibx3de_objs ${CMAKE_SOURCE_DIR}/dic/quibx3de.map
                    Threads::Threads ${CMAKE_DL_LIBS} ${QUIB_LIBMD})
