include(GoogleTest)

# tarnwick_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
# Builds one GoogleTest program and registers its cases with CTest. The
# program reuses the precompiled GoogleTest and standard headers.
# GUI tests run on the offscreen Qt platform, carry the label "gui" and are
# left out of the sanitizer builds, which cover the non-GUI code only.
# Programs whose tests share state between threads carry the label "race":
# the ThreadSanitizer run picks them by it and builds them through the
# target race_tests (tarnwick_add_race_target, after every test folder).
function(tarnwick_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(T_GUI AND NOT TARNWICK_GUI)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  tarnwick_links_qt(links_qt ${T_LIBS})
  if(links_qt)
    target_precompile_headers(${name} REUSE_FROM tw_qt_test_pch)
  else()
    target_precompile_headers(${name} REUSE_FROM tw_test_pch)
  endif()
  add_dependencies(test_programs ${name})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tw_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(labels ${T_LABELS})
  if("race" IN_LIST labels)
    set_property(GLOBAL APPEND PROPERTY TARNWICK_RACE_TESTS ${name})
  endif()
  if(T_GUI)
    list(APPEND labels gui)
  endif()
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES TIMEOUT 300)
  # The discovery flattens list-valued properties (two labels, two variables),
  # so the lists are set on the discovered tests afterwards by a script that
  # CTest runs after the discovery's own.
  set(script "${CMAKE_CURRENT_BINARY_DIR}/${name}_properties.cmake")
  set(text "if(${name}_TESTS)\n  set_tests_properties(\${${name}_TESTS} PROPERTIES ENVIRONMENT ")
  string(APPEND text "\"QT_QPA_PLATFORM=offscreen;TARNWICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}\"")
  if(labels)
    string(APPEND text " LABELS \"${labels}\"")
  endif()
  file(WRITE "${script}" "${text})\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${script}")
endfunction()

# One target that builds every program labelled "race", so the
# ThreadSanitizer run builds just those.
function(tarnwick_add_race_target)
  get_property(programs GLOBAL PROPERTY TARNWICK_RACE_TESTS)
  add_custom_target(race_tests)
  if(programs)
    add_dependencies(race_tests ${programs})
  endif()
endfunction()

# Every test program, so a tree that only runs tests (the address-sanitizer
# tree) builds what they need and nothing else.
add_custom_target(test_programs)

# The precompiled headers the test programs reuse: GoogleTest and the
# standard headers most tests include. Each belongs to an executable, so it
# is compiled as position-independent executable code like the tests; the
# one for tests that link Qt also takes Qt's -fPIC and QT_CORE_LIB. Qt's own
# headers stay out: a header compiled with other Qt definitions (keywords,
# widgets) than a test's would not be used.
set(TW_TEST_PCH_HEADERS <gtest/gtest.h> <algorithm> <atomic> <chrono> <cmath> <cstdint> <filesystem> <functional>
    <memory> <optional> <string> <thread> <vector>)
add_executable(tw_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
target_link_libraries(tw_test_pch PRIVATE GTest::gtest)
target_precompile_headers(tw_test_pch PRIVATE ${TW_TEST_PCH_HEADERS})
if(TARNWICK_GUI)
  add_executable(tw_qt_test_pch EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/test_pch.cpp)
  target_link_libraries(tw_qt_test_pch PRIVATE GTest::gtest Qt6::Core)
  target_precompile_headers(tw_qt_test_pch PRIVATE ${TW_TEST_PCH_HEADERS})
endif()

# tarnwick_links_qt(<out> <targets...>): whether any of the targets, or what
# they pass on to their users, is a Qt library.
function(tarnwick_links_qt out)
  set(todo ${ARGN})
  set(seen "")
  while(todo)
    list(POP_FRONT todo lib)
    if(lib MATCHES "^Qt6?::")
      set(${out} TRUE PARENT_SCOPE)
      return()
    endif()
    if(lib IN_LIST seen OR NOT TARGET ${lib})
      continue()
    endif()
    list(APPEND seen ${lib})
    get_target_property(passed ${lib} INTERFACE_LINK_LIBRARIES)
    if(passed)
      list(APPEND todo ${passed})
    endif()
  endwhile()
  set(${out} FALSE PARENT_SCOPE)
endfunction()
