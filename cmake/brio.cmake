# Helpers that keep each folder's CMakeLists.txt to a few declarative lines.

# brio_library(NAME SOURCES ... DEPENDS ...): a static library rooted at src/.
function(brio_library name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  add_library(${name} STATIC ${ARG_SOURCES})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPENDS})
endfunction()

# brio_test(NAME SOURCES ... DEPENDS ... [LABELS ...]): one GoogleTest executable registered with CTest.
function(brio_test name)
  if(NOT BRIO_TESTS)
    return()
  endif()
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPENDS} brio_testing GTest::gtest GTest::gtest_main)
  target_compile_definitions(${name} PRIVATE BRIO_SOURCE_DIR="${PROJECT_SOURCE_DIR}")
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES LABELS unit)
  # A list does not survive the discovery script's PROPERTIES; the folder's label reaches its tests.
  if(ARG_LABELS)
    set_property(DIRECTORY APPEND PROPERTY LABELS ${ARG_LABELS})
  endif()
endfunction()
