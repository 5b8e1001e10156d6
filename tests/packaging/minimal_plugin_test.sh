#!/usr/bin/env bash
# minimal_plugin_test.sh BUILD_DIR SOURCE_DIR CXX
# minimal_plugin_test.sh BUILD_DIR SOURCE_DIR TOOLCHAIN_FILE WINE_RUN WINE_PREFIX
# builds examples/minimal-plugin against the build installed into a fresh prefix (natively
# with CXX, or cross with the toolchain file, its programs run through WINE_RUN WINE_PREFIX)
# with ferrule_add_plugin; its CTest minimal_plugin.validate (the installed ferrule-host
# validate) passes it, and fails a copy built without sparPlugin_Shutdown with validate's
# message on the exports check.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 compiler=$3
prefix=$scratch/prefix
module=libminimal_plugin.so
install_build "$build_dir" "$prefix"
if [ $# -eq 5 ]; then
  compiler_option=-DCMAKE_TOOLCHAIN_FILE=$compiler
  module=minimal_plugin.dll
  emulator_option="-DCMAKE_CROSSCOMPILING_EMULATOR=$4;$5"
else
  compiler_option=-DCMAKE_CXX_COMPILER=$compiler
  emulator_option=-UCMAKE_CROSSCOMPILING_EMULATOR
fi

# build_example FOLDER [CMAKE ARGS...]: the example built in FOLDER.
# (ferrule_DIR: a cross toolchain looks for packages in its own root only.)
build_example() {
  local folder=$1
  shift
  {
    "$CMAKE" -S "$source_dir/examples/minimal-plugin" -B "$folder" -G Ninja "$compiler_option" \
      "-DCMAKE_CXX_FLAGS=$warning_flags" "-DCMAKE_PREFIX_PATH=$prefix" \
      "-Dferrule_DIR=$prefix/lib/cmake/ferrule" "$emulator_option" "$@" &&
      "$CMAKE" --build "$folder"
  } >"$scratch/build.log" || fail "examples/minimal-plugin does not build ($*): $(cat "$scratch/build.log")"
}

# validation_test FOLDER: the example's CTest output in $scratch/report.txt; its exit status.
validation_test() {
  local status=0
  "$(dirname "$CMAKE")/ctest" --test-dir "$1" --output-on-failure >"$scratch/report.txt" 2>&1 || status=$?
  return $status
}

build_example "$scratch/good"
[ -f "$scratch/good/plugins/minimal_plugin/$module" ] ||
  fail "the example's plug-in folder holds $(ls "$scratch/good/plugins/minimal_plugin"), not $module"
validation_test "$scratch/good" || fail "minimal_plugin.validate fails: $(cat "$scratch/report.txt")"
if grep -q '^FAIL' "$scratch/report.txt" || ! grep -q "minimal_plugin.validate .*Passed" "$scratch/report.txt"; then
  fail "the example's validation test: $(cat "$scratch/report.txt")"
fi

build_example "$scratch/broken" -DMINIMAL_PLUGIN_DROP_SHUTDOWN=ON
! validation_test "$scratch/broken" || fail "minimal_plugin.validate passes the broken copy"
grep -q "^FAIL library.exports .*$module does not export sparPlugin_Shutdown" "$scratch/report.txt" ||
  fail "the validation test does not name the missing entry point: $(cat "$scratch/report.txt")"
echo "minimal_plugin.validate passes examples/minimal-plugin and fails it without sparPlugin_Shutdown"
