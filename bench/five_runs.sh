#!/bin/sh
# ferrule-bench five times in a row: the minimum, median and maximum of each row's ratio,
# the instruction ratio (when --instructions is given), the goal and in how many runs it was met,
# and the goal of the instruction ratio with whether it was met (instruction counts do not vary).
#   bench/five_runs.sh [path/to/ferrule-bench [ferrule-bench options...]]
# FERRULE_BENCH_RUNS sets another number of runs.
set -eu
bench=${1:-build/release/bin/ferrule-bench}
[ $# -gt 0 ] && shift
runs=${FERRULE_BENCH_RUNS:-5}
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
run=1
while [ "$run" -le "$runs" ]; do
  "$bench" --tsv "$@" >"$folder/$run.tsv"
  run=$((run + 1))
done
echo "ferrule-bench: $runs runs, ratio min/median/max"
awk -F'\t' '
  function sorted(key,    n, i, j, t, v) {
    n = count[key]
    for (i = 1; i <= n; ++i) v[i] = ratio[key, i]
    for (i = 2; i <= n; ++i)
      for (j = i; j > 1 && v[j - 1] + 0 > v[j] + 0; --j) { t = v[j]; v[j] = v[j - 1]; v[j - 1] = t }
    return v[1] "/" v[int((n + 1) / 2)] "/" v[n]
  }
  FNR == 1 { next }
  {
    if (!($1 in seen)) { seen[$1] = 1; order[++rows] = $1; count[$1] = 0; met[$1] = 0 }
    if ($7 != "-") ratio[$1, ++count[$1]] = $7
    irRatio[$1] = $8; goal[$1] = $9; irGoal[$1] = $11; irMet[$1] = $12
    if ($10 == "yes") ++met[$1]
  }
  END {
    printf "%-62s  %-24s  %-8s  %-16s  %-5s  %-8s  %s\n", "measure", "ratio", "Ir ratio", "goal",
           "met", "Ir goal", "Ir met"
    for (r = 1; r <= rows; ++r) {
      key = order[r]
      shown = count[key] ? sorted(key) : "-"
      metText = goal[key] == "" ? "" : met[key] "/" FILENUM
      printf "%-62s  %-24s  %-8s  %-16s  %-5s  %-8s  %s\n", key, shown, irRatio[key], goal[key],
             metText, irGoal[key], irMet[key]
    }
  }' FILENUM="$runs" "$folder"/*.tsv
