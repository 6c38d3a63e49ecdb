#!/usr/bin/env bash
# A stand-alone run's error boxes on a real X server with core fonts (where SDL can draw a box):
# VEXIL_MESSAGE_BOX_ANSWER answers the runtime error's box and the link failure's without
# showing them, so an unattended run never waits; without it the "Error!" box appears and the
# run waits for it, then exits with the error's code. Every error is on standard error too.
# Arguments: vexil, a module that ends at a runtime error, one naming a missing symbol.
# Exit 77 (skipped) without the tools or the fonts.
set -u
vexil=$1 failing=$2 unresolved=$3
if [ "${4:-}" != inside ]; then
    for tool in xdotool xlsfonts xwininfo; do
        if ! command -v "$tool" >/dev/null; then
            echo "skipped: $tool is needed (scripts/bootstrap installs x11-utils and xdotool)"
            exit 77
        fi
    done
    if [ ! -d /usr/share/fonts/X11/misc ]; then
        echo "skipped: the X core fonts are needed (scripts/bootstrap installs xfonts-base)"
        exit 77
    fi
    exec "$(dirname "$0")/with_xvfb.sh" "$0" "$vexil" "$failing" "$unresolved" inside
fi
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/../leaks.supp"
export SDL_VIDEODRIVER=x11
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}
xlsfonts | grep -q fixed || { echo "skipped: the X server has no core fonts"; exit 77; }

# expect STATUS PATTERN FILE ARGS...: a run that ends by itself within 20 s.
expect() {
    local status=$1 pattern=$2 module=$3
    VEXIL_MESSAGE_BOX_ANSWER=ok timeout 20 "$vexil" run "$module" >"$work/out" 2>"$work/err" </dev/null
    local got=$?
    [ "$got" -eq "$status" ] || fail "$module: exit $got, expected $status"
    grep -qE "$pattern" "$work/err" || fail "$module: standard error: $(cat "$work/err")"
}
expect 3 '^Error!: Image does not exist \(in DrawImage, handle 1, at module\+0x[0-9a-f]+ \(__MAIN\+0x[0-9a-f]+\)\)$' "$failing"
expect 5 "^Error: Can't find symbol: _fnosuchcommand$" "$unresolved"

# Unanswered, the box is shown and the run waits for it; Return presses OK.
"$vexil" run "$failing" >"$work/out" 2>"$work/err" </dev/null &
run=$!
box=
for _ in $(seq 200); do
    box=$(xwininfo -root -tree | awk '$2 == "\"Error!\":" {print $1; exit}')
    [ -n "$box" ] && break
    kill -0 "$run" 2>/dev/null || break
    sleep 0.1
done
if [ -z "$box" ]; then
    fail "no error box appeared"
    kill "$run" 2>/dev/null
else
    kill -0 "$run" 2>/dev/null || fail "the run did not wait for its box"
    grep -q '^Error!: Image does not exist' "$work/err" || fail "the error is not on standard error while the box shows"
    xdotool key --window "$box" Return
fi
for _ in $(seq 100); do kill -0 "$run" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$run" 2>/dev/null; then
    fail "the run still waits after its box was answered"
    kill -9 "$run"
fi
wait "$run"
status=$?
[ "$status" -eq 3 ] || fail "exit $status after the box, expected 3"

[ "$failures" -eq 0 ] || exit 1
echo "error boxes answered by the setting, shown and waited for without it"
