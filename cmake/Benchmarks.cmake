# tarnwick_add_benchmark(<name> SOURCES <files...> LIBS <targets...> [GUI]
#                        [SMOKE_ARGS <arguments...>])
# Builds one benchmark program of benchmarks/ and registers its smoke run:
# CTest test "<name>.smoke" (label "bench-smoke", GUI ones also "gui") runs
# the program once with SMOKE_ARGS, by default "--smoke". With it the program
# works at a tiny size (benchmarks/bench_options.h) and exits non-zero when
# one of its checks fails (for example two ways of computing that must agree
# do not), so a broken benchmark is noticed in every test run. Speed goals
# are printed, never checked in a smoke run. The full run is the program
# without arguments, started by hand.
function(tarnwick_add_benchmark name)
  cmake_parse_arguments(B "GUI" "" "SOURCES;LIBS;SMOKE_ARGS" ${ARGN})
  if(B_GUI AND NOT TARNWICK_GUI)
    return()
  endif()
  if(NOT B_SMOKE_ARGS)
    set(B_SMOKE_ARGS --smoke)
  endif()
  add_executable(${name} ${B_SOURCES})
  target_link_libraries(${name} PRIVATE ${B_LIBS})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  set(labels bench-smoke)
  if(B_GUI)
    list(APPEND labels gui)
  endif()
  add_test(NAME ${name}.smoke COMMAND ${name} ${B_SMOKE_ARGS})
  set_tests_properties(${name}.smoke PROPERTIES
    LABELS "${labels}" TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
