#!/usr/bin/env bash
# Installs what is missing (every group of debian-packages.txt that applies to this
# machine), checks the C++ layout (scripts/format.sh --check), then builds and runs every
# test this machine can run: the release build's tests, the core under ASan+UBSan, a
# short libFuzzer run, the core's portable tests cross-built for six architectures and
# run under QEMU, and the Windows build (MinGW-w64) with its tests under Wine, and the
# web build (WebAssembly) with its tests under node, then the page's tests in headless
# Chromium, headless Firefox ESR and WebKitGTK, a step each (web.chromium, web.firefox,
# web.webkit); then the release files, built twice, must be the same bytes. What cannot
# run here is skipped by name, with its reason; the summary at the end lists every step,
# what it left out, and its time.
set -euo pipefail
top=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
cd "$top"
jobs=${JOBS:-$(nproc)}  # JOBS=4 shares the machine
arch=$(dpkg --print-architecture)
# shellcheck source-path=SCRIPTDIR source=arches.sh
source scripts/arches.sh

# What this machine cannot run, by step name. The x87 unit's results are the reference:
# the fuzz target compares with it, each cross build writes its vectors with the build
# machine's, and Wine runs the x86-64 Windows build only on an x86-64 machine.
declare -A not_here=()
if [[ $arch != amd64 ]]; then
  not_here[fuzz]="the fuzz target's checks compare with the x87 unit and glibc's strtold_l (an x86-64 machine's)"
  for preset in "${cross_presets[@]}"; do
    not_here[$preset]="a cross build writes its vectors with the build machine's x87 unit, and its compilers are Debian's for an x86-64 build machine"
  done
  not_here[windows]="Wine runs the x86-64 Windows build only on an x86-64 machine"
  not_here[reproducible]="it builds the Windows files too, whose compilers are Debian's for an x86-64 machine; scripts/release.sh builds and compares this architecture's package twice itself"
fi

# Under an emulator's user mode (QEMU's: an emulated container, the arm64 chroot) everything
# runs several times slower, so the tests' fixed waits are stretched 4 times unless
# TYREHEIGHT_TIME_FACTOR is set already. The kernel runs such an emulator for this shell,
# and another process sees it as the shell's executable (QEMU shows a process only its own
# executable as the guest's), so a child reading /proc/$$/exe finds out.
emulator=$(readlink "/proc/$$/exe" 2>/dev/null || true)
if [[ $emulator != *qemu* ]]; then
  emulator=
elif [[ -z ${TYREHEIGHT_TIME_FACTOR:-} ]]; then
  export TYREHEIGHT_TIME_FACTOR=4
fi

scripts/setup.sh

# The layout is the one clang-format 14 and 19 (Debian 12's and 13's) give the tree alike
# (.clang-format); another version may lay some lines out otherwise, and its check would
# fail on a tree nobody changed.
clang_format_version=$(clang-format --version 2>/dev/null | grep -o 'version [0-9]*' | cut -d' ' -f2 || true)
if [[ $clang_format_version != 14 && $clang_format_version != 19 ]]; then
  not_here[format]="clang-format ${clang_format_version:-(none)} here; the layout is checked with clang-format 14 and 19 (Debian 12's and 13's), which lay the tree out alike"
fi

summary=()
failed=0
note() { summary+=("$(printf '%-15s %s' "$1" "$2")"); }
skip() {
  echo "== $1: skipped: $2"
  note "$1" "skipped: $2"
}
# step NAME COMMAND...: runs one step and notes its outcome and time; a step that fails
# is noted and the others still run. A NAME in not_here is skipped with its reason.
step() {
  local name=$1 start=$SECONDS rc=0
  shift
  if [[ -v "not_here[$name]" ]]; then skip "$name" "${not_here[$name]}"; return 0; fi
  "$@" || rc=$?
  if ((rc == 0)); then
    note "$name" "passed in $((SECONDS - start)) s"
  else
    note "$name" "FAILED (exit status $rc) after $((SECONDS - start)) s"
    failed=1
  fi
}
# left_out PRESET: what CMake left out of that build (see cmake/HostTests.cmake).
left_out() {
  local name reason
  [[ -f build/$1/left-out.txt ]] || return 0
  while IFS=$'\t' read -r name reason; do
    [[ -n $name ]] && note "$1" "left out $name: $reason"
  done <"build/$1/left-out.txt"
}
# The summary is printed however the run ends, after any step added below.
print_summary() {
  local rc=$?
  echo "== summary ($arch${emulator:+ under $emulator}${TYREHEIGHT_TIME_FACTOR:+, waits stretched $TYREHEIGHT_TIME_FACTOR times})"
  printf '%s\n' "${summary[@]}"
  ((rc == 0 && failed == 0)) || { echo "== some steps FAILED"; exit 1; }
}
trap print_summary EXIT

# preset PRESET: configure, build and test one preset.
preset() {
  cmake --preset "$1" && cmake --build --preset "$1" -j "$jobs" && ctest --preset "$1" -j "$jobs"
}

echo "== the C++ layout (.clang-format)"
step format scripts/format.sh --check

echo "== release build: unit, window, end-to-end and install tests"
step release preset release
left_out release

echo "== core under AddressSanitizer and UndefinedBehaviorSanitizer"
# LeakSanitizer stops the process's threads with ptrace to scan them, which an emulator's
# user mode (QEMU's) does not provide: there every test would fail at exit (and so would
# the build, which runs the tests to list their cases), so leak checks are turned off, and
# only there. An empty program built with ASan finds out.
no_leaks=
probe=$(mktemp -d)
echo 'int main() { return 0; }' >"$probe/probe.cpp"
if g++ -fsanitize=address "$probe/probe.cpp" -o "$probe/probe" && ! "$probe/probe" >"$probe/out" 2>&1 &&
   grep -q LeakSanitizer "$probe/out"; then
  no_leaks=1
  note asan "LeakSanitizer off (ASAN_OPTIONS=detect_leaks=0): $(grep -m1 -o 'LeakSanitizer.*' "$probe/out")"
  # Chromium needs ptrace too (its crash handler); under Debian 12's QEMU 7.2 user mode
  # headless Chromium aborts, or hangs with its GPU process in-process. The web build
  # goes with it, and the page's tests in the other two engines with the build.
  not_here[web]="no ptrace here (an emulator's user mode): headless Chromium aborts or hangs without it"
  not_here[web.chromium]=${not_here[web]}
  not_here[web.firefox]="no web build here (see web)"
  not_here[web.webkit]="no web build here (see web)"
fi
rm -rf "$probe"
asan() { if [[ -n $no_leaks ]]; then ASAN_OPTIONS=detect_leaks=0 preset asan; else preset asan; fi; }
step asan asan
left_out asan

echo "== fuzz target (clang, libFuzzer) with a bounded run"
step fuzz preset fuzz

echo "== cross builds under QEMU"
cross=()
for name in "${cross_presets[@]}"; do
  if [[ -v "not_here[$name]" ]]; then skip "$name" "${not_here[$name]}"; else cross+=("$name"); fi
done
((${#cross[@]} == 0)) || step cross scripts/test-cross.sh "${cross[@]}"

echo "== Windows build under Wine"
step windows scripts/test-windows.sh

echo "== web build (WebAssembly), then the page in each browser engine"
# "web" is in not_here when the machine has no ptrace (see the ASan probe above).
step web scripts/test-web.sh build
for engine in chromium firefox webkit; do
  step "web.$engine" scripts/test-web.sh page "$engine"
done

echo "== release files built twice, in other folders and at other times, compared"
# The program preset's Debian package, the Windows installer and ZIP, and the web site:
# two builds of the working tree's sources must give the same bytes (scripts/build-twice.sh).
reproducible() {
  local dir rc=0
  dir=$(mktemp -d)
  scripts/build-twice.sh "$dir" deb windows web || rc=$?
  rm -rf "$dir"
  return "$rc"
}
step reproducible reproducible
