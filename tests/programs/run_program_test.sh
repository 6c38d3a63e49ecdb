#!/usr/bin/env bash
# Runs a module under `vexil debug` and compares what it printed and its exit status with the
# expected file:
#   --- stdout / lines / --- stderr / lines / --- exit N
set -u
vexil=$1 module=$2 expected=$3
actual=$(mktemp)
trap 'rm -f "$actual" "$actual.out" "$actual.err"' EXIT
SDL_VIDEODRIVER=offscreen "$vexil" debug "$module" >"$actual.out" 2>"$actual.err" </dev/null
status=$?
{
    echo "--- stdout"; cat "$actual.out"
    echo "--- stderr"; cat "$actual.err"
    echo "--- exit $status"
} >"$actual"
if ! diff -u "$expected" "$actual"; then
    echo "program output differs from $expected" >&2
    exit 1
fi
