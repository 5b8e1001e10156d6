#!/bin/sh
# Instruction counts (callgrind's Ir) of one call of each operation that ferrule-bench
# measures, after a warm-up: ferrule-bench --callgrind under valgrind, once per operation,
# collecting only inside the function that makes that call (callgrind_once.h).
#   bench/callgrind.sh [path/to/ferrule-bench [folder holding a ferrule.xml]]
set -eu
bench=${1:-build/release/bin/ferrule-bench}
folder=${2:-}
for operation in parse pugixml open get_settings set_settings copy; do
  count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null \
            --toggle-collect="ferrule_bench_one_$operation" "$bench" --callgrind $folder 2>&1 |
          sed -n 's/.*Collected : //p')
  printf '%-14s %12s Ir\n' "$operation" "$count"
done
