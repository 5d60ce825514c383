#!/bin/sh
# Compresses and expands a 32 MiB file of mixed text and binary with lzpack
# and with Debian's mscompress/msexpand in the same run, and prints the time
# ratios (lzpack / peer) and the compressed-size ratio.
# Goals: compression at least ten times as fast as mscompress (time ratio
# <= 0.1; lzpack parses on one thread per processor), expansion at least as
# fast as msexpand (time ratio <= 1), compressed size at most 97 % of
# mscompress's. Then the peak memory of compressing that file and one four
# times its size (lzpack and setlark-pack share the compressor): the goal is
# that it is bounded whatever the input, at most 8 MiB per processor (the
# threads' pieces) and 32 MiB more; mscompress's is shown for scale. Needs
# GNU time (/usr/bin/time).
# The figures vary with the machine's load; both sides run in the same run,
# so the ratios are what counts. Measured on a 15-processor machine busy
# with other builds: compress ratio 0.027-0.034, expand 0.007, size 96.67 %.
# Memory, on the same machine: 87 to 107 MiB for 32, 128 and 256 MiB on 15
# processors (before the compressor worked in batches: 3.3 times the input,
# 829 MiB for 256 MiB); mscompress 1.4 MiB. The batches kept the speed:
# 3.1 to 3.4 s against 3.3 s for 256 MiB, run side by side, and the same
# output byte for byte.
set -e
BUILD=${1:-build}
SIZE=${LZPACK_BENCH_SIZE:-33554432}
LZPACK="$BUILD/tools/lzpack/lzpack"
MKDATA="$BUILD/bench/bench_mkdata"
for f in "$LZPACK" "$MKDATA"; do
  if [ ! -x "$f" ]; then echo "lzpack: $f is not built" >&2; exit 1; fi
done
if ! command -v mscompress >/dev/null 2>&1 || ! command -v msexpand >/dev/null 2>&1; then
  echo "lzpack: mscompress/msexpand not installed, nothing to compare with"
  exit 0
fi

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
now() { date +%s%N; }
# Runs a command and prints its wall time in nanoseconds.
timed() {
  t0=$(now)
  "$@"
  t1=$(now)
  echo $((t1 - t0))
}

"$MKDATA" "$TMP/mixed.dat" "$SIZE"
mkdir "$TMP/peer"
cp "$TMP/mixed.dat" "$TMP/peer/mixed.dat"

c_ours=$(timed "$LZPACK" compress "$TMP/mixed.dat" "$TMP/ours.da_")
c_peer=$(timed sh -c 'cd "$1" && mscompress mixed.dat >/dev/null' sh "$TMP/peer")
e_ours=$(timed "$LZPACK" expand "$TMP/ours.da_" "$TMP/ours.out")
e_peer=$(timed sh -c 'msexpand < "$1" > "$2"' sh "$TMP/peer/mixed.dat_" "$TMP/peer.out")

cmp -s "$TMP/ours.out" "$TMP/mixed.dat" || { echo "lzpack: lzpack's round trip differs" >&2; exit 1; }
cmp -s "$TMP/peer.out" "$TMP/mixed.dat" || { echo "lzpack: the peer's round trip differs" >&2; exit 1; }

s_ours=$(wc -c < "$TMP/ours.da_")
s_peer=$(wc -c < "$TMP/peer/mixed.dat_")

awk -v size="$SIZE" -v co="$c_ours" -v cp="$c_peer" -v eo="$e_ours" -v ep="$e_peer" \
    -v so="$s_ours" -v sp="$s_peer" 'BEGIN {
  printf "input: %d bytes of mixed text and binary\n", size
  printf "compress: lzpack %.3f s, mscompress %.3f s, time ratio %.3f (goal <= 0.100): %s\n", \
    co / 1e9, cp / 1e9, co / cp, (co <= 0.1 * cp ? "met" : "NOT met")
  printf "expand:   lzpack %.3f s, msexpand %.3f s, time ratio %.3f (goal <= 1.000): %s\n", \
    eo / 1e9, ep / 1e9, eo / ep, (eo <= ep ? "met" : "NOT met")
  printf "size:     lzpack %d bytes, mscompress %d bytes, ratio %.2f %% (goal <= 97 %%): %s\n", \
    so, sp, 100 * so / sp, (so <= 0.97 * sp ? "met" : "NOT met")
  printf "| lzpack | compress time / mscompress | %.3f | at most 0.1 |\n", co / cp
  printf "| lzpack | expand time / msexpand | %.3f | at most 1 |\n", eo / ep
  printf "| lzpack | size / mscompress | %.2f %% | at most 97 %% |\n", 100 * so / sp
}'

# Peak memory (GNU time's maximum resident set, KiB).
if [ ! -x /usr/bin/time ]; then
  echo "memory:   /usr/bin/time is not installed, no figures"
  exit 0
fi
peak() {
  /usr/bin/time -f %M -o "$TMP/peak" "$@" >/dev/null
  cat "$TMP/peak"
}
"$MKDATA" "$TMP/large.dat" $((SIZE * 4))
m_ours=$(peak "$LZPACK" compress "$TMP/mixed.dat" "$TMP/m.da_")
m_large=$(peak "$LZPACK" compress "$TMP/large.dat" "$TMP/l.da_")
rm -f "$TMP/peer/mixed.dat_"
m_peer=$(peak sh -c 'cd "$1" && exec mscompress mixed.dat' sh "$TMP/peer")
awk -v size="$SIZE" -v mo="$m_ours" -v ml="$m_large" -v mp="$m_peer" -v cpus="$(nproc)" 'BEGIN {
  goal = (8 * cpus + 32) * 1024
  big = mo > ml ? mo : ml
  printf "memory:   lzpack %.1f MiB for %d MiB, %.1f MiB for %d MiB (goal <= %d MiB on %d processors): %s\n", \
    mo / 1024, size / 1048576, ml / 1024, 4 * size / 1048576, goal / 1024, cpus, (big <= goal ? "met" : "NOT met")
  printf "          mscompress %.1f MiB for %d MiB, ratio %.1f\n", mp / 1024, size / 1048576, mo / mp
  printf "| lzpack | peak memory, %d and %d MiB | %.0f and %.0f MiB | at most %d MiB |\n", \
    size / 1048576, 4 * size / 1048576, mo / 1024, ml / 1024, goal / 1024
}'
