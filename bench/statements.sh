#!/usr/bin/env bash
# Times both ranking statements for each price type on the benchmark database,
# through the client interface (bench-statements) and as the same text run by
# isql-fb. Creates the database with retail-devdb when it is missing.
#
#   bench/statements.sh [DBFILE] [--plans]
# DBFILE defaults to /tmp/rank-bench/bench.fdb (200,000 orders, about a
# million items). --plans also prints the plan of each statement.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DB=${1:-/tmp/rank-bench/bench.fdb}
PLANS=${2:-}
DAYS=90

cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRANK_TESTS=OFF \
  -DCMAKE_PROJECT_rankvendedores_INCLUDE="$ROOT/bench/statements.cmake" >/dev/null
cmake --build build-bench --target bench-statements retail-devdb -j2 >/dev/null

if [ ! -f "$DB" ]; then
  mkdir -p "$(dirname "$DB")"
  build-bench/retail-devdb "$DB" --orders 200000 --seed 1
fi

echo "== client interface (MaisVendidos: totals + ranked, $DAYS days) =="
build-bench/bench-statements "$DB" --days "$DAYS" --runs 3

echo
echo "== isql-fb, same text (totals + ranked), wall time of one run =="
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
printf 'type  isql_ms\n'
for t in 0 1 2 3 4 5; do
  { echo "SET SQL DIALECT 1;"; build-bench/bench-statements "$DB" --days "$DAYS" --sql "$t"; } >"$tmp/q$t.sql"
  isql-fb -q -u SYSDBA "$DB" -i "$tmp/q$t.sql" >/dev/null  # warm the cache
  s=$(date +%s%N)
  isql-fb -q -u SYSDBA "$DB" -i "$tmp/q$t.sql" >/dev/null
  e=$(date +%s%N)
  printf '%4d  %7d\n' "$t" $(( (e - s) / 1000000 ))
  if [ "$PLANS" = "--plans" ]; then
    { echo "SET SQL DIALECT 1;"; echo "SET PLANONLY ON;"; build-bench/bench-statements "$DB" --days "$DAYS" --sql "$t"; } \
      | isql-fb -q -u SYSDBA "$DB" | grep -i '^PLAN' | sed "s/^/  type $t: /"
  fi
done
