# What the about page says, for every front end: the four lines are composed
# here once; the interface library build_info gives them to C++ as
# "build_info.h", and the web page the same table (tyreheight_about_texts).

# What the about page says besides the version comes from the options
# TYREHEIGHT_ABOUT_AUTHOR, _PLACE and _EMAIL (the top CMakeLists.txt). Their
# defaults name the project, not a person; whoever ships the program may put
# their own (in capitals).

# 2003.1.0 is shown as "2003-1.0".
set(TYREHEIGHT_VERSION_TEXT
  "${PROJECT_VERSION_MAJOR}-${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}")
# The about page's four lines, as every front end shows them.
set(TYREHEIGHT_ABOUT_LINE_VERSION "ВЕРСИЯ ${TYREHEIGHT_VERSION_TEXT}")
set(TYREHEIGHT_ABOUT_LINE_AUTHOR "${TYREHEIGHT_ABOUT_AUTHOR}")
set(TYREHEIGHT_ABOUT_LINE_PLACE "${TYREHEIGHT_ABOUT_PLACE}")
# "E-MAIL", five blanks, the address.
set(TYREHEIGHT_ABOUT_LINE_EMAIL "E-MAIL     ${TYREHEIGHT_ABOUT_EMAIL}")
# Which label shows which line, top to bottom: CONTROL=LINE, LINE naming one
# of the TYREHEIGHT_ABOUT_LINE_* above. Every front end loops over this table:
# C++ through build_info::kAboutLines, the web page through make_page.py's --text.
set(TYREHEIGHT_ABOUT_LINES Label5=VERSION Label6=AUTHOR Label7=PLACE Label8=EMAIL)

# tyreheight_about_texts(<var>): the table as CONTROL=TEXT items.
function(tyreheight_about_texts out)
  set(texts)
  foreach(entry IN LISTS TYREHEIGHT_ABOUT_LINES)
    string(REPLACE "=" ";" entry "${entry}")
    list(GET entry 0 control)
    list(GET entry 1 line)
    list(APPEND texts "${control}=${TYREHEIGHT_ABOUT_LINE_${line}}")
  endforeach()
  set(${out} "${texts}" PARENT_SCOPE)
endfunction()

set(TYREHEIGHT_ABOUT_TABLE "")
tyreheight_about_texts(about_texts)
foreach(entry IN LISTS about_texts)
  string(FIND "${entry}" "=" at)
  string(SUBSTRING "${entry}" 0 ${at} control)
  math(EXPR at "${at} + 1")
  string(SUBSTRING "${entry}" ${at} -1 text)
  string(APPEND TYREHEIGHT_ABOUT_TABLE "    {\"${control}\", R\"about(${text})about\"},\n")
endforeach()
configure_file(${CMAKE_CURRENT_LIST_DIR}/build_info.h.in
  "${PROJECT_BINARY_DIR}/generated/build_info/build_info.h" @ONLY)

add_library(build_info INTERFACE)
target_include_directories(build_info INTERFACE "${PROJECT_BINARY_DIR}/generated/build_info")
