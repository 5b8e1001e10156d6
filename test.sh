#!/usr/bin/env bash
# The test suite: installs what is missing, builds the native debug, the ASan+UBSan, the
# Windows x86-64 (mingw-w64) and the Windows Microsoft-ABI presets, and runs each one's tests
# (the Windows ones under Wine).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

presets=(debug asan windows windows-msvc)
for preset in "${presets[@]}"; do
  start=$SECONDS
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  echo "== built $preset in $((SECONDS - start)) s"
done

# Wine's first start makes a prefix, which takes a while: once per Windows build, headless,
# before the tests.
start=$SECONDS
for prefix in build/windows/wineprefix build/windows-msvc/wineprefix; do
  timeout 600 cmake/wine-run "$prefix" --init
done
echo "== Wine prefixes ready in $((SECONDS - start)) s"

# The browser test drives Debian's chromium with playwright-core (no browser download).
npm ci --prefix tests/app/serve/page --no-audit --no-fund

for preset in "${presets[@]}"; do
  start=$SECONDS
  ctest --preset "$preset"
  echo "== tested $preset in $((SECONDS - start)) s"
done
