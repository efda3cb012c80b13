# The vectors file this machine's x87 unit wrote must be the recorded one that
# machines without an x87 unit check (tests/vectors/vectors.txt).
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WRITTEN} ${RECORDED} RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "${RECORDED} is not what this machine writes (${WRITTEN}): "
    "after a change to the generator or the core, copy the written file over the recorded one")
endif()
