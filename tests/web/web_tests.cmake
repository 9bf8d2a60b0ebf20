# The web build's tests (tests/web): the stored level proofs replayed by the web build's engine
# under Node beside the desktop game, and the game played in Debian's chromium. The web build is
# made apart, by emcc (`make web`, which `make test` runs); without it these tests are skipped
# with a line saying so.
set(HARROWMARK_WEB_DIR "${CMAKE_SOURCE_DIR}/build/web" CACHE PATH "Where make web writes the site and the Node engine")
find_program(HARROWMARK_NODE node)
if(HARROWMARK_NODE)
  add_test(NAME web.level_proofs
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${HARROWMARK_WEB_DIR} ${CMAKE_SOURCE_DIR}/tests/web/proofs.test.mjs)
  set_tests_properties(web.level_proofs PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900
                       ENVIRONMENT "HARROWMARK_BINARY=$<TARGET_FILE:harrowmark>")
  add_test(NAME web.browser
           COMMAND bash ${CMAKE_SOURCE_DIR}/tests/web/run.sh ${HARROWMARK_WEB_DIR} ${CMAKE_SOURCE_DIR}/tests/web/browser.test.mjs)
  set_tests_properties(web.browser PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 900)
endif()
