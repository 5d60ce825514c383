#!/bin/sh
# SetWindowText 10,000 times on a static control with the sdl driver in a
# real window on an Xvfb server of its own, against the headless driver:
# time per call, the ratio, and the presentations (at most 60 a second).
BUILD=${1:-build}
if ! command -v Xvfb >/dev/null 2>&1; then
  echo "sdl_settext: skipped, Xvfb is not installed (Debian package xvfb)"
  exit 0
fi
dir=$(mktemp -d)
trap 'kill "$xpid" 2>/dev/null; rm -rf "$dir"' EXIT INT TERM
# Xvfb picks a free display itself and writes its number once it is ready.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$dir/display" 2>"$dir/xvfb.err" &
xpid=$!
i=0
while [ ! -s "$dir/display" ] && [ $i -lt 200 ]; do sleep 0.1; i=$((i + 1)); done
if [ ! -s "$dir/display" ]; then
  echo "sdl_settext: Xvfb did not start"; cat "$dir/xvfb.err"; exit 1
fi
DISPLAY=:$(cat "$dir/display") "$BUILD/bench/sdl_settext_bench"
