#!/usr/bin/env bash
# A run without a display prints nothing (SDL must not probe Wayland, whose library complains
# about XDG_RUNTIME_DIR), and a DISPLAY that cannot be reached gives one warning line and the
# same off-screen run instead of an invisible one.
# Arguments: vexil, the graphics_end module.
set -u
vexil=$1 module=$2
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}print_suppressions=0:suppressions=$(cd "$(dirname "$0")/.." && pwd)/leaks.supp"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
failures=0
# check NAME EXPECTED_STDERR ENV...: runs the module under the environment and compares.
check() {
    local name=$1 expected=$2
    shift 2
    rm -f frame.bmp
    env -u SDL_VIDEODRIVER -u DISPLAY -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR "$@" \
        "$vexil" run --keep-dir "$module" >out.txt 2>err.txt </dev/null
    local status=$?
    if [ "$status" -ne 0 ] || [ "$(cat err.txt)" != "$expected" ] || [ ! -s frame.bmp ]; then
        echo "FAILED: $name: exit $status, frame $([ -s frame.bmp ] && echo saved || echo missing), standard error:"
        cat err.txt
        echo "  (expected: '$expected')"
        failures=$((failures + 1))
    fi
}
check "no display" ""
check "unreachable X display" "vexil: warning: cannot open the display :1999 (x11 not available); running without a window" \
    DISPLAY=:1999
check "unreachable Wayland display" \
    "vexil: warning: cannot open the display missing-1 (wayland not available); running without a window" \
    WAYLAND_DISPLAY=missing-1 XDG_RUNTIME_DIR="$work"
[ "$failures" -eq 0 ] || exit 1
echo "headless runs print nothing but the one warning"
