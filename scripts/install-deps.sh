#!/usr/bin/env bash
# install-deps.sh main|test: installs, with apt-get, the Debian packages that the main job or
# the test suite needs and that are not installed yet; test also unpacks the header packages
# of the Microsoft-ABI build into build/msvc-sysroot. Uses sudo when not run as root.
set -euo pipefail

main_packages=(cmake ninja-build g++ pkg-config libpugixml-dev libcpp-httplib-dev libcli11-dev
  nlohmann-json3-dev)
test_packages=("${main_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64 valgrind clang libclang-rt-14-dev chromium time
  dpkg-dev file python3 python3-junitparser clang-19 lld-19 llvm-19 lintian)
# The Microsoft-ABI Windows build (preset windows-msvc) compiles against Wine's C runtime and
# Windows headers and import libraries and libc++'s headers. Installing either package would
# pull in more than the headers, so they are fetched and unpacked into msvc_sysroot only.
msvc_sysroot_packages=(libwine-dev libc++-19-dev)
msvc_sysroot="$(cd "$(dirname "$0")/.." && pwd)/build/msvc-sysroot"
# The browser test runs on Node.js; take npm by command, since a Node.js from elsewhere brings
# its own npm that Debian's npm package conflicts with.
if ! command -v npm >/dev/null; then test_packages+=(nodejs npm); fi

case "${1:-}" in
  main) wanted=("${main_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *)
    echo "usage: $0 main|test" >&2
    exit 2
    ;;
esac

install_missing() {
  local missing=()
  for package in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
      missing+=("$package")
    fi
  done
  if [ ${#missing[@]} -eq 0 ]; then
    return
  fi
  echo "Installing: ${missing[*]}"
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
  "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
}

# unpack_sysroot DIR PACKAGE...: each package's files under DIR, fetched with apt-get download
# and unpacked with dpkg-deb -x; a package whose version is unpacked already is skipped.
unpack_sysroot() {
  local dir=$1 package version stamp
  shift
  mkdir -p "$dir"
  for package in "$@"; do
    version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
    if [ -z "$version" ] || [ "$version" = "(none)" ]; then
      # No package lists yet (every package above was installed already): read them first.
      "${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
      version=$(apt-cache policy "$package" | sed -n 's/^ *Candidate: //p')
    fi
    stamp="$dir/.unpacked-$package"
    if [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$version" ]; then
      continue
    fi
    echo "Unpacking $package $version into $dir"
    (cd "$dir" && apt-get download "$package=$version" && dpkg-deb -x "$package"_*.deb . &&
      rm -f "$package"_*.deb)
    echo "$version" >"$stamp"
  done
}

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
install_missing "${wanted[@]}"
if [ "$1" = test ]; then
  unpack_sysroot "$msvc_sysroot" "${msvc_sysroot_packages[@]}"
fi
