#!/usr/bin/env bash
# A study of four machines spread over processes by GNU parallel and added up
# by `plindle-cli merge`: the report of one run with --jobs 4, text and JSON,
# byte for byte but for its wall time. Skipped (77) without GNU parallel.
set -euo pipefail
cli=$1
command -v parallel >/dev/null || { echo "GNU parallel is not installed"; exit 77; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
study=(--games 40000 --seed 9 --strategy none --session 5.00 --stop-ahead 5.00)
parallel --will-cite --halt now,fail=1 -j 2 \
  "$cli" simulate "${study[@]}" --machines 4 --machine {} --json '>' "$work"/machine-{}.json \
  ::: 1 2 3 4
strip() { grep -v -e '^Wall time' -e '^Games per second' -e '^  "wall_seconds"' \
  -e '^  "games_per_second"' "$1"; }
"$cli" simulate "${study[@]}" --jobs 4 > "$work/one.txt"
"$cli" simulate "${study[@]}" --jobs 4 --json > "$work/one.json"
"$cli" merge "$work"/machine-{4,2,3,1}.json > "$work/merged.txt"
"$cli" merge --json "$work"/machine-*.json > "$work/merged.json"
diff <(strip "$work/one.txt") <(strip "$work/merged.txt")
diff <(strip "$work/one.json") <(strip "$work/merged.json")
grep -q '^Sessions played' "$work/merged.txt"
grep -q 'the spread of 4 independent machines' "$work/merged.txt"
echo "merge of 4 machines = --jobs 4"
