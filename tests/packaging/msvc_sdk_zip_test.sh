#!/usr/bin/env bash
# msvc_sdk_zip_test.sh BUILD_DIR SOURCE_DIR VERSION OBJDUMP SYSROOT IMPORT_LIBS SLOTS_HOST
#                      WINE_RUN WINE_PREFIX HOST_ZIP
# cpack's SDK zip of the Microsoft-ABI build is ferrule-sdk-VERSION-win64-msvc.zip, holding the
# files of msvc_sdk_zip_files.txt and the headers of host/include in a folder of that name, no
# build path and no GNU runtime, its exported targets no runtime support. examples/minimal-plugin is built from the unpacked zip with
# clang-cl (clang_cl_toolchain.cmake over SYSROOT and IMPORT_LIBS, linking ferrule::crt), and
# the host in C SLOTS_HOST, put beside the zip's sill.dll and loom.dll, calls every slot of
# it under Wine, and validate of ferrule-host.exe from HOST_ZIP, unpacked alone, passes it; a
# copy built without sparPlugin_Shutdown is refused by both, the entry point named.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 version=$3 objdump=$4 sysroot=$5 import_libs=$6 slots_host=$7
wine=("$8" "$9") host_zip=${10}
name=ferrule-sdk-$version-win64-msvc
make_packages "$build_dir" "$scratch/packages"
zip=$scratch/packages/$name.zip
[ -f "$zip" ] || fail "cpack made $(ls "$scratch/packages"), not $name.zip"

listing=$("$CMAKE" -E tar tf "$zip" | grep -v '/$')
same_files "the zip" "$(sed "s/@NAME@/$name/g" "$(dirname "$0")/msvc_sdk_zip_files.txt")" \
  "$(grep -v "^$name/include/" <<<"$listing")"
same_files "the zip's include/ferrule" \
  "$(cd "$source_dir/host/include" && find sdk sill loom -type f -name '*.h')" \
  "$(sed -n "s|^$name/include/ferrule/||p" <<<"$listing")"
unpack "$zip" "$scratch"
sdk=$scratch/$name
no_build_paths "$sdk" "$build_dir" "$source_dir"
no_gnu_runtime "$objdump" "$sdk"
# A host of Microsoft's compiler brings its own runtime: no exported target but ferrule::crt
# itself may name crt/'s library.
! grep -n 'INTERFACE_LINK_LIBRARIES.*crt' "$sdk/lib/cmake/ferrule/ferruleTargets.cmake" ||
  fail "an exported target links the runtime support of crt/"

# build_example FOLDER [CMAKE ARGS...]: the example's plug-in folder is FOLDER/plugins/minimal_plugin. clang-cl
# reads Microsoft's warning options (/W4: -Wall -Wextra); they come through CXXFLAGS, since a
# CMAKE_CXX_FLAGS on the command line would drop the toolchain's include flags.
build_example() {
  local folder=$1
  shift
  {
    CXXFLAGS="/W4 -Wshadow /WX" "$CMAKE" -S "$source_dir/examples/minimal-plugin" -B "$folder" -G Ninja \
      "-DCMAKE_TOOLCHAIN_FILE=$source_dir/tests/packaging/clang_cl_toolchain.cmake" \
      "-DFERRULE_MSVC_SYSROOT=$sysroot" "-DFERRULE_CRT_INCLUDE=$source_dir/crt/include" \
      "-DFERRULE_MSVC_IMPORT_LIBS=$import_libs" -DCMAKE_BUILD_TYPE=Release \
      "-Dferrule_DIR=$sdk/lib/cmake/ferrule" \
      -DMINIMAL_PLUGIN_WITH_FERRULE_CRT=ON "$@" && "$CMAKE" --build "$folder"
  } >"$scratch/build.log" 2>&1 ||
    fail "examples/minimal-plugin does not build from $name.zip ($*): $(cat "$scratch/build.log")"
}

# call_slots FOLDER: the C host on the example's DLL in FOLDER, its output in $scratch/slots.txt; its status.
cp "$slots_host" "$sdk/bin/"
call_slots() {
  local status=0 dll
  dll="Z:$(tr / '\\' <<<"$1/plugins/minimal_plugin/minimal_plugin.dll")"
  "${wine[@]}" "$sdk/bin/$(basename "$slots_host")" "$dll" >"$scratch/slots.txt" 2>&1 ||
    status=$?
  return $status
}

# validate_example FOLDER: validate of the host zip's ferrule-host.exe on the example's plug-in
# folder in FOLDER, its report in $scratch/report.txt; its status.
mkdir -p "$scratch/host"
unpack "$host_zip" "$scratch/host"
host_program=$(find "$scratch/host" -name ferrule-host.exe)
validate_example() {
  local status=0
  "${wine[@]}" "$host_program" validate --plugin-dir \
    "Z:$(tr / '\\' <<<"$1/plugins/minimal_plugin")" >"$scratch/report.txt" 2>&1 || status=$?
  return $status
}

build_example "$scratch/good"
no_gnu_runtime "$objdump" "$scratch/good/plugins/minimal_plugin"
call_slots "$scratch/good" || fail "the C host refuses the example: $(cat "$scratch/slots.txt")"
grep -q '^every slot of the example answered as counted' "$scratch/slots.txt" ||
  fail "the C host's report on the example: $(cat "$scratch/slots.txt")"
validate_example "$scratch/good" || fail "validate fails the example: $(cat "$scratch/report.txt")"
! grep -q '^FAIL' "$scratch/report.txt" && grep -q '^PASS object.interfaces' "$scratch/report.txt" ||
  fail "validate's report on the example: $(cat "$scratch/report.txt")"

build_example "$scratch/broken" -DMINIMAL_PLUGIN_DROP_SHUTDOWN=ON
status=0
call_slots "$scratch/broken" || status=$?
[ "$status" -eq 1 ] || fail "the C host exits $status on the broken copy, not 1"
grep -q 'does not export sparPlugin_Shutdown' "$scratch/slots.txt" ||
  fail "the C host does not name the missing entry point: $(cat "$scratch/slots.txt")"
status=0
validate_example "$scratch/broken" || status=$?
[ "$status" -eq 1 ] || fail "validate exits $status on the broken copy, not 1"
grep -q '^FAIL library.exports .*does not export sparPlugin_Shutdown' "$scratch/report.txt" ||
  fail "validate does not name the missing entry point: $(cat "$scratch/report.txt")"
echo "$name.zip: examples/minimal-plugin built from it with clang-cl answers every slot and passes validate"
