# What the about page says, for every front end: the four lines are composed
# here once; the interface library build_info gives them to C++ as
# "build_info.h", and the web page takes the same variables.

# What the about page says besides the version. The defaults name the project,
# not a person; whoever ships the program may put their own (in capitals).
set(TYREHEIGHT_ABOUT_AUTHOR "ПРОЕКТ TYREHEIGHT" CACHE STRING
  "About page, second line: who made the program")
set(TYREHEIGHT_ABOUT_PLACE "СЕТЬ ИНТЕРНЕТ" CACHE STRING
  "About page, third line: country and town")
set(TYREHEIGHT_ABOUT_EMAIL "TYREHEIGHT@EXAMPLE.ORG" CACHE STRING
  "About page, fourth line: the address shown after \"E-MAIL\"")

# 2003.1.0 is shown as "2003-1.0".
set(TYREHEIGHT_VERSION_TEXT
  "${PROJECT_VERSION_MAJOR}-${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
# The about page's four lines, as every front end shows them.
set(TYREHEIGHT_ABOUT_LINE_VERSION "ВЕРСИЯ ${TYREHEIGHT_VERSION_TEXT}")
set(TYREHEIGHT_ABOUT_LINE_AUTHOR "${TYREHEIGHT_ABOUT_AUTHOR}")
set(TYREHEIGHT_ABOUT_LINE_PLACE "${TYREHEIGHT_ABOUT_PLACE}")
# "E-MAIL", five blanks, the address.
set(TYREHEIGHT_ABOUT_LINE_EMAIL "E-MAIL     ${TYREHEIGHT_ABOUT_EMAIL}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
  "${PROJECT_BINARY_DIR}/generated/build_info/build_info.h" @ONLY)

add_library(build_info INTERFACE)
target_include_directories(build_info INTERFACE "${PROJECT_BINARY_DIR}/generated/build_info")
