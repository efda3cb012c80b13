# shellcheck shell=bash
# Sourced by the start-up benchmarks (bench/startup.sh, bench/startup-win32.sh): one
# measured start of a program and the statistics of the runs.
#
# The bench sets before measuring: bench (its name, for messages), results (its
# temporary folder), probe (the LD_PRELOAD probe), run_pid ("") and, for measure_round,
# exes (NAME -> executable); and defines
# launch EXECUTABLE, run in a subshell with the probe's environment, which execs the
# program with whatever else its platform needs. The X session (tests/e2e/x-session.sh)
# must be up.
# shellcheck disable=SC2154 # bench, results, probe and exes are the bench's

# measure NAME EXECUTABLE: appends "MILLISECONDS RSS_KIB" to $results/NAME.
measure() {
  local name=$1 exe=$2 out="$results/probe" start
  rm -f "$out"
  start=$EPOCHREALTIME
  (
    export LD_PRELOAD=$probe STARTUP_PROBE_OUT=$out
    launch "$exe"
  ) &
  run_pid=$!
  if ! xs_wait 20 "$name to paint its window" test -s "$out"; then
    echo "$bench: $name painted nothing within 20 s" >&2
    exit 1
  fi
  xs_stop_pid "$run_pid"
  run_pid=""
  awk -v start="$start" '{ printf "%.3f %d\n", ($1 - start) * 1000, $2 }' "$out" >>"$results/$name"
}

# measure_round ROUND NAME...: measures each NAME once (its executable is ${exes[NAME]}, an
# associative array of the bench's), in an order that rotates with ROUND, so that no program
# always starts right after the same other one.
measure_round() {
  local round=$1 k name
  shift
  local names=("$@")
  for ((k = 0; k < ${#names[@]}; k++)); do
    name=${names[$(((round + k) % ${#names[@]}))]}
    measure "$name" "${exes[$name]}"
  done
}

# median COLUMN FILE
median() {
  sort -g -k"$1","$1" "$2" | awk -v c="$1" '{ v[NR] = $c }
    END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

# range COLUMN FILE: "LOW-HIGH", the times to a tenth of a millisecond.
range() {
  sort -g -k"$1","$1" "$2" | awk -v c="$1" 'NR == 1 { lo = $c } { hi = $c }
    END { if (c == 1) printf "%.1f-%.1f\n", lo, hi; else print lo "-" hi }'
}
