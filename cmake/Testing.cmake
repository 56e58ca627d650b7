# vlq_add_gtest(<name> [SERIAL] LABELS <label> SOURCES <file>... LIBS <target>...)
# A GoogleTest program. Natively each test case becomes a ctest test; in the Windows build the
# program is one ctest test, run under Wine through the cross-compiling emulator. SERIAL: its
# tests run while no other test does (tests that show windows on the one shared screen).
function(vlq_add_gtest name)
  cmake_parse_arguments(ARG "SERIAL" "" "LABELS;SOURCES;LIBS" ${ARGN})
  set(serial)
  if(ARG_SERIAL)
    set(serial RUN_SERIAL TRUE)
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src ${PROJECT_SOURCE_DIR}/tests)
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name})
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}" ${serial})
  else()
    include(GoogleTest)
    # Discovery writes the properties into a generated file as plain words: one label only.
    list(LENGTH ARG_LABELS label_count)
    if(NOT label_count EQUAL 1)
      message(FATAL_ERROR "${name}: give one label")
    endif()
    gtest_discover_tests(${name} PROPERTIES LABELS ${ARG_LABELS} ${serial} DISCOVERY_TIMEOUT 30
                         NO_PRETTY_VALUES)
  endif()
endfunction()
