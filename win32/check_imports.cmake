# Fails unless every DLL that EXE imports is a part of Windows itself: no
# MinGW runtime (libstdc++, libgcc, libwinpthread) may need to sit beside it.
#   cmake -DEXE=tyreheight.exe -DOBJDUMP=x86_64-w64-mingw32-objdump -P check_imports.cmake
cmake_minimum_required(VERSION 3.25)

set(windows_dlls
  kernel32.dll user32.dll gdi32.dll comctl32.dll ole32.dll oleaut32.dll advapi32.dll
  shell32.dll uxtheme.dll msvcrt.dll)
execute_process(COMMAND "${OBJDUMP}" -p "${EXE}" OUTPUT_VARIABLE dump RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "check_imports: ${OBJDUMP} -p ${EXE} failed")
endif()
string(REGEX MATCHALL "DLL Name: [^\r\n]+" lines "${dump}")
if(NOT lines)
  message(FATAL_ERROR "check_imports: ${EXE} imports no DLL at all, which cannot be right")
endif()
set(foreign "")
foreach(line IN LISTS lines)
  string(REGEX REPLACE "DLL Name: *" "" dll "${line}")
  string(STRIP "${dll}" dll)
  string(TOLOWER "${dll}" dll)
  message(STATUS "imports ${dll}")
  if(NOT dll IN_LIST windows_dlls)
    list(APPEND foreign "${dll}")
  endif()
endforeach()
if(foreign)
  message(FATAL_ERROR "check_imports: ${EXE} needs DLLs that are not Windows' own: ${foreign}")
endif()
