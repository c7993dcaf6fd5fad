# Helpers that keep each folder's CMakeLists.txt to a few declarative lines.

# brio_library(NAME [FOLDER F] SOURCES ... DEPENDS ...): a static library of the folder src/F
# (by default the folder of the calling CMakeLists.txt). Headers are included by their path under
# src/ ("scene/entity.h"), but each library's include root shows only its own folder: the root is
# a directory of the build tree holding a link to that folder. A library therefore sees the headers
# of exactly the libraries it links, and an include of a layer above it does not compile.
function(brio_library name)
  cmake_parse_arguments(ARG "" "FOLDER" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_FOLDER)
    file(RELATIVE_PATH ARG_FOLDER ${PROJECT_SOURCE_DIR}/src ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(root ${CMAKE_BINARY_DIR}/include-roots/${name})
  file(REMOVE_RECURSE ${root})  # removes the links of an earlier configuration, not their targets
  get_filename_component(link_parent ${root}/${ARG_FOLDER} DIRECTORY)
  file(MAKE_DIRECTORY ${link_parent})
  file(CREATE_LINK ${PROJECT_SOURCE_DIR}/src/${ARG_FOLDER} ${root}/${ARG_FOLDER} SYMBOLIC)
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${root})
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# brio_test(NAME SOURCES ... DEPENDS ... [LABELS L] [FIXTURE F]): one GoogleTest executable
# registered with CTest; its tests carry the one label L ("script": run again over PUC-Rio Lua),
# else "unit", and require the CTest fixture F when one is named.
function(brio_test name)
  if(NOT BRIO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "LABELS;FIXTURE" "SOURCES;DEPENDS" ${ARGN})
  if(NOT ARG_LABELS)
    set(ARG_LABELS unit)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} brio_testing GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE BRIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  set(properties LABELS ${ARG_LABELS})
  if(ARG_FIXTURE)
    list(APPEND properties FIXTURES_REQUIRED ${ARG_FIXTURE})
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES ${properties})
  if(ARG_LABELS STREQUAL "script")
    set_property(GLOBAL APPEND PROPERTY BRIO_SCRIPT_TESTS ${name})
  endif()
endfunction()
