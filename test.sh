#!/usr/bin/env bash
# The test suite: installs what is missing, builds the native debug, the ASan+UBSan and the
# Windows x86-64 presets, and runs each one's tests (the Windows ones under Wine).
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh test

presets=(debug asan windows)
for preset in "${presets[@]}"; do
  start=$SECONDS
  cmake --preset "$preset"
  cmake --build --preset "$preset"
  echo "== built $preset in $((SECONDS - start)) s"
done

# Wine's first start makes its prefix, which takes a while: once, headless, before the tests.
start=$SECONDS
timeout 600 cmake/wine-run build/windows/wineprefix --init
echo "== Wine prefix ready in $((SECONDS - start)) s"

# The browser test drives Debian's chromium with playwright-core (no browser download).
npm ci --prefix tests/app/serve/page --no-audit --no-fund

for preset in "${presets[@]}"; do
  start=$SECONDS
  ctest --preset "$preset"
  echo "== tested $preset in $((SECONDS - start)) s"
done
