#!/usr/bin/env bash
# Runs a module under `vexil debug` in a fresh empty working folder and compares what it
# printed, its exit status and the files it left there with the expected file:
#   --- stdout / lines / --- stderr / lines / --- exit N [/ --- files / one line per entry]
# Each file is listed with its bytes in hex; the files section appears only when there are any.
# The first event, naming the CPU backend, is left out (with_cpu.sh picks the backend).
# VEXIL_TEST_VIDEO names another SDL video driver than offscreen (x11 under Xvfb).
set -u
vexil=$1 module=$2 expected=$3
actual=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$actual" "$actual.out" "$actual.err" "$work"' EXIT
(cd "$work" && SDL_VIDEODRIVER=${VEXIL_TEST_VIDEO:-offscreen} "$vexil" debug --keep-dir "$module" >"$actual.out" 2>"$actual.err" </dev/null)
status=$?
{
    echo "--- stdout"; cat "$actual.out"
    echo "--- stderr"; sed '1{/^cpu \(native\|emulated\)$/d}' "$actual.err"  # which CPU ran it
    echo "--- exit $status"
    if [ -n "$(ls -A "$work")" ]; then
        echo "--- files"
        (cd "$work" && find . -mindepth 1 | LC_ALL=C sort | while IFS= read -r entry; do
            if [ -d "$entry" ]; then
                echo "$entry/"
            else
                echo "$entry:$(od -An -tx1 -v "$entry" | tr -s ' \n' '  ' | sed 's/ *$//')"
            fi
        done)
    fi
} >"$actual"
if ! diff -u "$expected" "$actual"; then
    echo "program output differs from $expected" >&2
    exit 1
fi
