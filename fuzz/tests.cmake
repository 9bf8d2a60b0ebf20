# The test suite replays every fuzz target's corpus and fuzzes it briefly, so a change that
# brings back a crash fails the suite. The targets are built apart, by clang (`make fuzzbuild`,
# which `make test` runs); without them these tests are skipped with a line saying so.
include(${CMAKE_SOURCE_DIR}/fuzz/targets.cmake)
set(HARROWMARK_FUZZ_CHECK_SECONDS 15 CACHE STRING "Seconds of random fuzzing per target in the test suite")
foreach(target ${HARROWMARK_FUZZ_TARGETS})
  add_test(NAME fuzz.${target}
           COMMAND bash ${CMAKE_SOURCE_DIR}/fuzz/run.sh check ${HARROWMARK_FUZZ_DIR} ${target} ${HARROWMARK_FUZZ_CHECK_SECONDS})
  set_tests_properties(fuzz.${target} PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 240)
endforeach()
