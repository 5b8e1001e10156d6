#!/usr/bin/env bash
# The main job: installs what is missing, builds the release preset (without the tests and
# benchmarks) and runs the reference host on the bundled example: it loads the plug-in through
# its entry points, pushes examples/movie.xml into the panel, runs examples/session.txt and
# prints the records and views that session reads back.
set -euo pipefail
cd "$(dirname "$0")"

scripts/install-deps.sh main
cmake --preset release -DFERRULE_BUILD_TESTS=OFF -DFERRULE_BUILD_BENCH=OFF
cmake --build --preset release
build/release/bin/ferrule-host --settings examples/movie.xml examples/session.txt
