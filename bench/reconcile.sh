#!/bin/sh
# Tandrel's engine against two peers on the same two-way "newer wins" update:
# two directories of 9,998 files of a few KB, half of them differing in
# content and date-time. Each tool works on fresh copies of the same pair.
# Then scan plus comparison of 9,998 unchanged files against a bare walk.
#
# Usage: bench/reconcile.sh [BUILD_DIR] [FILES]
#   BUILD_DIR defaults to "build"; a release build gives fair numbers:
#     cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#     cmake --build build-rel --target bench_reconcile
#     sh bench/reconcile.sh build-rel
#   FILES defaults to 9998.
# It prints the engine's counters, whether the engine's directories end up
# as rsync's, unison's and the floor's (names compared without regard to
# case, with sizes, date-times and contents), the seconds of each tool and
# the ratios engine / peer (goal: at most 0.5), then scan + comparison
# against a bare list-and-stat walk. The floor is the same run made of bare
# system calls (bench_reconcile floor): listing and stat, the in-use test of
# every copy, and the safe copy of each newer file, with no layer, window or
# checks, so floor / peer is the best ratio any program doing this work can
# reach here. Every tool runs under a time limit, so the script always ends;
# the copies are written out to the disk (sync) before each tool starts.
BUILD=${1:-build}
COUNT=${2:-9998}
LIMIT=300   # seconds any one tool may take
BIN="$BUILD/bench/bench_reconcile"
[ -x "$BIN" ] || { echo "build $BIN first (cmake --build $BUILD --target bench_reconcile)"; exit 1; }
for tool in rsync unison bc md5sum timeout; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM

"$BIN" make "$WORK/base1" "$WORK/base2" "$COUNT" >/dev/null || { echo "making the directories failed"; exit 1; }

# Fresh copies of the pair, written out to the disk first, so that every
# tool starts from the same state and none pays for another's writes.
fresh() {
  rm -rf "$WORK/one" "$WORK/two"
  cp -a "$WORK/base1" "$WORK/one" && cp -a "$WORK/base2" "$WORK/two"
  sync
}
now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
# Runs a tool under the time limit; says so when it fails or runs out of time.
limited() {
  name=$1
  shift
  timeout -k 5 $LIMIT "$@"
  rc=$?
  [ $rc -eq 124 ] && echo "$name: stopped after $LIMIT s"
  [ $rc -ne 0 ] && [ $rc -ne 124 ] && echo "$name: exit code $rc"
  return $rc
}
# One line per file: lower-case name, size, modification time, checksum.
contents() {
  (cd "$1" && find . -maxdepth 1 -type f -printf '%f %s %TY%Tm%Td%TH%TM%TS\n' | tr 'A-Z' 'a-z' | sort >"$WORK/list" &&
    md5sum -- * | awk '{print tolower($2), $1}' | sort | join "$WORK/list" -)
}
agree() {  # agree NAME DIR1 DIR2
  if [ "$(contents "$WORK/engine1")" = "$(contents "$2")" ] && [ "$(contents "$WORK/engine2")" = "$(contents "$3")" ]; then
    echo "engine and $1 agree on names, sizes, date-times and contents"
  else
    echo "WARNING: engine and $1 differ"
  fi
}

fresh
t0=$(now)
limited engine "$BIN" run "$WORK/one" "$WORK/two" >"$WORK/engine.log"
t1=$(now)
engine=$(elapsed "$t0" "$t1")
grep '^result' "$WORK/engine.log"
mv "$WORK/one" "$WORK/engine1"
mv "$WORK/two" "$WORK/engine2"

fresh
t0=$(now)
limited rsync rsync -a --update "$WORK/one/" "$WORK/two/" &&
  limited rsync rsync -a --update "$WORK/two/" "$WORK/one/"
t1=$(now)
rsync=$(elapsed "$t0" "$t1")
agree "rsync --update" "$WORK/one" "$WORK/two"

fresh
mkdir -p "$WORK/home/.unison"
t0=$(now)
HOME="$WORK/home" limited unison unison "$WORK/one" "$WORK/two" -batch -prefer newer -times -silent \
  </dev/null >"$WORK/unison.log" 2>&1
t1=$(now)
unison=$(elapsed "$t0" "$t1")
agree unison "$WORK/one" "$WORK/two"

# The floor: the same work in bare system calls, without the layer.
fresh
t0=$(now)
limited floor "$BIN" floor "$WORK/one" "$WORK/two" >"$WORK/floor.log"
t1=$(now)
floor=$(elapsed "$t0" "$t1")
grep '^floor' "$WORK/floor.log"
agree "the floor" "$WORK/one" "$WORK/two"

printf 'engine %.3f s, rsync --update both ways %.3f s, unison %.3f s, floor %.3f s\n' "$engine" "$rsync" "$unison" "$floor"
printf 'engine / rsync  = %.2f (goal <= 0.5)\n' "$(echo "$engine / $rsync" | bc -l)"
printf 'engine / unison = %.2f (goal <= 0.5)\n' "$(echo "$engine / $unison" | bc -l)"
printf 'floor / rsync   = %.2f, floor / unison = %.2f, engine / floor = %.2f\n' \
  "$(echo "$floor / $rsync" | bc -l)" "$(echo "$floor / $unison" | bc -l)" "$(echo "$engine / $floor" | bc -l)"

# Unchanged files: scan and comparison against a bare list-and-stat walk of
# the same directories (the engine's, now in step).
t0=$(now)
limited judge "$BIN" judge "$WORK/engine1" "$WORK/engine2" >"$WORK/judge.log"
t1=$(now)
judge=$(elapsed "$t0" "$t1")
grep '^result' "$WORK/judge.log"
t0=$(now)
limited walk "$BIN" walk "$WORK/engine1" "$WORK/engine2" >/dev/null
t1=$(now)
walk=$(elapsed "$t0" "$t1")
printf 'scan + comparison %.3f s, bare walk %.3f s, ratio %.2f\n' "$judge" "$walk" "$(echo "$judge / $walk" | bc -l)"
