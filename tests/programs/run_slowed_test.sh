#!/usr/bin/env bash
# Runs a program test with the runtime slowed under strace and Mesa's rasterizer on four
# threads: a render that is still being drawn when the CPU reads it back shows here. Exit 77
# (skipped) without strace. LeakSanitizer cannot run under ptrace, so leaks are not checked.
set -u
vexil=$1 module=$2 expected=$3
if ! command -v strace >/dev/null; then
    echo "skipped: strace is needed (scripts/bootstrap installs it)"
    exit 77
fi
wrapper=$(mktemp)
trap 'rm -f "$wrapper"' EXIT
printf '#!/bin/sh\nexec strace -f -qq -o /dev/null "%s" "$@"\n' "$vexil" >"$wrapper"
chmod +x "$wrapper"
export LP_NUM_THREADS=4 ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
"$(dirname "$0")/run_program_test.sh" "$wrapper" "$module" "$expected"
