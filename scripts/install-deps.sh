#!/usr/bin/env bash
# install-deps.sh main|test: installs, with apt-get, the Debian packages that the main job or
# the test suite needs and that are not installed yet. Uses sudo when not run as root.
set -euo pipefail

main_packages=(cmake ninja-build g++ pkg-config libpugixml-dev libcpp-httplib-dev libcli11-dev
  nlohmann-json3-dev)
test_packages=("${main_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  g++-mingw-w64-x86-64-posix wine wine64 valgrind clang libclang-rt-14-dev chromium time
  dpkg-dev file python3)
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

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
echo "Installing: ${missing[*]}"
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
