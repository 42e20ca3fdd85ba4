include(GoogleTest)

# tarnwick_add_test(<name> SOURCES <files...> LIBS <targets...> [GUI])
# Builds one GoogleTest program and registers its cases with CTest.
# GUI tests run on the offscreen Qt platform and are left out of the
# sanitizer build, which covers the non-GUI code only.
function(tarnwick_add_test name)
  cmake_parse_arguments(T "GUI" "" "SOURCES;LIBS" ${ARGN})
  if(T_GUI AND NOT TARNWICK_GUI)
    return()
  endif()
  add_executable(${name} ${T_SOURCES})
  target_link_libraries(${name} PRIVATE ${T_LIBS} tw_test_support GTest::gtest GTest::gtest_main GTest::gmock)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(props ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TARNWICK_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 120 PROPERTIES ${props} TIMEOUT 300)
endfunction()
