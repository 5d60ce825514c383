#!/bin/sh
# Installs a distribution of 20 files totalling 64 MiB of mixed text and
# binary with setlark on the headless driver (every wizard step, the copy
# with its progress bar drawn after every block), and expands the same
# compressed files with libmspack's SZDD expander (bench_mspack_expand) in
# the same run; prints both times and their ratio (setlark / peer).
# Goal: the install within 1.5 times the peer's time.
# The figures vary with the machine's load; both sides run in the same run,
# so the ratio is what counts. Measured on a 15-processor machine busy with
# other builds: setlark 1.24-1.38 s, libmspack 1.37-1.47 s, ratio 0.91-0.94.
set -e
BUILD=${1:-build}
SIZE=${INSTALL_BENCH_SIZE:-67108864}
SETLARK="$BUILD/setlark"
PACK="$BUILD/setlark-pack"
MKDATA="$BUILD/bench/bench_mkdata"
PEER="$BUILD/bench/bench_mspack_expand"
for f in "$SETLARK" "$PACK" "$MKDATA"; do
  if [ ! -x "$f" ]; then echo "install: $f is not built" >&2; exit 1; fi
done
if [ ! -x "$PEER" ]; then
  echo "install: $PEER is not built (libmspack-dev missing), nothing to compare with"
  exit 0
fi

# A short host path: the distribution's DOS path must fit the installer's
# 66 characters.
TMP=$(mktemp -d "${TMPDIR:-/tmp}/slbXXXXX")
trap 'rm -rf "$TMP"' EXIT
now() { date +%s%N; }

mkdir "$TMP/in" "$TMP/peer" "$TMP/prefix"
"$MKDATA" "$TMP/all.dat" "$SIZE"
(cd "$TMP/in" && split -n 20 -d -a 2 --additional-suffix=.DAT "$TMP/all.dat" F)
rm "$TMP/all.dat"
"$PACK" --out "$TMP/dist" --app-name "Benchmark" --exec F00.DAT --dest 'C:\BENCH' \
  --group Benchmark --group-file 'C:\WINDOWS\BENCH.GRP' --caption Benchmark --pm 201 \
  "$TMP"/in/F*.DAT > /dev/null

# The wizard's steps, answered as a user would: Install, the proposed
# directories, the space, creating the directory, no Program Manager icon.
cat > "$TMP/install.auto" <<'SCRIPT'
wait-text "Welcome to Setlark"
press 1
wait-text "where you would like"
press 1
wait-text "does not exist"
press 204
wait-text "There is enough disk space"
press 1
wait-text "placed in Program Manager"
press 1
wait-text "has successfully installed"
press 1
SCRIPT

t0=$(now)
"$TMP/dist/SETLARK.EXE" --prefix="$TMP/prefix" --automate="$TMP/install.auto" > "$TMP/setlark.out" 2>&1 || {
  echo "install: setlark failed:" >&2; tail -20 "$TMP/setlark.out" >&2; exit 1; }
t1=$(now)
"$PEER" "$TMP/peer" "$TMP"/dist/F*.DA_
t2=$(now)

for f in "$TMP"/in/F*.DAT; do
  name=$(basename "$f")
  cmp -s "$f" "$TMP/peer/$name" || { echo "install: the peer's $name differs" >&2; exit 1; }
  got=$(find "$TMP/prefix/drive_c" -maxdepth 2 -iname "$name" | head -1)
  [ -n "$got" ] && cmp -s "$f" "$got" || { echo "install: setlark's $name is missing or differs" >&2; exit 1; }
done

awk -v size="$SIZE" -v ours=$((t1 - t0)) -v peer=$((t2 - t1)) 'BEGIN {
  printf "input: 20 files, %d bytes of mixed text and binary\n", size
  printf "install: setlark %.3f s, libmspack %.3f s, time ratio %.3f (goal <= 1.500): %s\n", \
    ours / 1e9, peer / 1e9, ours / peer, (ours <= 1.5 * peer ? "met" : "NOT met")
  printf "| install | setlark / libmspack, time | %.2f | at most 1.5 |\n", ours / peer
}'
