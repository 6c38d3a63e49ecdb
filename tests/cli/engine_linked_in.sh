#!/usr/bin/env bash
# The CPU engine is linked into the command: no libunicorn among the libraries it loads, and
# `vexil --version` names Unicorn 2.1 or newer.
# Arguments: vexil.
set -u
vexil=$1
fail() { echo "FAIL: $*" >&2; exit 1; }
needed=$(readelf -d "$vexil" | awk '/NEEDED/ {print $NF}')
[ -n "$needed" ] || fail "readelf lists no libraries of $vexil"
if grep -qi unicorn <<<"$needed"; then fail "vexil loads Unicorn as a shared library: $(grep -i unicorn <<<"$needed")"; fi
version=$("$vexil" --version) || fail "vexil --version exits with $?"
engine=$(sed -n 's/^engine: Unicorn \([0-9]*\.[0-9]*\)\..*/\1/p' <<<"$version")
[ -n "$engine" ] || fail "vexil --version names no engine: $version"
dpkg --compare-versions "$engine" ge 2.1 || fail "the engine is Unicorn $engine, older than 2.1"
echo "engine_linked_in: passed ($(sed -n 's/^engine: //p' <<<"$version"))"
