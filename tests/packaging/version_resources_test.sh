#!/usr/bin/env bash
# version_resources_test.sh OBJDUMP OBJCOPY VERSION SYMBOLS_DIR|- BINARY...: each BINARY (a
# DLL or EXE) carries a version resource naming the product ferrule, VERSION as its product
# and file version (in the strings and in the fixed file information), a file description
# and its own file name. With SYMBOLS_DIR (not -) each is stripped, names its debug file in
# .gnu_debuglink, and SYMBOLS_DIR/<file name>.debug holds the debug sections.
source "$(dirname "$0")/common.sh"
objdump=$1 objcopy=$2 version=$3 symbols=$4
shift 4
IFS=. read -r major minor patch <<<"$version"
# The fixed file information: its signature, structure version 1.0, then the file version
# as two 32-bit little-endian words (major.minor, patch.0).
le16() { printf '%02x %02x' $(($1 & 255)) $(($1 >> 8)); }
fixed_version="bd 04 ef fe 00 00 01 00 $(le16 "$minor") $(le16 "$major") 00 00 $(le16 "$patch")"

# value_after TEXT KEY: the line after KEY in TEXT.
value_after() { sed -n "/^$2\$/{n;p;q}" <<<"$1"; }

for binary in "$@"; do
  file=$(basename "$binary")
  "$objcopy" -O binary --only-section=.rsrc "$binary" "$scratch/rsrc.bin" ||
    fail "$file has no resource section"
  strings=$(strings -el "$scratch/rsrc.bin")
  for key_value in "ProductName=ferrule" "ProductVersion=$version" "FileVersion=$version" \
    "OriginalFilename=$file"; do
    key=${key_value%%=*} value=${key_value#*=}
    [ "$(value_after "$strings" "$key")" = "$value" ] ||
      fail "$file: $key is \"$(value_after "$strings" "$key")\", not \"$value\""
  done
  description=$(value_after "$strings" FileDescription)
  [[ "$description" == ferrule* ]] || fail "$file: FileDescription is \"$description\""
  od -An -tx1 -v "$scratch/rsrc.bin" | tr -s ' \n' ' ' | grep -q "$fixed_version" ||
    fail "$file: the fixed file information does not give $version"
  echo "$file: ferrule $version, \"$description\""

  [ "$symbols" = - ] && continue
  sections=$("$objdump" -h "$binary")
  ! grep -q ' \.debug_' <<<"$sections" || fail "$file keeps debug sections"
  grep -q ' \.gnu_debuglink' <<<"$sections" || fail "$file names no debug file"
  "$objdump" -h "$symbols/$file.debug" | grep -q ' \.debug_' ||
    fail "$symbols/$file.debug holds no debug sections"
done
