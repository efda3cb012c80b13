# The same sources and tools give the same bytes, wherever the source and build
# folders are: the paths the compiler would write into the objects (__FILE__,
# debug information) are written relative to them. The build folder's map comes
# last, so that for a build folder inside the source tree it is the one used.
# The times the tools would stamp come from SOURCE_DATE_EPOCH, which
# scripts/release.sh sets to the commit's time (see the README).
add_compile_options(
  "-ffile-prefix-map=${PROJECT_SOURCE_DIR}/="
  "-ffile-prefix-map=${PROJECT_BINARY_DIR}/=")
