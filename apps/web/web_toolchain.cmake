# Settings of the emscripten build, included by the top CMakeLists before any target exists.

# The page's download counts more than the last bit of speed: the game's own work per frame is a
# few milliseconds at most, while every kilobyte of code comes over the phone's network.
set(CMAKE_C_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_CXX_FLAGS_RELEASE "-Oz -DNDEBUG")
set(CMAKE_EXE_LINKER_FLAGS_RELEASE "-Oz")
# The whole program optimised at link time, and emscripten's small allocator (the game allocates
# next to nothing per frame): 16 kB less wasm after gzip.
add_compile_options(-flto)
add_link_options(-flto -sMALLOC=emmalloc)

# The game catches exceptions in its normal flow, so the web build keeps exception handling, in
# WebAssembly's own form: the JavaScript form sends every call that may throw through the glue
# and back, which made a fifth of the wasm and slowed every call. Browsers have it since 2021-22
# (Chrome 95, Firefox 100, Safari 15.2).
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)

# Standard library parts that emscripten 3.1.6's libc++ lacks, for every source.
add_compile_options("SHELL:-include ${CMAKE_SOURCE_DIR}/apps/web/charconv_compat.h")
# Its coroutines are the experimental ones, which it warns about on every co_await.
add_compile_options(-Wno-deprecated-experimental-coroutine)

# emcc's optimizer runs on node and needs Debian's acorn, whatever shell runs the build.
set(CMAKE_CXX_LINKER_LAUNCHER ${CMAKE_COMMAND} -E env NODE_PATH=/usr/share/nodejs)

# Header-only packages of the host, each through a folder of its own: all of /usr/include would
# put the host's libc in front of emscripten's.
set(POPDOME_WEB_INCLUDE ${CMAKE_BINARY_DIR}/host-headers)
file(MAKE_DIRECTORY ${POPDOME_WEB_INCLUDE})
if(NOT EXISTS /usr/include/stb)
  message(FATAL_ERROR "the web build needs the host's /usr/include/stb (Debian: libstb-dev)")
endif()
file(CREATE_LINK /usr/include/stb ${POPDOME_WEB_INCLUDE}/stb SYMBOLIC)

# stb's headers are included by their own names (<stb_truetype.h>).
add_library(popdome_web_stb INTERFACE)
target_include_directories(popdome_web_stb SYSTEM INTERFACE ${POPDOME_WEB_INCLUDE}/stb)
