#!/usr/bin/env bash
# The main job: installs what is missing, builds the release preset (without the tests) and
# loads the built plug-in through its entry points, printing what it says about itself.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh main
cmake --preset release -DFERRULE_BUILD_TESTS=OFF
cmake --build --preset release
build/release/bin/ferrule-info
