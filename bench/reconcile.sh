#!/bin/sh
# Tandrel's engine against two peers on the same two-way "newer wins" update:
# two directories of 9,998 files of a few KB, half of them differing in
# content and date-time. Each tool works on fresh copies of the same pair.
# Then scan plus comparison of 9,998 unchanged files against a bare walk.
#
# Usage: [ROUNDS=N] bench/reconcile.sh [BUILD_DIR] [FILES]
#   BUILD_DIR defaults to "build"; a release build gives fair numbers:
#     cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#     cmake --build build-rel --target bench_reconcile
#     sh bench/reconcile.sh build-rel
#   FILES defaults to 9998.
# It prints the engine's counters, whether the engine's directories end up
# as rsync's, unison's and the floor's (names compared without regard to
# case, with sizes, date-times and contents), the seconds of each tool warm
# (its own time, the copies in the page cache and written out before it
# starts) and synced (with the sync of its writes after it), the ratios
# engine / floor (goal: at most 1.25), engine / rsync (goal: below 1) and
# engine / unison; then scan + comparison of the unchanged files against a
# bare walk that lists, stats and lease-tests them (goal: at most 1.5); then
# the system calls per name (calls of all threads / names a side, perf or
# strace) of the engine's run and the floor's, with the six most frequent.
# The floor is the same run made of bare system calls, one thread
# (bench_reconcile floor): listing and stat, the in-use test of every copy
# (open, lease, unlease, close), and the safe copy of each newer file, with
# no layer, window or checks, so floor / peer is the best ratio any program
# doing this work can reach here. Every tool runs under a time limit, so
# the script always ends. The README has the figures.
BUILD=${1:-build}
COUNT=${2:-9998}
LIMIT=300   # seconds any one tool may take
BIN="$BUILD/bench/bench_reconcile"
[ -x "$BIN" ] || { echo "build $BIN first (cmake --build $BUILD --target bench_reconcile)"; exit 1; }
for tool in rsync unison bc md5sum timeout strace; do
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

# Each tool runs ROUNDS times (default 3) each way on fresh copies, and the
# best time counts (the machine may be busy with other work): "warm" is its
# own time with the copies in the page cache and written out before it
# starts; "synced" adds the sync that writes its changes out after it.
# timed NAME LOGFILE COMMAND...: sets NAME_warm and NAME_synced.
ROUNDS=${ROUNDS:-3}
best() { if [ -z "$1" ] || [ "$(echo "$2 < $1" | bc -l)" = 1 ]; then echo "$2"; else echo "$1"; fi; }
timed() {
  name=$1 log=$2
  shift 2
  warm="" synced=""
  round=0
  while [ $round -lt "$ROUNDS" ]; do
    round=$((round + 1))
    fresh
    t0=$(now)
    limited "$name" "$@" >"$log" 2>&1
    t1=$(now)
    warm=$(best "$warm" "$(elapsed "$t0" "$t1")")
    fresh
    t0=$(now)
    limited "$name" "$@" >"$log" 2>&1
    sync
    t1=$(now)
    synced=$(best "$synced" "$(elapsed "$t0" "$t1")")
  done
  eval "${name}_warm=$warm ${name}_synced=$synced"
}
timed engine "$WORK/engine.log" "$BIN" run "$WORK/one" "$WORK/two"
grep '^result' "$WORK/engine.log"
mv "$WORK/one" "$WORK/engine1"
mv "$WORK/two" "$WORK/engine2"

timed rsync "$WORK/rsync.log" sh -c 'rsync -a --update "$1/one/" "$1/two/" && rsync -a --update "$1/two/" "$1/one/"' sh "$WORK"
agree "rsync --update" "$WORK/one" "$WORK/two"

timed floor "$WORK/floor.log" "$BIN" floor "$WORK/one" "$WORK/two"
grep '^floor' "$WORK/floor.log"
agree "the floor" "$WORK/one" "$WORK/two"

fresh
mkdir -p "$WORK/home/.unison"
t0=$(now)
HOME="$WORK/home" limited unison unison "$WORK/one" "$WORK/two" -batch -prefer newer -times -silent \
  </dev/null >"$WORK/unison.log" 2>&1
t1=$(now)
unison=$(elapsed "$t0" "$t1")
agree unison "$WORK/one" "$WORK/two"

ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }
printf 'seconds     warm    synced\n'
printf 'engine    %7.3f %8.3f\n' "$engine_warm" "$engine_synced"
printf 'rsync     %7.3f %8.3f\n' "$rsync_warm" "$rsync_synced"
printf 'floor     %7.3f %8.3f\n' "$floor_warm" "$floor_synced"
printf 'unison    %7.3f\n' "$unison"
printf 'engine / floor = %s warm, %s synced (goal <= 1.25)\n' \
  "$(ratio "$engine_warm" "$floor_warm")" "$(ratio "$engine_synced" "$floor_synced")"
printf 'engine / rsync = %s warm, %s synced (goal < 1)\n' \
  "$(ratio "$engine_warm" "$rsync_warm")" "$(ratio "$engine_synced" "$rsync_synced")"
printf 'floor / rsync  = %s warm, %s synced\n' "$(ratio "$floor_warm" "$rsync_warm")" "$(ratio "$floor_synced" "$rsync_synced")"
printf 'engine / unison = %s\n' "$(ratio "$engine_warm" "$unison")"

# Unchanged files: scan and comparison (with the in-use test of every file)
# against a bare walk that lists, stats and lease-tests the same files (the
# engine's directories, now in step).
judge="" walk=""
round=0
while [ $round -lt "$ROUNDS" ]; do
  round=$((round + 1))
  t0=$(now)
  limited judge "$BIN" judge "$WORK/engine1" "$WORK/engine2" >"$WORK/judge.log"
  t1=$(now)
  judge=$(best "$judge" "$(elapsed "$t0" "$t1")")
  t0=$(now)
  limited walk "$BIN" walk "$WORK/engine1" "$WORK/engine2" >/dev/null
  t1=$(now)
  walk=$(best "$walk" "$(elapsed "$t0" "$t1")")
done
grep '^result' "$WORK/judge.log"
printf 'scan + comparison %.3f s, bare walk with lease tests %.3f s, ratio %s (goal <= 1.5)\n' \
  "$judge" "$walk" "$(ratio "$judge" "$walk")"

# System calls per name (calls / names a side) over all threads, for the
# engine's run and the floor's on fresh copies: counted by the kernel's
# system-call trace points (perf stat) where perf may use them, else by
# strace, whose slowing of every call makes the helper thread's waits come
# out more often than they do.
percall() {  # percall NAME COMMAND...
  name=$1
  shift
  fresh
  if command -v perf >/dev/null 2>&1 &&
    perf stat -x, -o "$WORK/$name.perf" -e 'syscalls:sys_enter_*' "$@" >/dev/null 2>&1 &&
    grep -q 'sys_enter_' "$WORK/$name.perf"; then
    how=perf
    calls=$(awk -F, '$1 ~ /^[0-9]+$/ && $1 > 0 { sub("syscalls:sys_enter_", "", $3); print $1, $3 }' \
      "$WORK/$name.perf" | sort -rn)
  else
    how=strace
    fresh
    strace -f -c -o "$WORK/$name.calls" "$@" >/dev/null 2>&1
    calls=$(awk '$NF != "total" && $4 ~ /^[0-9]+$/ { print $4, $NF }' "$WORK/$name.calls" | sort -rn)
  fi
  total=$(echo "$calls" | awk '{ s += $1 } END { print s }')
  top=$(echo "$calls" | head -6 | awk -v n="$COUNT" '{ printf ", %s %.1f", $2, $1 / n }')
  printf '%s: %.1f system calls per name (%s)%s\n' "$name" "$(echo "$total / $COUNT" | bc -l)" "$how" "$top"
}
percall engine "$BIN" run "$WORK/one" "$WORK/two"
percall floor "$BIN" floor "$WORK/one" "$WORK/two"
