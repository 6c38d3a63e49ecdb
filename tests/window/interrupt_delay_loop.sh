#!/usr/bin/env bash
# Under `vexil debug` the first Ctrl-C posts the stop request and the second the end request:
# a program looping in a command that pumps messages (Delay, AcceptTCPStream) or in code that
# never calls the runtime must report the stop, then end quietly with status 0. With `run` as
# the third argument, under `vexil run` one Ctrl-C ends it quietly.
set -u
vexil=$1 module=$2 command=${3:-debug}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen "$vexil" "$command" "$module" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
fail() {
    echo "$1" >&2
    echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
    kill -9 "$pid" 2>/dev/null
    exit 1
}
await() {
    for _ in $(seq 1000); do grep -qx "$1" "$2" && return 0; sleep 0.02; done
    fail "no line '$1' in $2"
}
if [ "$command" = debug ]; then
    await looping "$work/out"
else
    sleep 0.5  # DebugLog says nothing outside a debugger
fi
kill -INT "$pid"
if [ "$command" = debug ]; then
    await stop "$work/err"
    kill -INT "$pid"
fi
for _ in $(seq 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "the end request did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
expected=stop
[ "$command" = debug ] || expected=
[ "$(grep -v '^cpu ' "$work/err")" = "$expected" ] || fail "unexpected events"
