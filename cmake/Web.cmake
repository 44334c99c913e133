# The browser build (emcmake, see scripts/build-web): the same game library and main.cpp,
# linked by emscripten against the web raylib in .deps-web/raylib. Its data is the folder
# VELKORA_WEB_DATA, staged by scripts/build-web from the desktop build's assets; it is
# packed into velkora.data and appears as /resources in the page's file system.
set(VELKORA_WEB_DATA "" CACHE PATH "The staged folder that holds resources/ for the browser")
if(NOT IS_DIRECTORY "${VELKORA_WEB_DATA}/resources")
    message(FATAL_ERROR "VELKORA_WEB_DATA must name a folder holding resources/ (scripts/build-web stages it)")
endif()

set(VELKORA_WEB_LINK_OPTIONS
    -sUSE_GLFW=3
    -sALLOW_MEMORY_GROWTH=1
    -sINITIAL_MEMORY=67108864
    -sFORCE_FILESYSTEM=1
    # The page is our own (packaging/web/index.html): emcc's HTML minifier crashes here.
    -sMINIFY_HTML=0
    "--preload-file=${VELKORA_WEB_DATA}/resources@/resources")
# The page's own code that the game calls and answers: the saved files kept in IndexedDB,
# merged file by file, and the tab being hidden or closed.
set(VELKORA_WEB_PRE_JS save-merge.js saves.js page-lifecycle.js)
list(TRANSFORM VELKORA_WEB_PRE_JS PREPEND "${CMAKE_SOURCE_DIR}/packaging/web/")
foreach(script ${VELKORA_WEB_PRE_JS})
    list(APPEND VELKORA_WEB_LINK_OPTIONS "--pre-js=${script}")
endforeach()

target_link_options(velkora PRIVATE ${VELKORA_WEB_LINK_OPTIONS})
set_target_properties(velkora PROPERTIES SUFFIX ".js" LINK_DEPENDS "${VELKORA_WEB_PRE_JS}")

# The verifier, built by emscripten as the page's game is and run by node: the browser
# build's own simulation replaying files from the command line, so that what it reaches can
# be set beside the Linux and Windows verifiers'.
target_link_options(velkora-verify PRIVATE
    -sUSE_GLFW=3
    -sENVIRONMENT=node
    -sNODERAWFS=1
    -sEXIT_RUNTIME=1
    -sALLOW_MEMORY_GROWTH=1
    # Read its wasm from disk at once: emscripten's asynchronous start fetches it by URL,
    # which node's own fetch refuses for a file path.
    -sWASM_ASYNC_COMPILATION=0)
set_target_properties(velkora-verify PROPERTIES SUFFIX ".js")
