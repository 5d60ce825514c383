#!/bin/sh
# Window scrolling: ScrollWindow and a strip repaint against whole repaints.
BUILD=${1:-build}
"$BUILD/bench/scroll_bench"
