# The tests that open a real window and draw with OpenGL: one program run inside its own X
# server (Xvfb), so they pass on machines without a display. The other tests never need X.
file(GLOB HARROWMARK_WINDOW_TEST_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/window/*.cpp)
add_executable(harrowmark_window_tests ${HARROWMARK_WINDOW_TEST_SOURCES})
target_compile_options(harrowmark_window_tests PRIVATE ${HARROWMARK_WARNINGS})
target_include_directories(harrowmark_window_tests PRIVATE ${CMAKE_SOURCE_DIR}/tests)
target_compile_definitions(harrowmark_window_tests PRIVATE
  HARROWMARK_TEST_DIR="${CMAKE_SOURCE_DIR}/tests"
  HARROWMARK_BINARY="$<TARGET_FILE:harrowmark>")
target_link_libraries(harrowmark_window_tests PRIVATE ${HARROWMARK_LIBRARIES} GTest::gtest GTest::gtest_main)
add_dependencies(harrowmark_window_tests harrowmark)
find_program(HARROWMARK_XVFB_RUN xvfb-run REQUIRED)
add_test(NAME window_tests
  COMMAND ${HARROWMARK_XVFB_RUN} -a -s "-screen 0 1280x1024x24 -nolisten tcp"
          $<TARGET_FILE:harrowmark_window_tests>)
# Mesa and X11 keep allocations until the process ends; leak reports would only name theirs.
set_tests_properties(window_tests PROPERTIES TIMEOUT 300 ENVIRONMENT "ASAN_OPTIONS=detect_leaks=0")
