#!/usr/bin/env bash
# minimal_plugin_test.sh BUILD_DIR SOURCE_DIR CXX
# minimal_plugin_test.sh BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE WINE_RUN WINE_PREFIX
# builds examples/minimal-plugin against the build installed into a fresh prefix (natively
# with CXX, or cross with the toolchain file, its programs run through WINE_RUN WINE_PREFIX);
# the installed ferrule-host validate passes it, and fails a copy built
# without sparPlugin_Shutdown on the exports check.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 compiler=$3
prefix=$scratch/prefix
install_build "$build_dir" "$prefix"
if [ $# -eq 5 ]; then
  compiler_option=-DCMAKE_TOOLCHAIN_FILE=$compiler
  host=("$4" "$5" "$prefix/bin/ferrule-host.exe")
else
  compiler_option=-DCMAKE_CXX_COMPILER=$compiler
  host=("$prefix/bin/ferrule-host")
fi

# build_example FOLDER [CMAKE ARGS...]: the example's plug-in folder is FOLDER/plugin.
# (ferrule_DIR: a cross toolchain looks for packages in its own root only.)
build_example() {
  local folder=$1
  shift
  {
    "$CMAKE" -S "$source_dir/examples/minimal-plugin" -B "$folder" -G Ninja "$compiler_option" \
      "-DCMAKE_CXX_FLAGS=$warning_flags" "-DCMAKE_PREFIX_PATH=$prefix" \
      "-Dferrule_DIR=$prefix/lib/cmake/ferrule" "$@" && "$CMAKE" --build "$folder"
  } >"$scratch/build.log" || fail "examples/minimal-plugin does not build ($*): $(cat "$scratch/build.log")"
}

# validate FOLDER: ferrule-host validate's output in $scratch/report.txt; its exit status.
validate() {
  local status=0
  "${host[@]}" validate --plugin-dir "$1/plugin" --iterations 2 >"$scratch/report.txt" 2>&1 ||
    status=$?
  return $status
}

build_example "$scratch/good"
validate "$scratch/good" || fail "validate refuses the example: $(cat "$scratch/report.txt")"
if grep -q '^FAIL' "$scratch/report.txt" || ! grep -q '^PASS library.exports ' "$scratch/report.txt"; then
  fail "validate's report on the example: $(cat "$scratch/report.txt")"
fi

build_example "$scratch/broken" -DMINIMAL_PLUGIN_DROP_SHUTDOWN=ON
status=0
validate "$scratch/broken" || status=$?
[ "$status" -eq 1 ] || fail "validate exits $status on the broken copy, not 1"
grep -q '^FAIL library.exports .*sparPlugin_Shutdown' "$scratch/report.txt" ||
  fail "validate does not name the missing entry point: $(cat "$scratch/report.txt")"
echo "validate passes examples/minimal-plugin and fails it without sparPlugin_Shutdown"
