# The web build's two programs, from the same objects as the desktop's game:
#  - site/harrowmark.{js,wasm,data}: the game in a browser page (web/index.html), its assets
#    packed beside it, the profile in the browser's storage;
#  - node/harrowmark.js: the same engine for Node, headless, on the machine's files (the tests
#    replay the level proofs with it).
set(HARROWMARK_WEB_SOURCE_DIR ${CMAKE_SOURCE_DIR}/web)
set(HARROWMARK_WEB_OUTPUT ${CMAKE_BINARY_DIR} CACHE PATH "Where the site/ and node/ folders of the web build go")
set(HARROWMARK_SITE_DIR ${HARROWMARK_WEB_OUTPUT}/site)
set(HARROWMARK_FONT_FILE /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)

set(HARROWMARK_WEB_LINK_OPTIONS
    -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=67108864
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -lopenal
    "--js-library=${HARROWMARK_WEB_SOURCE_DIR}/library.js")

add_executable(harrowmark ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_compile_options(harrowmark PRIVATE ${HARROWMARK_WARNINGS})
target_link_libraries(harrowmark PRIVATE ${HARROWMARK_LIBRARIES})
set_target_properties(harrowmark PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HARROWMARK_SITE_DIR})
# The assets and the font are packed into harrowmark.data at the paths the game reads them from.
target_link_options(harrowmark PRIVATE ${HARROWMARK_WEB_LINK_OPTIONS}
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=Harrowmark -sINVOKE_RUN=0 -sEXIT_RUNTIME=0
    -sEXPORTED_RUNTIME_METHODS=FS,IDBFS,callMain,UTF8ToString,allocateUTF8 -sEXPORTED_FUNCTIONS=_main,_malloc,_free -lidbfs.js
    "--pre-js=${HARROWMARK_WEB_SOURCE_DIR}/pre.js"
    "--preload-file=${CMAKE_SOURCE_DIR}/assets@/assets"
    "--preload-file=${HARROWMARK_FONT_FILE}@${HARROWMARK_FONT_FILE}")
set_property(TARGET harrowmark APPEND PROPERTY LINK_DEPENDS
    ${HARROWMARK_WEB_SOURCE_DIR}/pre.js ${HARROWMARK_WEB_SOURCE_DIR}/library.js)

add_executable(harrowmark-node ${CMAKE_SOURCE_DIR}/src/main.cpp)
target_compile_options(harrowmark-node PRIVATE ${HARROWMARK_WARNINGS})
target_link_libraries(harrowmark-node PRIVATE ${HARROWMARK_LIBRARIES})
set_target_properties(harrowmark-node PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${HARROWMARK_WEB_OUTPUT}/node OUTPUT_NAME harrowmark)
target_link_options(harrowmark-node PRIVATE ${HARROWMARK_WEB_LINK_OPTIONS}
    -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1
    # Node has fetch now, which this Emscripten would try on the wasm file's path: it is read
    # from disk and compiled at once instead.
    -sWASM_ASYNC_COMPILATION=0)
set_property(TARGET harrowmark-node APPEND PROPERTY LINK_DEPENDS ${HARROWMARK_WEB_SOURCE_DIR}/library.js)

# The page, its manifest, icons and service worker beside the game; the service worker's cache
# is named after a digest of every file of the site, so a new build replaces the cached one.
file(GLOB HARROWMARK_WEB_PAGE_FILES CONFIGURE_DEPENDS ${HARROWMARK_WEB_SOURCE_DIR}/site/*)
add_custom_target(harrowmark-site ALL
    COMMAND node ${HARROWMARK_WEB_SOURCE_DIR}/assemble-site.mjs ${HARROWMARK_WEB_SOURCE_DIR}/site ${HARROWMARK_SITE_DIR}
    DEPENDS harrowmark ${HARROWMARK_WEB_PAGE_FILES} ${HARROWMARK_WEB_SOURCE_DIR}/assemble-site.mjs
    COMMENT "Writing the site's page, manifest and service worker")
