#!/usr/bin/env bash
# host_guide_listing_test.sh BUILD_DIR SOURCE_DIR CXX: the complete host of docs/host-guide.md
# (the blocks after "<!-- file: NAME -->" lines, each written to NAME) built against the build
# installed into a fresh prefix, with warnings as errors, and run on the installed plug-in:
# it prints the guide's expected_output.txt block.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 cxx=$3
prefix=$scratch/prefix
install_build "$build_dir" "$prefix"

listing=$scratch/listing
mkdir -p "$listing"
# Each fenced block that follows a file marker, written to the file it names.
awk -v folder="$listing" '
  /^<!-- file: [^ ]+ -->$/ { name = $3; next }
  name != "" && !inside && /^```/ { inside = 1; printf "" > (folder "/" name); next }
  inside && /^```$/ { inside = 0; close(folder "/" name); name = ""; next }
  inside { print > (folder "/" name) }
' "$source_dir/docs/host-guide.md"
for name in CMakeLists.txt minimal_host.cpp expected_output.txt; do
  [ -s "$listing/$name" ] || fail "docs/host-guide.md has no block for $name"
done

{
  "$CMAKE" -S "$listing" -B "$scratch/build" -G Ninja "-DCMAKE_CXX_COMPILER=$cxx" \
    "-DCMAKE_CXX_FLAGS=$warning_flags" "-DCMAKE_PREFIX_PATH=$prefix" &&
    "$CMAKE" --build "$scratch/build"
} >"$scratch/build.log" 2>&1 || fail "the host guide's listing does not build: $(cat "$scratch/build.log")"

"$scratch/build/minimal_host" "$prefix/lib/ferrule/plugins/ferrule" \
  "$prefix/share/ferrule/loom_strings.xml" "$source_dir/examples/movie.xml" \
  >"$scratch/output.txt" || fail "the host guide's listing fails: $(cat "$scratch/output.txt")"
diff -u "$listing/expected_output.txt" "$scratch/output.txt" ||
  fail "the host guide's listing prints otherwise than the guide says"
echo "docs/host-guide.md's complete host builds against the install and prints what it shows"
