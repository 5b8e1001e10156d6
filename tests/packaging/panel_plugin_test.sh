#!/usr/bin/env bash
# panel_plugin_test.sh BUILD_DIR SOURCE_DIR CXX: the panel template as the install ships it
# (share/doc/ferrule/examples/panel-plugin), copied into an empty folder and built there against
# the build installed into a fresh prefix: its tests (the installed ferrule-host validate, and
# its session against session.expected) pass, its module exports the entry points only, and
# `cmake --install` puts the plug-in folder into lib/ferrule/plugins/clip.
source "$(dirname "$0")/common.sh"
build_dir=$1 cxx=$3
prefix=$scratch/prefix
install_build "$build_dir" "$prefix"
template=$scratch/empty/panel-plugin
mkdir -p "$scratch/empty"
cp -r "$prefix/share/doc/ferrule/examples/panel-plugin" "$template"

{
  "$CMAKE" -S "$template" -B "$scratch/build" -G Ninja "-DCMAKE_CXX_COMPILER=$cxx" \
    "-DCMAKE_CXX_FLAGS=$warning_flags" "-DCMAKE_PREFIX_PATH=$prefix" &&
    "$CMAKE" --build "$scratch/build"
} >"$scratch/build.log" 2>&1 || fail "the panel template does not build: $(cat "$scratch/build.log")"
folder=$scratch/build/plugins/clip
same_files "the template's plug-in folder" "$(printf '%s\n' libclip.so ferrule.xml clip_dialog.xml)" \
  "$(cd "$folder" && find . -type f | sed 's|^\./||')"
"$CMAKE" --install "$scratch/build" --prefix "$scratch/installed" >"$scratch/install.log" ||
  fail "the panel template does not install: $(cat "$scratch/install.log")"
same_files "the template's install" \
  "$(printf 'lib/ferrule/plugins/clip/%s\n' libclip.so ferrule.xml clip_dialog.xml)" \
  "$(cd "$scratch/installed" && find . -type f | sed 's|^\./||')"
exports=$(nm -D --defined-only --format=posix "$folder/libclip.so" | cut -d' ' -f1 | sort | tr '\n' ' ')
[ "$exports" = "sparPlugin_QueryInterface sparPlugin_Shutdown sparPlugin_Startup " ] ||
  fail "the template's module exports $exports"

"$(dirname "$CMAKE")/ctest" --test-dir "$scratch/build" --output-on-failure >"$scratch/ctest.log" 2>&1 ||
  fail "the panel template's tests fail: $(cat "$scratch/ctest.log")"
for test in clip.validate clip.session; do
  grep -q "$test .*Passed" "$scratch/ctest.log" || fail "$test did not run: $(cat "$scratch/ctest.log")"
done
echo "the installed panel template builds alone; validate and its session pass"
