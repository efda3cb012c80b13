# WebAssembly with Debian's emscripten package (em++), the same file for every
# release's version of it. Test executables (.js beside their .wasm) run under
# node, as the cross builds' run under QEMU.
set(TYREHEIGHT_EMSCRIPTEN_PLATFORM
  "/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake" CACHE FILEPATH
  "Emscripten's own CMake platform file")
if(NOT EXISTS "${TYREHEIGHT_EMSCRIPTEN_PLATFORM}")
  message(FATAL_ERROR "No ${TYREHEIGHT_EMSCRIPTEN_PLATFORM} (apt-get install emscripten)")
endif()

# Plain node as the emulator: emcmake would pass a node option that node 20
# rejects. Set before the platform file, which only sets one when none is.
find_program(TYREHEIGHT_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR "${TYREHEIGHT_NODE}")

include("${TYREHEIGHT_EMSCRIPTEN_PLATFORM}")

# em++ runs node with the JavaScript tools it links with, which require()
# Debian's node modules (acorn); a node that is not Debian's own does not look
# in /usr/share/nodejs by itself.
set(CMAKE_CXX_LINKER_LAUNCHER "${CMAKE_COMMAND};-E;env;NODE_PATH=/usr/share/nodejs")
