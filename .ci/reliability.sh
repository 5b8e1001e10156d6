#!/usr/bin/env bash
# The reliability stage of CI. Any sanitizer report, valgrind error or leak, or fuzz crash
# fails it:
#   1. the whole test suite, the scenario scripts among it, under AddressSanitizer, UBSan and
#      LeakSanitizer (the asan preset: halt_on_error, detect_leaks), and ferrule-host
#      validate with 200 random sessions;
#   2. the whole test suite, the concurrency tests among it, under ThreadSanitizer (the tsan
#      preset: halt_on_error);
#   3. the example session, every scenario script and ferrule-host validate (its checks'
#      child processes too) under valgrind memcheck (--error-exitcode=1 --leak-check=full;
#      build/valgrind, the host programs and the plug-in only: the script tests run them
#      through their EMULATOR);
#   4. every fuzz target for 60 s (fuzz/run.sh --smoke).
# After test.sh the asan build is already there, so step 1 only runs its tests again.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh test

jobs=$(nproc)
valgrind_run=(valgrind -q --error-exitcode=1 --leak-check=full)
export ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$PWD/tests/tsan.supp

step_start=$SECONDS
step_done() {
  echo "== $1 in $((SECONDS - step_start)) s"
  step_start=$SECONDS
}

cmake --preset asan
cmake --build --preset asan
ctest --preset asan -j "$jobs"
build/asan/bin/ferrule-host validate --iterations 200
step_done "ASan + UBSan + LSan"

cmake --preset tsan
cmake --build --preset tsan
ctest --preset tsan -j "$jobs"
step_done "TSan"

cmake -S . -B build/valgrind -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  "-DCMAKE_CROSSCOMPILING_EMULATOR=$(IFS=';'; echo "${valgrind_run[*]}")"
cmake --build build/valgrind -j "$jobs" --target ferrule-host ferrule-info ferrule ferrule_resources
ctest --test-dir build/valgrind -R '^script\.' -j "$jobs" --output-on-failure
# validate runs each check, and so the plug-in, in a child process of its own program.
"${valgrind_run[@]}" --trace-children=yes build/valgrind/bin/ferrule-host validate --iterations 20
step_done "valgrind memcheck"

FERRULE_FUZZ_BUILD_JOBS=$jobs fuzz/run.sh --smoke 60
step_done "fuzz smoke runs"
