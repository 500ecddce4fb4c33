# zel_library(<target>
#   SOURCES <files...>           the library's sources (a header-only library gives none)
#   [DEPS <targets...>]          public dependencies
#   [PRIVATE_DEPS <targets...>]  dependencies of the sources only
#   [TESTS <files...>]           GoogleTest sources: one test binary <target>_tests, one CTest entry
#   [TEST_DEPS <targets...>]     extra dependencies of the test binary
#   [TEST_ENV <VAR=value...>]    environment of the CTest entry
#   [TEST_LABELS <labels...>])
function(zel_library target)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;PRIVATE_DEPS;TESTS;TEST_DEPS;TEST_ENV;TEST_LABELS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${target} STATIC ${ARG_SOURCES})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    target_compile_options(${target} PRIVATE ${ZEL_WARNINGS})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARG_DEPS})
  endif()
  if(ARG_TESTS)
    zel_test(${target}_tests SOURCES ${ARG_TESTS} DEPS ${target} ${ARG_TEST_DEPS}
             ENV ${ARG_TEST_ENV} LABELS ${ARG_TEST_LABELS})
  endif()
endfunction()

# zel_test(<binary> SOURCES <files...> [DEPS <targets...>] [ENV <VAR=value...>] [LABELS ...])
# A GoogleTest binary registered with CTest under its own name.
function(zel_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS;ENV;LABELS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} GTest::gmock GTest::gtest_main Threads::Threads)
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES WORKING_DIRECTORY ${CMAKE_CURRENT_SOURCE_DIR})
  if(ARG_ENV)
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
  endif()
  if(ARG_LABELS)
    set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
  endif()
endfunction()

# zel_bench(<name> SOURCES <files...> [DEPS <targets...>]): a benchmark program, never run by the tests.
function(zel_bench name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} Threads::Threads)
  target_compile_options(${name} PRIVATE ${ZEL_WARNINGS})
endfunction()
