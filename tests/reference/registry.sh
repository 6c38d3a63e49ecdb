#!/usr/bin/env bash
# The reference documents exactly what the runtime registers, under the registered signatures.
# Arguments: vexil, python3, scripts/command-reference.
set -eu
vexil=$1 python=$2 tool=$3
list=$(mktemp)
trap 'rm -f "$list"' EXIT
"$vexil" symbols --json -o "$list"
"$python" "$tool" --check "$list"
