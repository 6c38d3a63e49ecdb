#!/usr/bin/env bash
# Runs a host and two joiners as separate `vexil debug` processes and compares what each
# printed with its expected file (session_ROLE.expected):
#   run_session_test.sh VEXIL MODULE_DIR EXPECTED_DIR loopback|netns
# netns puts the host and the second joiner in one network namespace and the first joiner in
# another, linked by a veth pair; it is skipped (exit 77) where namespaces cannot be made.
set -u
vexil=$1 modules=$2 expected=$3 mode=$4
patience=${VEXIL_TEST_PATIENCE:-90}  # seconds for any one step; the steps themselves poll
work=$(mktemp -d)
pids=() namespaces=()

cleanup() {
    for pid in "${pids[@]}"; do kill -9 "$pid" 2>/dev/null; done
    wait 2>/dev/null
    for ns in "${namespaces[@]}"; do ip netns del "$ns" 2>/dev/null; done
    rm -rf "$work"
}
trap cleanup EXIT
[ -n "${VEXIL_TEST_KEEP:-}" ] && trap - EXIT

skip() { echo "SKIPPED: $*"; exit 77; }
fail() {
    echo "FAILED: $*" >&2
    for role in host first second; do
        echo "--- $role" >&2
        cat "$work/$role.err" "$work/$role.out" >&2
    done
    exit 1
}

free_udp_port() {
    python3 -c 'import socket; s = socket.socket(socket.AF_INET, socket.SOCK_DGRAM); s.bind(("", 0)); print(s.getsockname()[1])'
}

declare -A ns_of=([host]="" [first]="" [second]="")
if [ "$mode" = netns ]; then
    [ "$(id -u)" = 0 ] || skip "network namespaces need root"
    command -v ip >/dev/null || skip "no ip command (iproute2)"
    a=vxmp$$a b=vxmp$$b subnet=10.231.$((RANDOM % 250)).
    ip netns add "$a" 2>/dev/null || skip "this machine forbids creating network namespaces"
    namespaces+=("$a")
    ip netns add "$b" || skip "cannot create a second network namespace"
    namespaces+=("$b")
    ip -n "$a" link add veth0 type veth peer name veth1 netns "$b" || skip "cannot create a veth pair"
    ip -n "$a" addr add "${subnet}1/24" broadcast "${subnet}255" dev veth0
    ip -n "$b" addr add "${subnet}2/24" broadcast "${subnet}255" dev veth1
    for ns in "$a" "$b"; do
        ip -n "$ns" link set lo up
        ip -n "$ns" link set "$([ "$ns" = "$a" ] && echo veth0 || echo veth1)" up
    done
    ns_of=([host]="$a" [first]="$b" [second]="$a")
    port=29920  # the namespaces are ours alone: the documented default port
else
    port=$(free_udp_port)
fi

start() {  # ROLE [VEXIL_NETGAME]
    local role=$1 script=${2:-}
    local prefix=()
    [ -n "${ns_of[$role]}" ] && prefix=(ip netns exec "${ns_of[$role]}")
    "${prefix[@]}" env VEXIL_NET_PORT="$port" VEXIL_NETGAME="$script" SDL_VIDEODRIVER=offscreen \
        "$vexil" debug "$modules/session_$role.vxm" >"$work/$role.out" 2>"$work/$role.err" </dev/null &
    pids+=($!)
    eval "pid_$role=$!"
}

await_line() {  # ROLE LINE
    local waited=0
    until grep -qx "$2" "$work/$1.err" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        [ $waited -ge $((patience * 10)) ] && fail "$1 never printed '$2'"
    done
}

await_exit() {  # ROLE
    local pid_var=pid_$1 waited=0
    while kill -0 "${!pid_var}" 2>/dev/null; do
        sleep 0.1
        waited=$((waited + 1))
        [ $waited -ge $((patience * 10)) ] && fail "$1 did not end"
    done
}

start host host:arena
await_line host "stmt 2 1"
start first join:arena
await_line first "stmt 4 1"
start second
await_line second "stmt 13 1"
kill -9 "$pid_second"
await_exit host
await_exit first

status=0
for role in host first second; do
    if ! sed '1{/^cpu /d}' "$work/$role.err" | diff -u "$expected/session_$role.expected" - >&2; then
        echo "$role printed something else than $expected/session_$role.expected" >&2
        status=1
    fi
done
[ $status = 0 ] || fail "outputs differ"
echo "passed ($mode, port $port)"
