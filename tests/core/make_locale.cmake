# Compiles a locale whose decimal point is a comma into LOCALE_DIR, for the
# test that the conversions ignore the C library's locale. Runs as a CTest
# fixture, so no installed locale is needed (only the sources from "locales").
file(MAKE_DIRECTORY "${LOCALE_DIR}")
execute_process(
  COMMAND localedef -i ru_RU -f UTF-8 "${LOCALE_DIR}/ru_RU.UTF-8"
  RESULT_VARIABLE result
  ERROR_VARIABLE errors)
# Exit status 1 means warnings only; the locale is still written.
if(NOT (result EQUAL 0 OR result EQUAL 1) OR NOT EXISTS "${LOCALE_DIR}/ru_RU.UTF-8/LC_NUMERIC")
  message(FATAL_ERROR "localedef failed (${result}): ${errors}")
endif()
