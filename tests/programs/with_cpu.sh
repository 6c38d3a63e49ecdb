#!/usr/bin/env bash
# Runs a test command with the CPU backend set: with_cpu.sh BACKEND VEXIL COMMAND...
# Exits 77 (skipped), saying why, when this host does not run that backend.
set -u
backend=$1 vexil=$2
shift 2
if ! VEXIL_CPU=$backend "$vexil" --version 2>/dev/null | grep -q "^cpu: $backend "; then
    echo "skipped: no $backend CPU here: $(VEXIL_CPU=$backend "$vexil" --version 2>&1 >/dev/null)"
    exit 77
fi
VEXIL_CPU=$backend exec "$@"
