# The web build's libraries: built from Debian's source packages by scripts/web-deps into
# HAULAGE_WEB_DEPS/prefix, and named here as the targets the desktop build finds on the system, so
# that the game's targets link the same names on both.
set(HAULAGE_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH "Where scripts/web-deps built the libraries")
set(HAULAGE_WEB_PREFIX "${HAULAGE_WEB_DEPS}/prefix")
if(NOT EXISTS "${HAULAGE_WEB_PREFIX}/lib/libSDL2.a")
    message(FATAL_ERROR "The web libraries are not in ${HAULAGE_WEB_PREFIX}: run scripts/web-deps first")
endif()

# An imported target of static libraries in the prefix, with include folders relative to its include/.
function(haulage_web_library target)
    cmake_parse_arguments(PARSE_ARGV 1 LIB "" "" "INCLUDES;LIBS")
    add_library(${target} INTERFACE IMPORTED GLOBAL)
    set(includes "${HAULAGE_WEB_PREFIX}/include")
    foreach(dir ${LIB_INCLUDES})
        list(APPEND includes "${HAULAGE_WEB_PREFIX}/include/${dir}")
    endforeach()
    set(libs "")
    foreach(lib ${LIB_LIBS})
        list(APPEND libs "${HAULAGE_WEB_PREFIX}/lib/lib${lib}.a")
    endforeach()
    set_target_properties(${target} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${includes}"
        INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${includes}" INTERFACE_LINK_LIBRARIES "${libs}")
endfunction()

haulage_web_library(SQLite::SQLite3 LIBS sqlite3)
haulage_web_library(nlohmann_json::nlohmann_json)
haulage_web_library(pugixml::pugixml LIBS pugixml)
haulage_web_library(PkgConfig::BULLET INCLUDES bullet LIBS BulletSoftBody BulletDynamics BulletCollision LinearMath)
haulage_web_library(PkgConfig::SDL2 INCLUDES SDL2 LIBS SDL2)
haulage_web_library(PkgConfig::SDL2_MIXER INCLUDES SDL2 LIBS SDL2_mixer)
if(EXISTS "${HAULAGE_WEB_PREFIX}/lib/libharfbuzz.a")
    haulage_web_library(PkgConfig::FREETYPE INCLUDES freetype2 LIBS freetype)
    haulage_web_library(PkgConfig::HARFBUZZ INCLUDES harfbuzz LIBS harfbuzz freetype)
endif()
# The browser fetches (emscripten_fetch in place of libcurl) and WebGL needs no loader: the
# stand-in header of web/shim answers for libepoxy, and its standard headers fill what emscripten's
# older standard library lacks. They come before the system's own.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/shim")
# Its libc++ 13 has C++20's coroutines only as std::experimental's, while the compiler (clang 14)
# already looks for them in std and refuses a mix of the two: <coroutine> is its experimental header
# with the names moved into std.
set(HAULAGE_WEB_GENERATED_SHIM "${CMAKE_BINARY_DIR}/web-shim")
file(READ "${EMSCRIPTEN_SYSROOT}/include/c++/v1/experimental/coroutine" coroutine)
string(REPLACE "_LIBCPP_BEGIN_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_BEGIN_NAMESPACE_STD" coroutine "${coroutine}")
string(REPLACE "_LIBCPP_END_NAMESPACE_EXPERIMENTAL_COROUTINES" "_LIBCPP_END_NAMESPACE_STD" coroutine "${coroutine}")
string(REPLACE "_VSTD_CORO::" "std::" coroutine "${coroutine}")
file(WRITE "${HAULAGE_WEB_GENERATED_SHIM}/coroutine" "${coroutine}")
include_directories(BEFORE SYSTEM "${HAULAGE_WEB_GENERATED_SHIM}")
haulage_web_library(PkgConfig::CURL)
haulage_web_library(PkgConfig::EPOXY)
haulage_web_library(Threads::Threads)
set(STB_INCLUDE_DIRS "${HAULAGE_WEB_PREFIX}/include/stb")
set(TINYGLTF_INCLUDE_DIR "${HAULAGE_WEB_PREFIX}/include")
# A page has no fontconfig: the font bundled in its data (assets/fonts) serves.
set(HAULAGE_FONTCONFIG OFF)

# C++ exceptions carry the game's errors (a broken scene file, a refused store): WebAssembly's own
# exception handling keeps them cheap. Every object and the link agree on it.
add_compile_options(-fwasm-exceptions)
# EM_ASM's JavaScript names the module's arguments $0, $1...
add_compile_options(-Wno-dollar-in-identifier-extension)
add_link_options(-fwasm-exceptions)
