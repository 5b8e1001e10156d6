#!/usr/bin/env bash
# linux_packages_test.sh BUILD_DIR SOURCE_DIR VERSION: cpack's TGZ and DEB of the build (the
# DEB for this machine's architecture) carry the names of the version and exactly the files of
# linux_package_files.txt (the TGZ in a folder of its name, the DEB under /usr), the DEB its
# library dependencies; both, unpacked without root (dpkg-deb -x, tar), run the example
# session from their own paths and name no build path.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 version=$3
packages=$scratch/packages
make_packages "$build_dir" "$packages" -G "TGZ;DEB"
tgz=$packages/ferrule-$version-Linux.tar.gz
arch=$(dpkg --print-architecture)
deb=$packages/ferrule_${version}_$arch.deb
{ [ -f "$tgz" ] && [ -f "$deb" ]; } || fail "cpack made $(ls "$packages"), not $tgz and $deb"

config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
expected=$(sed "s/@VERSION@/$version/g; s/@CONFIG@/$config/g" "$(dirname "$0")/linux_package_files.txt")
same_files "the DEB" "$expected" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||')"
same_files "the TGZ" "$expected" "$(tar tzf "$tgz" | grep -v '/$' | sed "s|^ferrule-$version-Linux/||")"

[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = \
  "Package: ferrule Version: $version Architecture: $arch " ] ||
  fail "the DEB's control fields: $(dpkg-deb -f "$deb")"
dpkg-deb -f "$deb" Depends | grep -q 'libpugixml1v5' ||
  fail "the DEB does not depend on pugixml: $(dpkg-deb -f "$deb" Depends)"

dpkg-deb -x "$deb" "$scratch/root"
run_example "$scratch/root/usr/bin/ferrule-host" "$source_dir"
no_build_paths "$scratch/root" "$build_dir" "$source_dir"
unpack "$tgz" "$scratch"
run_example "$scratch/ferrule-$version-Linux/bin/ferrule-host" "$source_dir"
echo "$(basename "$tgz") and $(basename "$deb") hold the install and run the example"
