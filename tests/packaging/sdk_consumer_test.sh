#!/usr/bin/env bash
# sdk_consumer_test.sh BUILD_DIR SOURCE_DIR CXX: installs the build into a fresh prefix, builds
# tests/consumer against it twice (find_package, then the flags of pkg-config), runs each and
# compares what it prints with tests/consumer/expected_output.txt; the installed files name
# no build path, and the installed headers are those of host/include, each compiling alone.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 cxx=$3
prefix=$scratch/prefix
install_build "$build_dir" "$prefix"
no_build_paths "$prefix" "$build_dir" "$source_dir"

installed_headers=$(cd "$prefix/include/ferrule" && find . -type f | sort)
public_headers=$(cd "$source_dir/host/include" && find sdk sill loom -type f -name '*.h' |
  sed 's|^|./|' | sort)
[ "$installed_headers" = "$public_headers" ] ||
  fail "installed headers differ from host/include: $(diff <(echo "$public_headers") <(echo "$installed_headers"))"

# Each installed header compiles on its own from the installed tree: none needs a header
# that was left behind.
for header in $installed_headers; do
  # shellcheck disable=SC2086 # the flags are words
  echo "#include \"${header#./}\"" |
    "$cxx" -std=c++17 $warning_flags -fsyntax-only "-I$prefix/include/ferrule" -x c++ - ||
    fail "the installed ${header#./} does not compile on its own"
done

consumer_source=$source_dir/tests/consumer
expected=$consumer_source/expected_output.txt
check_consumer() {  # check_consumer PROGRAM HOW
  "$1" "$prefix/lib/ferrule/plugins/ferrule" "$prefix/share/ferrule/loom_strings.xml" \
    "$source_dir/examples/movie.xml" >"$scratch/output.txt" || fail "the consumer built $2 failed"
  diff -u "$expected" "$scratch/output.txt" || fail "the consumer built $2 prints otherwise"
}

"$CMAKE" -S "$consumer_source" -B "$scratch/with-cmake" -G Ninja "-DCMAKE_CXX_COMPILER=$cxx" \
  "-DCMAKE_CXX_FLAGS=$warning_flags" "-DCMAKE_PREFIX_PATH=$prefix" >"$scratch/configure.log" ||
  fail "find_package(ferrule) failed: $(cat "$scratch/configure.log")"
"$CMAKE" --build "$scratch/with-cmake" >"$scratch/build.log" ||
  fail "the consumer does not build with find_package: $(cat "$scratch/build.log")"
check_consumer "$scratch/with-cmake/consumer_host" "with find_package"

export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --modversion ferrule-loom)" = "$(pkg-config --modversion ferrule-sill)" ] ||
  fail "the two pkg-config files give different versions"
[ "$(pkg-config --variable=plugindir ferrule-loom)" -ef "$prefix/lib/ferrule/plugins/ferrule" ] ||
  fail "pkg-config's plugindir is not the installed plug-in folder"
# shellcheck disable=SC2046,SC2086 # the flags are words
"$cxx" -std=c++17 $warning_flags -o "$scratch/pkg-config-consumer" \
  "$consumer_source/consumer_host.cpp" $(pkg-config --cflags --libs ferrule-loom) -ldl "-Wl,-rpath,$prefix/lib" ||
  fail "the consumer does not build with pkg-config's flags"
check_consumer "$scratch/pkg-config-consumer" "with pkg-config"
echo "the consumer built with find_package and with pkg-config prints $expected"
