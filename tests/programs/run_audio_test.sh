#!/usr/bin/env bash
# Runs an audio program test with no sound device (`none`) or into a capture file (`capture`),
# whose sound must then reach a minimum RMS amplitude (measured with sox); `left` captures too
# and wants the left channel at least twice as loud as the right.
# Arguments: the mode, then those of run_program_test.sh.
set -u
mode=$1
shift
here=$(dirname "$0")
if [ "$mode" = none ]; then
    ALSOFT_DRIVERS=none exec "$here/run_program_test.sh" "$@"
fi
capture=$(mktemp --suffix=.wav)
trap 'rm -f "$capture"' EXIT
VEXIL_AUDIO_CAPTURE=$capture "$here/run_program_test.sh" "$@" || exit 1
rms=$(sox "$capture" -n stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
echo "captured RMS amplitude: $rms"
awk -v rms="$rms" 'BEGIN { exit !(rms > 0.02) }' || { echo "the capture is silent" >&2; exit 1; }
if [ "$mode" = left ]; then
    left=$(sox "$capture" -n remix 1 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    right=$(sox "$capture" -n remix 2 stat 2>&1 | awk '/RMS +amplitude/ {print $3}')
    echo "left RMS amplitude: $left, right: $right"
    awk -v l="$left" -v r="$right" 'BEGIN { exit !(l > 2 * r) }' || { echo "not louder on the left" >&2; exit 1; }
fi
