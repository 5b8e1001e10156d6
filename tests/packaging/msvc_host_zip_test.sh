#!/usr/bin/env bash
# msvc_host_zip_test.sh ZIP SOURCE_DIR OBJDUMP WINE_RUN WINE_PREFIX: the Microsoft-ABI build's
# host zip holds exactly the files of msvc_host_zip_files.txt in a folder named as the zip;
# no program or DLL in it is or imports a GNU runtime DLL (ferrule-host.exe, the mingw-w64
# command line, is linked statically); unpacked into an empty folder, its ferrule-host.exe
# runs the example session it carries under Wine with nothing else present.
source "$(dirname "$0")/common.sh"
zip=$1 source_dir=$2 objdump=$3 wine_run=$4 wine_prefix=$5
name=$(basename "$zip" .zip)
same_files "the zip" "$(sed "s/@NAME@/$name/g" "$(dirname "$0")/msvc_host_zip_files.txt")" \
  "$("$CMAKE" -E tar tf "$zip" | grep -v '/$')"

mkdir "$scratch/empty"
unpack "$zip" "$scratch/empty"
no_gnu_runtime "$objdump" "$scratch/empty"
run_example "$scratch/empty/$name/bin/ferrule-host.exe" "$scratch/empty/$name/share/doc/ferrule/examples" \
  "$source_dir" "$wine_run|$wine_prefix"
echo "$name.zip: no GNU runtime; unpacked alone, it runs the example under Wine"
