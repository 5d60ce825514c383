#!/bin/sh
# Tandrel's engine against two peers on the same two-way "newer wins" update:
# two directories of 9,998 files of a few KB, half of them differing in
# content and date-time. Each tool works on fresh copies of the same pair.
# Then scan plus comparison of 9,998 unchanged files against a bare walk.
# Usage: bench/reconcile.sh [BUILD_DIR]   (a release build gives fair numbers)
set -e
BUILD=${1:-build}
BIN="$BUILD/bench/bench_reconcile"
[ -x "$BIN" ] || { echo "build $BIN first (cmake --build $BUILD --target bench_reconcile)"; exit 1; }
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK"; rm -rf "$WORK"' EXIT

"$BIN" make "$WORK/base1" "$WORK/base2" 9998 >/dev/null

fresh() {
  rm -rf "$WORK/one" "$WORK/two"
  cp -a "$WORK/base1" "$WORK/one"
  cp -a "$WORK/base2" "$WORK/two"
}
now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }

fresh
t0=$(now); "$BIN" run "$WORK/one" "$WORK/two" >"$WORK/engine.log"; t1=$(now)
engine=$(elapsed "$t0" "$t1")
grep '^result' "$WORK/engine.log"
# The result must be the peers' result: compare the engine's directories
# with rsync's afterwards.
mv "$WORK/one" "$WORK/engine1"; mv "$WORK/two" "$WORK/engine2"

fresh
t0=$(now)
rsync -a --update "$WORK/one/" "$WORK/two/"
rsync -a --update "$WORK/two/" "$WORK/one/"
t1=$(now)
rsync=$(elapsed "$t0" "$t1")
diff -r "$WORK/engine1" "$WORK/one" >/dev/null && diff -r "$WORK/engine2" "$WORK/two" >/dev/null &&
  echo "engine and rsync agree on the contents" || echo "WARNING: engine and rsync differ"

fresh
mkdir -p "$WORK/home"
t0=$(now)
HOME="$WORK/home" unison "$WORK/one" "$WORK/two" -batch -prefer newer -times -silent >/dev/null 2>&1 || true
t1=$(now)
unison=$(elapsed "$t0" "$t1")

printf 'engine %.3f s, rsync --update both ways %.3f s, unison %.3f s\n' "$engine" "$rsync" "$unison"
printf 'engine / rsync  = %.2f (goal <= 0.5)\n' "$(echo "$engine / $rsync" | bc -l)"
printf 'engine / unison = %.2f (goal <= 0.5)\n' "$(echo "$engine / $unison" | bc -l)"

# Unchanged files: scan and comparison against a bare list-and-stat walk.
t0=$(now); "$BIN" judge "$WORK/engine1" "$WORK/engine2" >/dev/null; t1=$(now)
judge=$(elapsed "$t0" "$t1")
t0=$(now); "$BIN" walk "$WORK/engine1" "$WORK/engine2" >/dev/null; t1=$(now)
walk=$(elapsed "$t0" "$t1")
printf 'scan + comparison %.3f s, bare walk %.3f s, ratio %.2f\n' "$judge" "$walk" "$(echo "$judge / $walk" | bc -l)"
