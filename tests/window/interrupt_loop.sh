#!/usr/bin/env bash
# Ctrl-C against a looping program: under `vexil debug` the first posts the stop request and
# the second the end request; under `vexil run` the first ends it. A loop in a command that
# pumps messages (delay: Delay, AcceptTCPStream) reports the stop where it waits; a loop that
# never calls the runtime (busy) cannot pump, so each request interrupts the CPU, which pumps
# where the loop is, and the stop shows that place. Either way the program ends quietly with
# status 0. The first event, naming the CPU (with_cpu.sh picks it), is left out.
# Arguments: vexil, the module, delay or busy, debug or run.
set -u
vexil=$1 module=$2 kind=$3 mode=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
SDL_VIDEODRIVER=offscreen "$vexil" "$mode" "$module" >"$work/out" 2>"$work/err" </dev/null &
pid=$!
fail() {
    echo "$1" >&2
    echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"
    kill -9 "$pid" 2>/dev/null
    exit 1
}
await() {
    for _ in $(seq 1000); do grep -qE "$1" "$2" && return 0; sleep 0.02; done
    fail "no line '$1' in $2"
}
stop='^stop at module\+0x[0-9a-f]+ \(__MAIN\+0x[0-9a-f]+\)$'
if [ "$mode" = debug ]; then
    await '^looping$' "$work/out"
    kill -INT "$pid"
    await "$stop" "$work/err"
else
    sleep 1  # the run shows nothing on its way
fi
kill -0 "$pid" 2>/dev/null || fail "the program ended before it was asked to"
[ "$mode" = debug ] && kill -INT "$pid"
[ "$mode" = run ] && kill -INT "$pid"
for _ in $(seq 1000); do kill -0 "$pid" 2>/dev/null || break; sleep 0.02; done
kill -0 "$pid" 2>/dev/null && fail "the end request did not end the program"
wait "$pid"
status=$?
[ "$status" -eq 0 ] || fail "exit status $status"
if [ "$mode" = debug ]; then
    events=$(sed '1{/^cpu /d}' "$work/err")
    [ "$(wc -l <<<"$events")" -eq 1 ] && grep -qE "$stop" <<<"$events" || fail "unexpected events"
else
    [ ! -s "$work/err" ] || fail "unexpected output"
fi
