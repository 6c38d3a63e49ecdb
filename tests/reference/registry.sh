#!/usr/bin/env bash
# The reference documents exactly what the runtime registers, under the registered signatures;
# and the check does fail on a list that differs (a command gone, a signature changed, a new
# command without an entry).
# Arguments: vexil, python3, scripts/command-reference.
set -u
vexil=$1 python=$2 tool=$3
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
"$vexil" symbols --json -o "$dir/list.json" || fail "vexil symbols --json"
"$python" "$tool" --check "$dir/list.json" || fail "the reference differs from the registry (above)"

"$python" - "$dir/list.json" "$dir/changed.json" <<'PY'
import json, sys
registrations = json.load(open(sys.argv[1]))
texts = [r["text"] for r in registrations]
registrations = [r for r in registrations if r["text"] != "%MilliSecs"]
for r in registrations:
    if r["text"] == "Delay%millisecs":
        r["text"] = "Delay%millisecs%extra=0"
registrations.append(dict(registrations[0], text="%MadeUpCommand%x"))
json.dump(registrations, open(sys.argv[2], "w"))
PY
if out=$("$python" "$tool" --check "$dir/changed.json" 2>&1); then fail "a changed registry passed the check"; fi
for expected in "MilliSecs (system.md): no such command is registered" \
    "Delay (system.md): signature 'Delay%millisecs', registered 'Delay%millisecs%extra=0'" \
    "%MadeUpCommand%x: registered but not documented"; do
    grep -qF "$expected" <<<"$out" || fail "the check did not say: $expected; it said: $out"
done
echo "the reference matches the registry, and the check catches a registry that differs"
