# The warning flags of every build, GCC and clang, native and cross (Linux
# under QEMU, MinGW-w64): one list, for the project's own targets, as errors.
# Included before the first target, so every target below gets it; the
# presets' CMAKE_CXX_FLAGS carry only what a preset is about (sanitizers).
# Sources that are not ours opt out themselves (GoogleTest's own, built from
# source by a cross build, are compiled with -w).
set(TYREHEIGHT_WARNING_FLAGS
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Wunused -Woverloaded-virtual)
if(TYREHEIGHT_WARNINGS_AS_ERRORS)
  list(APPEND TYREHEIGHT_WARNING_FLAGS -Werror)
endif()
add_compile_options(${TYREHEIGHT_WARNING_FLAGS})
