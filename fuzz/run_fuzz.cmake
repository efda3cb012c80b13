# A bounded libFuzzer run on a fresh copy of the seed corpus.
# Fails when the fuzzer stops on a finding (crash, sanitizer report, failed
# check, timeout, memory limit) or exits non-zero for any other reason.
# Inputs: FUZZER, SEEDS, DICT, WORK, SECONDS, FORKS.

foreach(var FUZZER SEEDS DICT WORK SECONDS FORKS)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_fuzz.cmake: ${var} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}/corpus" "${WORK}/artifacts" "${WORK}/tmp")
file(GLOB seeds "${SEEDS}/*")
list(LENGTH seeds seed_count)
if(seed_count EQUAL 0)
  message(FATAL_ERROR "run_fuzz.cmake: no seeds in ${SEEDS}")
endif()
file(COPY ${seeds} DESTINATION "${WORK}/corpus")

# -fork keeps its job files under TMPDIR: keep them in the build tree too.
execute_process(
  COMMAND "${CMAKE_COMMAND}" -E env "TMPDIR=${WORK}/tmp" "${FUZZER}"
    -fork=${FORKS}
    -ignore_timeouts=0
    -ignore_ooms=0
    -max_total_time=${SECONDS}
    -timeout=10
    -rss_limit_mb=2048
    -max_len=4096
    -dict=${DICT}
    -print_final_stats=1
    -artifact_prefix=${WORK}/artifacts/
    "${WORK}/corpus"
  RESULT_VARIABLE result)

file(GLOB findings "${WORK}/artifacts/*")
file(GLOB corpus "${WORK}/corpus/*")
list(LENGTH corpus corpus_count)
message(STATUS "corpus: ${seed_count} seeds, ${corpus_count} inputs after the run")
if(NOT result EQUAL 0 OR findings)
  message(FATAL_ERROR "fuzz run failed (exit ${result}); findings: ${findings}\n"
                      "replay one with: fuzz_replay <file>")
endif()
