#!/usr/bin/env bash
# Runs the given unit tests on a virtual X server of their own; exit 77 (skipped) without Xvfb.
set -u
tests=$1 filter=$2
if ! command -v xwininfo >/dev/null; then
    echo "skipped: xwininfo is needed (scripts/bootstrap installs xvfb, x11-utils and xdotool)"
    exit 77
fi
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(dirname "$0")/../leaks.supp"
SDL_VIDEODRIVER=x11 exec "$(dirname "$0")/with_xvfb.sh" "$tests" --gtest_filter="$filter"
