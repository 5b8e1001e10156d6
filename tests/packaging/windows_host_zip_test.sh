#!/usr/bin/env bash
# windows_host_zip_test.sh BUILD_DIR SOURCE_DIR VERSION WINE_RUN WINE_PREFIX: cpack's host zip
# of the Windows build is ferrule-host-VERSION-win64.zip and holds exactly the files of
# windows_host_zip_files.txt in a folder of that name; unpacked into an empty folder, its
# ferrule-host.exe runs the example session it ships under Wine with nothing else present.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 version=$3 wine_run=$4 wine_prefix=$5
name=ferrule-host-$version-win64
make_packages "$build_dir" "$scratch/packages"
zip=$scratch/packages/$name.zip
[ -f "$zip" ] || fail "cpack made $(ls "$scratch/packages"), not $name.zip"

same_files "the zip" "$(sed "s/@NAME@/$name/g" "$(dirname "$0")/windows_host_zip_files.txt")" \
  "$("$CMAKE" -E tar tf "$zip" | grep -v '/$')"

mkdir "$scratch/empty"
unpack "$zip" "$scratch/empty"
run_example "$scratch/empty/$name/bin/ferrule-host.exe" "$scratch/empty/$name/share/doc/ferrule/examples" \
  "$source_dir" "$wine_run|$wine_prefix"
echo "$name.zip, unpacked alone, runs the example under Wine"
