#!/bin/sh
# Tandrel as a user meets it, against its peers, on the same two-way
# "newer wins" update of two directories of 9,998 names of a few KB: a third
# the same on both sides, a third newer on one side or the other, a third on
# one side only. Then scan plus comparison of the unchanged files against a
# bare walk, and the system calls per name.
#
# Usage: [ROUNDS=N] bench/reconcile.sh [BUILD_DIR] [FILES]
#   BUILD_DIR defaults to "build"; a release build gives fair numbers:
#     cmake -S . -B build-rel -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
#     cmake --build build-rel --target tavrin bench_reconcile
#     sh bench/reconcile.sh build-rel
#   FILES defaults to 9998; ROUNDS to 7.
# The tools, each on fresh copies of the pair written out to the disk
# (sync) before it starts:
#   tavrin   the whole program, headless: start-up, main window, the script
#            naming the two directories, the run in its progress dialog, an
#            automation script that waits for that dialog to close and
#            chooses Exit, the program's end
#   engine   the same run in-process (bench_reconcile run): no start-up,
#            no main window, no automation
#   rsync    rsync -dpt --update one way, then the other
#   floor    the same work in bare system calls, one thread (bench_reconcile
#            floor): list and stat both sides, the in-use test of every copy
#            (open, lease, unlease, close), the safe copy of every newer and
#            every one-sided file through a work file, an older target moved
#            aside first and deleted after; no layer, window or checks
#   deferring  the floor deferring its deletions to a helper thread, as the
#            engine does (this machine's file system may discard a deleted
#            file's blocks, and then a deletion waits for the device)
#   unison   one run at the end, for scale
# Every round runs each tool once, in an order that turns from round to
# round, so that a busy spell of the machine is shared out; each run gives
# an unsynced time (the tool's own) and a synced one (with the sync of its
# writes after it). The figures are medians over the rounds. Every tool runs
# under a time limit, so the script always ends. It checks that every tool
# leaves the same names, sizes, date-times and contents as tavrin. The
# README has the figures.
BUILD=${1:-build}
COUNT=${2:-9998}
ROUNDS=${ROUNDS:-7}
LIMIT=300   # seconds any one tool may take
BIN="$BUILD/bench/bench_reconcile"
TAVRIN="$BUILD/tavrin"
for program in "$BIN" "$TAVRIN"; do
  [ -x "$program" ] || { echo "build $program first (cmake --build $BUILD --target tavrin bench_reconcile)"; exit 1; }
done
for tool in rsync bc md5sum timeout strace; do
  command -v $tool >/dev/null 2>&1 || { echo "$tool is not installed"; exit 1; }
done
WORK=$(mktemp -d)
trap 'chmod -R u+w "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT INT TERM

"$BIN" make "$WORK/base1" "$WORK/base2" "$COUNT" >/dev/null || { echo "making the directories failed"; exit 1; }
# Tandrel's script names the pair; the automation waits for the run's
# dialog to close and chooses Exit.
printf '[Tavrin]\r\nVersion=1.30\r\nConfirmCopies=0\r\nConfirmOverWrites=0\r\nUpdateDir1=1\r\nUpdateDir2=1\r\nRecDir1=D:\\\r\nRecDir2=E:\\\r\nIncludeMasks=*.*\r\n' \
  >"$WORK/run.tds"
printf 'wait-gone "Reconciling files"\nmenu 106\n' >"$WORK/run.auto"

# Fresh copies of the pair, written out to the disk first, so that every
# tool starts from the same state and none pays for another's writes.
fresh() {
  rm -rf "$WORK/one" "$WORK/two" "$WORK/prefix"
  cp -a "$WORK/base1" "$WORK/one" && cp -a "$WORK/base2" "$WORK/two"
  sync
}
now() { date +%s.%N; }
elapsed() { echo "$2 - $1" | bc -l; }
# One line per file: lower-case name, size, modification time, checksum.
contents() {
  (cd "$1" && find . -maxdepth 1 -type f -printf '%f %s %TY%Tm%Td%TH%TM%TS\n' | tr 'A-Z' 'a-z' | sort >"$WORK/list" &&
    md5sum -- * | awk '{print tolower($2), $1}' | sort | join "$WORK/list" -)
}

# run TOOL [PREFIX...]: runs TOOL once on the pair in $WORK/one and
# $WORK/two, its programs under PREFIX (by default the time limit).
run() {
  tool=$1
  shift
  [ $# -eq 0 ] && set -- timeout -k 5 $LIMIT
  case $tool in
    tavrin) "$@" "$TAVRIN" --prefix="$WORK/prefix" --drive=D:"$WORK/one" --drive=E:"$WORK/two" --drive=F:"$WORK" \
      --automate="$WORK/run.auto" -- 'F:\RUN.TDS' ;;
    engine) "$@" "$BIN" run "$WORK/one" "$WORK/two" ;;
    rsync) "$@" rsync -dpt --update "$WORK/one/" "$WORK/two/" && "$@" rsync -dpt --update "$WORK/two/" "$WORK/one/" ;;
    floor) "$@" "$BIN" floor "$WORK/one" "$WORK/two" ;;
    deferring) "$@" "$BIN" floor-deferring "$WORK/one" "$WORK/two" ;;
    unison) mkdir -p "$WORK/home/.unison" &&
      HOME="$WORK/home" "$@" unison "$WORK/one" "$WORK/two" -batch -prefer newer -times -silent </dev/null ;;
  esac
}
# timed TOOL: one run on fresh copies; appends its unsynced and synced
# seconds to $WORK/TOOL.times; in the first round checks that it leaves
# what tavrin leaves.
timed() {
  fresh
  t0=$(now)
  run "$1" >"$WORK/$1.log" 2>&1
  rc=$?
  t1=$(now)
  sync
  t2=$(now)
  [ $rc -eq 124 ] && echo "$1: stopped after $LIMIT s"
  [ $rc -ne 0 ] && [ $rc -ne 124 ] && echo "$1: exit code $rc"
  echo "$(elapsed "$t0" "$t1") $(elapsed "$t0" "$t2")" >>"$WORK/$1.times"
  if [ "$round" = 1 ]; then
    contents "$WORK/one" >"$WORK/$1.one" && contents "$WORK/two" >"$WORK/$1.two"
    if [ "$1" != tavrin ]; then
      if cmp -s "$WORK/$1.one" "$WORK/tavrin.one" && cmp -s "$WORK/$1.two" "$WORK/tavrin.two"; then
        echo "$1 and tavrin agree on names, sizes, date-times and contents"
      else
        echo "WARNING: $1 and tavrin differ"
      fi
    fi
  fi
}
# median FILE COLUMN
median() { sort -n -k"$2,$2" "$1" | awk -v c="$2" '{ v[NR] = $c } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { printf '%.2f' "$(echo "$1 / $2" | bc -l)"; }

TOOLS="tavrin engine rsync floor deferring"
round=0
while [ $round -lt "$ROUNDS" ]; do
  round=$((round + 1))
  # tavrin first in the first round: the others are checked against it.
  order=$TOOLS
  turn=1
  while [ $turn -lt "$round" ]; do
    order="$(echo "$order" | cut -d' ' -f2-) $(echo "$order" | cut -d' ' -f1)"
    turn=$((turn + 1))
  done
  for tool in $order; do timed "$tool"; done
done
grep '^result' "$WORK/engine.log"
grep '^floor' "$WORK/floor.log"
if command -v unison >/dev/null 2>&1; then
  round=1  # checked against tavrin as well
  timed unison
fi

printf 'median of %s rounds, seconds   unsynced   synced\n' "$ROUNDS"
for tool in $TOOLS unison; do
  [ -f "$WORK/$tool.times" ] || continue
  eval "${tool}_warm=$(median "$WORK/$tool.times" 1) ${tool}_synced=$(median "$WORK/$tool.times" 2)"
  eval "printf '%-10s %22.3f %8.3f\n' $tool \$${tool}_warm \$${tool}_synced"
done
for peer in rsync floor deferring engine; do
  eval "w=\$${peer}_warm s=\$${peer}_synced"
  goal=""
  [ $peer = rsync ] && goal=" (goal: at most 1.00)"
  [ $peer = floor ] && goal=" (goal: at most 1.10 synced)"
  printf 'tavrin / %-9s = %s unsynced, %s synced%s\n' "$peer" "$(ratio "$tavrin_warm" "$w")" "$(ratio "$tavrin_synced" "$s")" "$goal"
done
printf 'floor / rsync      = %s unsynced, %s synced\n' "$(ratio "$floor_warm" "$rsync_warm")" "$(ratio "$floor_synced" "$rsync_synced")"

# Unchanged files: scan and comparison (with the in-use test of every file)
# against a bare walk that lists, stats and lease-tests the same files (a
# pair that tavrin has put in step), alternated, medians.
fresh
run tavrin >/dev/null 2>&1
rm -f "$WORK/judge.times"
round=0
while [ $round -lt "$ROUNDS" ]; do
  round=$((round + 1))
  t0=$(now)
  timeout -k 5 $LIMIT "$BIN" judge "$WORK/one" "$WORK/two" >"$WORK/judge.log"
  t1=$(now)
  timeout -k 5 $LIMIT "$BIN" walk "$WORK/one" "$WORK/two" >/dev/null
  t2=$(now)
  echo "$(elapsed "$t0" "$t1") $(elapsed "$t1" "$t2")" >>"$WORK/judge.times"
done
grep '^result' "$WORK/judge.log"
judge=$(median "$WORK/judge.times" 1) walk=$(median "$WORK/judge.times" 2)
printf 'scan + comparison %.3f s, bare walk with lease tests %.3f s, ratio %s (goal: at most 1.5)\n' \
  "$judge" "$walk" "$(ratio "$judge" "$walk")"

# System calls per name (calls of all threads / names) of tavrin's whole run and the floor's, on fresh copies: counted
# by the kernel's system-call trace points (perf stat) where perf may use
# them, else by strace, whose slowing of every call makes the helper
# thread's waits come out more often than they do.
percall() {  # percall TOOL
  fresh
  if command -v perf >/dev/null 2>&1 &&
    run "$1" perf stat -x, -o "$WORK/$1.perf" -e 'syscalls:sys_enter_*' >/dev/null 2>&1 &&
    grep -q 'sys_enter_' "$WORK/$1.perf"; then
    how=perf
    calls=$(awk -F, '$1 ~ /^[0-9]+$/ && $1 > 0 { sub("syscalls:sys_enter_", "", $3); print $1, $3 }' \
      "$WORK/$1.perf" | sort -rn)
  else
    how=strace
    fresh
    run "$1" strace -f -c -o "$WORK/$1.calls" >/dev/null 2>&1
    calls=$(awk '$NF != "total" && $4 ~ /^[0-9]+$/ { print $4, $NF }' "$WORK/$1.calls" | sort -rn)
  fi
  total=$(echo "$calls" | awk '{ s += $1 } END { print s }')
  top=$(echo "$calls" | head -6 | awk -v n="$COUNT" '{ printf ", %s %.1f", $2, $1 / n }')
  printf '%s: %.1f system calls per name (%s)%s\n' "$1" "$(echo "$total / $COUNT" | bc -l)" "$how" "$top"
  row "system calls per name, $1" "$(printf '%.1f' "$(echo "$total / $COUNT" | bc -l)")" ""
}

# The figures as rows of the README's table (bench/table).
row() { printf '| reconcile | %s | %s | %s |\n' "$1" "$2" "$3"; }
row "tavrin, unsynced and synced" "$(printf '%.2f and %.2f s' "$tavrin_warm" "$tavrin_synced")" ""
for peer in floor deferring rsync engine unison; do
  eval "w=\${${peer}_warm:-} s=\${${peer}_synced:-}"
  [ -n "$w" ] || continue
  goal=""
  [ $peer = rsync ] && goal="at most 1.00"
  [ $peer = floor ] && goal="at most 1.10 synced"
  row "tavrin / $peer, unsynced and synced" "$(ratio "$tavrin_warm" "$w") and $(ratio "$tavrin_synced" "$s")" "$goal"
done
row "scan + comparison / bare walk" "$(ratio "$judge" "$walk")" "at most 1.5"
percall tavrin
percall floor
