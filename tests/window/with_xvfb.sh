#!/usr/bin/env bash
# Runs a command on a virtual X server of its own and gives its exit status. Xvfb picks a free
# display number itself and announces it only once it accepts connections, so parallel tests
# never share or race for a display, and the command never starts before the server is up.
# -noreset: by default the server resets whenever its last client disconnects, and refuses
# connections while it does; SDL opens and closes a probe connection right before its real one.
# Exit 77 (skipped) without Xvfb.
#   [XVFB_SCREEN=WIDTHxHEIGHTxDEPTH] with_xvfb.sh COMMAND [ARGS...]   (1024x768x24 unless set)
set -u
if ! command -v Xvfb >/dev/null; then
    echo "skipped: Xvfb is needed (scripts/bootstrap installs xvfb)"
    exit 77
fi
work=$(mktemp -d)
server=
cleanup() {
    if [ -n "$server" ]; then
        kill "$server" 2>/dev/null
        wait "$server" 2>/dev/null
    fi
    rm -rf "$work"
}
trap cleanup EXIT
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1024x768x24}" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
server=$!
# Blocks until Xvfb writes the number; end of file (an empty read) when it died first.
if ! read -r -t 60 number <"$work/display" || [ -z "$number" ]; then
    echo "Xvfb did not start:"
    cat "$work/xvfb.log"
    exit 1
fi
DISPLAY=:$number "$@"
