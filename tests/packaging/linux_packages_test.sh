#!/usr/bin/env bash
# linux_packages_test.sh BUILD_DIR SOURCE_DIR VERSION: cpack's TGZ and DEB of the build (the
# DEB for this machine's architecture) carry the names of the version and exactly the files of
# linux_package_files.txt and the documents and examples (shipped_documents) (the TGZ in a
# folder of its name, the DEB under /usr), the DEB its library dependencies and no lintian
# error; both, unpacked without root (dpkg-deb -x, tar), run the example session they ship
# from their own paths and name no build path.
source "$(dirname "$0")/common.sh"
build_dir=$1 source_dir=$2 version=$3
packages=$scratch/packages
make_packages "$build_dir" "$packages" -G "TGZ;DEB"
tgz=$packages/ferrule-$version-Linux.tar.gz
arch=$(dpkg --print-architecture)
deb=$packages/ferrule_${version}_$arch.deb
{ [ -f "$tgz" ] && [ -f "$deb" ]; } || fail "cpack made $(ls "$packages"), not $tgz and $deb"

config=$(sed -n 's/^CMAKE_BUILD_TYPE:[A-Z]*=//p' "$build_dir/CMakeCache.txt" | tr '[:upper:]' '[:lower:]')
expected=$(sed "s/@VERSION@/$version/g; s/@CONFIG@/$config/g" "$(dirname "$0")/linux_package_files.txt"
  shipped_documents "$source_dir")
same_files "the DEB" "$expected" \
  "$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print $6 }' | sed 's|^\./usr/||')"
same_files "the TGZ" "$expected" "$(tar tzf "$tgz" | grep -v '/$' | sed "s|^ferrule-$version-Linux/||")"

[ "$(dpkg-deb -f "$deb" Package Version Architecture | tr '\n' ' ')" = \
  "Package: ferrule Version: $version Architecture: $arch " ] ||
  fail "the DEB's control fields: $(dpkg-deb -f "$deb")"
dpkg-deb -f "$deb" Depends | grep -q 'libpugixml1v5' ||
  fail "the DEB does not depend on pugixml: $(dpkg-deb -f "$deb" Depends)"

# Debian's own check of the DEB: warnings are reported, an error fails.
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh test)"
lintian --fail-on error "$deb" >"$scratch/lintian.txt" 2>&1 ||
  fail "lintian finds errors in the DEB: $(cat "$scratch/lintian.txt")"
cmp -s "$source_dir/LICENSE" <(dpkg-deb --fsys-tarfile "$deb" | tar xOf - ./usr/share/doc/ferrule/LICENSE) ||
  fail "the DEB's LICENSE is not the source's"

# Both unpacked run the example they ship, with no source tree.
dpkg-deb -x "$deb" "$scratch/root"
run_example "$scratch/root/usr/bin/ferrule-host" "$scratch/root/usr/share/doc/ferrule/examples" \
  "$source_dir"
no_build_paths "$scratch/root" "$build_dir" "$source_dir"
unpack "$tgz" "$scratch"
tgz_root=$scratch/ferrule-$version-Linux
run_example "$tgz_root/bin/ferrule-host" "$tgz_root/share/doc/ferrule/examples" "$source_dir"
echo "$(basename "$tgz") and $(basename "$deb") hold the install and run the example"
