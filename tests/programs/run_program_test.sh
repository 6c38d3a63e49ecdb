#!/usr/bin/env bash
# Runs a module under `vexil debug` in a fresh empty working folder and compares what it
# printed, its exit status and the files it left there with the expected file:
#   --- stdout / lines / --- stderr / lines / --- exit N [/ --- files / one line per entry]
# Each file is listed with its bytes in hex; the files section appears only when there are any.
# The first event, naming the CPU backend, is left out (with_cpu.sh picks the backend).
# Places in the module ("module+0x1c (__MAIN+0x1c)") are compared by symbol only, as
# "module+0x? (__MAIN+0x?)": their offsets are the compiler's choice. The module's folder
# (where programs find their files) reads "APPDIR".
# VEXIL_TEST_VIDEO names another SDL video driver than offscreen (x11 under Xvfb, dummy for
# the runs without OpenGL, where 3D runs on the null renderer, which says so once).
set -u
vexil=$1 module=$2 expected=$3
actual=$(mktemp)
work=$(mktemp -d)
trap 'rm -rf "$actual" "$actual.out" "$actual.err" "$work"' EXIT
(cd "$work" && SDL_VIDEODRIVER=${VEXIL_TEST_VIDEO:-offscreen} "$vexil" debug --keep-dir "$module" >"$actual.out" 2>"$actual.err" </dev/null)
status=$?
{
    appdir=$(cd "$(dirname "$module")" && pwd)
    echo "--- stdout"; sed "s|$appdir|APPDIR|g" "$actual.out"
    echo "--- stderr"
    sed '1{/^cpu \(native\|emulated\)$/d}' "$actual.err" |  # which CPU ran it
        if [ "${VEXIL_TEST_VIDEO:-}" = dummy ]; then
            grep -v '^vexil: warning: no OpenGL context'
        else
            cat
        fi | sed -E "s|$appdir|APPDIR|g" | sed -E 's/module\+0x[0-9a-f]+/module+0x?/g; s/\(([^ ()]+)\+0x[0-9a-f]+\)/(\1+0x?)/g'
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
