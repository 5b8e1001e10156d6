#!/usr/bin/env bash
# plugin_zip_imports_test.sh ZIP OBJDUMP WINE_RUN WINE_PREFIX: every DLL that a DLL of the
# zipped plug-in folder imports (objdump -p) is in the zip, is a host library (sill.dll,
# loom.dll: the host's), or is a Windows system DLL (one in Wine's system32).
source "$(dirname "$0")/common.sh"
zip=$1 objdump=$2 wine_run=$3 wine_prefix=$4
"$wine_run" "$wine_prefix" --init
system32=$wine_prefix/drive_c/windows/system32
unpack "$zip" "$scratch"
zipped=$(cd "$scratch" && find . -iname '*.dll' -printf '%f\n' | tr '[:upper:]' '[:lower:]')
[ -n "$zipped" ] || fail "$zip holds no DLL"

while IFS= read -r -d '' dll; do
  imports=$("$objdump" -p "$dll" | sed -n 's/^\s*DLL Name: //p' | tr -d '\r')
  [ -n "$imports" ] || fail "objdump -p finds no imports in $(basename "$dll")"
  for import in $imports; do
    lower=$(tr '[:upper:]' '[:lower:]' <<<"$import")
    if grep -qxF "$lower" <<<"$zipped"; then continue; fi
    case "$lower" in sill.dll | loom.dll) continue ;; esac
    if [ -n "$(find "$system32" -maxdepth 1 -iname "$import" -print -quit)" ]; then continue; fi
    fail "$(basename "$dll") imports $import, which is neither in $zip nor a system DLL"
  done
  echo "$(basename "$dll"): $(tr '\n' ' ' <<<"$imports")"
done < <(find "$scratch" -iname '*.dll' -print0)
