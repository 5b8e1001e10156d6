#!/usr/bin/env bash
# msvc_plugin_zip_test.sh ZIP OBJDUMP: the Microsoft-ABI build's plug-in zip holds the plug-in
# folder in the mingw-w64 zip's layout without its runtime DLLs (ferrule/ferrule.dll and the
# two GUI descriptions), and nothing in it holds or imports a GNU runtime DLL.
source "$(dirname "$0")/common.sh"
zip=$1 objdump=$2
same_files "$zip" "$(printf '%s\n' ferrule/ferrule.dll ferrule/ferrule.xml \
  ferrule/ferrule_packetizer.xml)" "$("$CMAKE" -E tar tf "$zip" | grep -v '/$')"
unpack "$zip" "$scratch"
no_gnu_runtime "$objdump" "$scratch"
echo "$(basename "$zip"): the plug-in folder, no GNU runtime"
