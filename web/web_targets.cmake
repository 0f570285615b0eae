# The web build's two programs. The page's game (haulage_page: haulage.js, haulage.wasm and the
# game's files as haulage.data, loaded by web/index.html) and the command-line game under node
# (haulage: app/main.cpp, with the machine's own files through NODERAWFS), which runs the scenario
# scripts on the same WebAssembly code as the page.
# SDL built from its own sources (not emscripten's port) calls two of emscripten's JavaScript
# helpers that the link must then bring in by name (listed in a file: their names start with $).
set(HAULAGE_WEB_COMMON_LINK -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=128MB -sFETCH=1 -sMIN_WEBGL_VERSION=2
    -sMAX_WEBGL_VERSION=2 -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.txt
    --js-library ${CMAKE_SOURCE_DIR}/web/library_node_http.js)

target_link_options(haulage PRIVATE ${HAULAGE_WEB_COMMON_LINK} -sNODERAWFS=1 -sENVIRONMENT=node -sEXIT_RUNTIME=1
    -sWASM_ASYNC_COMPILATION=0 --pre-js ${CMAKE_SOURCE_DIR}/web/node_pre.js)
set_property(TARGET haulage APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/node_pre.js
    ${CMAKE_SOURCE_DIR}/web/library_node_http.js)

# The interface's font comes from the system's fonts-dejavu-core, bundled where the game looks first.
set(HAULAGE_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf CACHE FILEPATH "The font the page bundles")
add_executable(haulage_page app/main_web.cpp)
target_include_directories(haulage_page PRIVATE ${CMAKE_SOURCE_DIR})
target_link_libraries(haulage_page PRIVATE haulage_game haulage_engine)
set_target_properties(haulage_page PROPERTIES OUTPUT_NAME haulage RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(haulage_page PRIVATE ${HAULAGE_WEB_COMMON_LINK}
    -sENVIRONMENT=web -lidbfs.js
    --pre-js ${CMAKE_SOURCE_DIR}/web/pre.js
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/scenes@/game/scenes"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/game/assets"
    "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/po@/game/po"
    "SHELL:--preload-file ${HAULAGE_WEB_FONT}@/game/assets/fonts/DejaVuSans.ttf"
    "SHELL:--exclude-file *.blend")
set_property(TARGET haulage_page APPEND PROPERTY LINK_DEPENDS ${CMAKE_SOURCE_DIR}/web/pre.js
    ${CMAKE_SOURCE_DIR}/web/library_node_http.js)
