#!/usr/bin/env bash
# Runs a program under `vexil debug` in a fresh empty folder with socat as its network peer and
# compares what it printed (the chosen port shown as N), its exit status and what the peer
# received with the expected file:
#   --- stdout / lines / --- stderr / lines / --- exit N / --- peer / lines
# Scenarios: echo (a TCP echo server, its port on the command line), sink (a TCP server that
# stores what it receives, compared with the program's data.bin), client (connects to the port
# the program logs as "port N" and sends two lines) and datagram (sends "ping" from its own UDP
# port to the port the program logs and waits for the answer). Every wait has a deadline.
set -u
scenario=$1 vexil=$2 module=$3 expected=$4
work=$(mktemp -d)
mkdir "$work/run"
pids=()
cleanup() {
    for pid in "${pids[@]}"; do
        kill -9 "$pid" 2>/dev/null
        wait "$pid" 2>/dev/null
    done
    rm -rf "$work"
}
trap cleanup EXIT

fail() {
    echo "$1" >&2
    for f in out err peer peer.err; do [ -f "$work/$f" ] && { echo "--- $f"; cat "$work/$f"; }; done
    exit 1
}
# Waits up to 30 s for a line matching the extended regular expression in a file; prints it.
await_line() {
    for _ in $(seq 1500); do
        line=$(grep -E -m1 "$1" "$2" 2>/dev/null) && { echo "$line"; return 0; }
        sleep 0.02
    done
    return 1
}
# Waits up to 30 s for a process to end.
await_exit() {
    for _ in $(seq 1500); do kill -0 "$1" 2>/dev/null || return 0; sleep 0.02; done
    return 1
}
# The port socat reports listening on.
listening_port() {
    line=$(await_line 'listening on' "$work/peer.err") || fail "socat did not start listening"
    echo "${line##*:}"
}
run_program() {
    (cd "$work/run" && SDL_VIDEODRIVER=offscreen exec "$vexil" debug --keep-dir "$module" "$@" \
        >"$work/out" 2>"$work/err" </dev/null) &
    program=$!
    pids+=("$program")
}
program_port() {
    line=$(await_line '^port [0-9]+$' "$work/out") || fail "the program logged no port"
    echo "${line#port }"
}

touch "$work/peer"
case $scenario in
echo)
    socat -d -d TCP-LISTEN:0,bind=127.0.0.1,reuseaddr,fork PIPE 2>"$work/peer.err" &
    pids+=($!)
    run_program "$(listening_port)"
    ;;
sink)
    socat -d -d -u TCP-LISTEN:0,bind=127.0.0.1,reuseaddr "CREATE:$work/received" 2>"$work/peer.err" &
    peer=$!
    pids+=("$peer")
    run_program "$(listening_port)"
    ;;
client)
    run_program
    port=$(program_port)
    printf 'hello\r\nsecond\n' | socat -t 30 STDIO "TCP:127.0.0.1:$port" >"$work/peer" 2>"$work/peer.err" &
    peer=$!
    pids+=("$peer")
    ;;
datagram)
    run_program
    port=$(program_port)
    { printf 'ping\n'; await_line pong "$work/peer" >/dev/null; } |
        socat -t 1 STDIO "UDP-CONNECT:127.0.0.1:$port" >"$work/peer" 2>"$work/peer.err" &
    peer=$!
    pids+=("$peer")
    ;;
*) fail "unknown scenario $scenario" ;;
esac

await_exit "$program" || fail "the program did not end"
wait "$program"
status=$?
if [ -n "${peer:-}" ]; then
    await_exit "$peer" || fail "socat did not end"
fi
if [ "$scenario" = sink ]; then
    if cmp -s "$work/received" "$work/run/data.bin"; then
        echo "received $(stat -c %s "$work/received") bytes, the same as data.bin" >"$work/peer"
    else
        echo "received bytes differ from data.bin" >"$work/peer"
    fi
fi
actual="$work/actual"
{
    echo "--- stdout"; sed -E 's/^port [0-9]+$/port N/' "$work/out"
    # The first event names the CPU; places in the module are compared by symbol only, as in
    # run_program_test.sh.
    echo "--- stderr"; sed '1{/^cpu /d}' "$work/err" |
        sed -E 's/module\+0x[0-9a-f]+/module+0x?/g; s/\(([^ ()]+)\+0x[0-9a-f]+\)/(\1+0x?)/g'
    echo "--- exit $status"
    echo "--- peer"; cat -v "$work/peer"
} >"$actual"
diff -u "$expected" "$actual" || fail "program output differs from $expected"
