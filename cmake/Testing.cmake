include(GoogleTest)

# tarnwick_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI] [LABELS <labels...>])
# Builds one GoogleTest program and registers its cases with CTest.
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
