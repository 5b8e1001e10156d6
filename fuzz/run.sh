#!/usr/bin/env bash
# Builds and runs the libFuzzer targets.
#
#   fuzz/run.sh TARGET SECONDS [LIBFUZZER_OPTION...]   one target for SECONDS
#   fuzz/run.sh --smoke [SECONDS]                      every target for SECONDS (default 60),
#                                                      side by side; fails on any crash
#   fuzz/run.sh --caps TARGET SECONDS [OPTION...]      an XML target with inputs up to the
#                                                      reader's 16 MiB limit, from seeds at
#                                                      its caps (made in BUILD/fuzz-seeds-caps)
#
# TARGET: gui_description, settings_record or session_script. Each run starts from the seed
# corpus fuzz/corpus/TARGET and keeps what it finds in the build folder (BUILD/fuzz-corpus),
# so the committed seeds stay small. A crash, a failed check, a leak or a hang (25 s) stops
# the run and leaves the input in BUILD/fuzz-artifacts/TARGET/; keep it as a regression case
# in fuzz/corpus/TARGET/regression_<what> once it is fixed (tests/fuzz replays the
# corpus in every native build).
#
# BUILD is $FERRULE_FUZZ_BUILD, default build/fuzz: clang, AddressSanitizer and UBSan over
# the whole build, -O1.
set -euo pipefail
cd "$(dirname "$0")/.."

targets=(gui_description settings_record session_script)
build=${FERRULE_FUZZ_BUILD:-build/fuzz}
jobs=${FERRULE_FUZZ_BUILD_JOBS:-4}

usage() {
  sed -n '2,9p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

max_len() {
  case "$1" in
    gui_description) echo 16384 ;;  # the shipped ferrule.xml is some 6 KB
    *) echo 4096 ;;
  esac
}

# A limit of the XML reader, from host/include/sill/zxml.h (kMaxBytes, kMaxAttributes, ...).
reader_limit() {
  local value
  value=$(sed -n "s/.* $1 = \([0-9u *]*\);.*/\1/p" host/include/sill/zxml.h)
  echo $((${value//u/}))
}

# Writes seeds at the reader's caps for TARGET into DIR: the widest element, the most
# elements and the most attributes in all that it accepts, and the deepest nesting with names
# and values long enough to fill the size limit. They are made here, not committed: together
# they are some 30 MB.
make_cap_seeds() {
  local target=$1 dir=$2
  local attributes elements in_all depth bytes
  attributes=$(reader_limit kMaxAttributes)
  elements=$(reader_limit kMaxElements)
  in_all=$(reader_limit kMaxDocumentAttributes)
  depth=$(reader_limit kMaxDepth)
  bytes=$(reader_limit kMaxBytes)
  mkdir -p "$dir"
  local root='window name="w"' child='label' end='window'
  if [ "$target" = settings_record ]; then
    root="movie format=\"QuickTime\"" child='track' end='movie'
  fi
  # Children of `per` attributes each, `total` in all, below a root of one attribute.
  wide_children() {
    awk -v root="$root" -v end="$end" -v per="$1" -v total="$2" 'BEGIN {
      printf "<%s>", root
      for (done = 0; done < total; done += per) {
        printf "<x"; for (i = 0; i < per && done + i < total; i++) printf " a%d=\"\"", i; printf "/>"
      }
      printf "</%s>", end }'
  }
  wide_children "$attributes" "$attributes" >"$dir/widest_element.xml"
  wide_children "$attributes" $((in_all - 1)) >"$dir/most_attributes.xml"  # the root has one
  awk -v root="$root" -v child="$child" -v end="$end" -v n="$elements" 'BEGIN {
    printf "<%s>", root; for (i = 1; i < n; i++) printf "<%s/>", child; printf "</%s>", end }' \
    >"$dir/most_elements.xml"
  awk -v root="$root" -v end="$end" -v depth="$depth" -v bytes="$bytes" 'BEGIN {
    for (long = "n"; length(long) < bytes / (4 * depth); ) long = long long
    long = substr(long, 1, bytes / (4 * depth))
    printf "<%s>", root
    for (i = 2; i < depth; i++) printf "<g%s v=\"%s\">", long, long
    printf "<e/>"; for (i = 2; i < depth; i++) printf "</g%s>", long; printf "</%s>", end }' \
    >"$dir/deepest_and_longest.xml"
}

# run_caps TARGET SECONDS [OPTION...]: run_target with inputs up to the size limit, more
# memory and time per input, and the cap seeds read beside the corpus (new inputs still go
# to BUILD/fuzz-corpus).
run_caps() {
  local target=$1 seconds=$2
  shift 2
  local seeds="$build/fuzz-seeds-caps/$target"
  # Made again when the limits may have changed.
  [ "$seeds/most_attributes.xml" -nt host/include/sill/zxml.h ] || make_cap_seeds "$target" "$seeds"
  max_len_override=$(reader_limit kMaxBytes) timeout=600 extra_seeds=$seeds \
    run_target "$target" "$seconds" -len_control=0 -rss_limit_mb=8192 -malloc_limit_mb=8192 "$@"
}

configure_and_build() {
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS=-O1 \
      -DCMAKE_CXX_COMPILER=clang++ -DFERRULE_FUZZ=ON "-DFERRULE_SANITIZERS=address;undefined" \
      -DFERRULE_BUILD_TESTS=OFF
  fi
  cmake --build "$build" -j "$jobs" --target "$@"
}

# run_target TARGET SECONDS [OPTION...]: libFuzzer's exit status.
run_target() {
  local target=$1 seconds=$2
  shift 2
  local corpus="$build/fuzz-corpus/$target" artifacts="$build/fuzz-artifacts/$target"
  mkdir -p "$corpus" "$artifacts"
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1 \
    UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
    "$build/bin/fuzz_$target" -max_total_time="$seconds" -timeout="${timeout:-25}" \
    -max_len="${max_len_override:-$(max_len "$target")}" -dict="fuzz/dict/$target.dict" \
    -artifact_prefix="$artifacts/" -print_final_stats=1 "$@" "$corpus" "fuzz/corpus/$target" \
    ${extra_seeds:+"$extra_seeds"}
}

# The executions, their rate and what the run added, from a run's log.
summarise() {
  local target=$1 status=$2 log=$3
  local runs rate added
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
  rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log")
  added=$(sed -n 's/^stat::new_units_added: *//p' "$log")
  if [ "$status" -eq 0 ]; then
    echo "$target: passed, ${runs:-?} inputs, ${rate:-?} exec/s, ${added:-?} new corpus inputs"
  else
    echo "$target: FAILED (status $status); log $log, input in $build/fuzz-artifacts/$target/"
    grep -E '^(==[0-9]+==ERROR|SUMMARY|fuzz check failed)' "$log" | head -5 || true
  fi
}

smoke() {
  local seconds=${1:-60}
  configure_and_build "${targets[@]/#/fuzz_}"
  mkdir -p "$build/fuzz-logs"
  local pids=() target
  for target in "${targets[@]}"; do
    run_target "$target" "$seconds" >"$build/fuzz-logs/$target.log" 2>&1 &
    pids+=($!)
  done
  local failed=0 i status
  for i in "${!targets[@]}"; do
    status=0
    wait "${pids[$i]}" || status=$?
    summarise "${targets[$i]}" "$status" "$build/fuzz-logs/${targets[$i]}.log"
    [ "$status" -eq 0 ] || failed=1
  done
  return "$failed"
}

case "${1:-}" in
  --smoke)
    shift
    smoke "$@"
    ;;
  --caps)
    [ $# -ge 3 ] || usage
    case "$2" in gui_description | settings_record) ;; *) usage ;; esac
    target=$2 seconds=$3
    shift 3
    configure_and_build "fuzz_$target"
    run_caps "$target" "$seconds" "$@"
    ;;
  gui_description | settings_record | session_script)
    [ $# -ge 2 ] || usage
    target=$1 seconds=$2
    shift 2
    configure_and_build "fuzz_$target"
    run_target "$target" "$seconds" "$@"
    ;;
  *) usage ;;
esac
