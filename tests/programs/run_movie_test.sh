#!/usr/bin/env bash
# Runs a movie program test (optionally `capture`: with its sound captured and measured, as the
# audio tests do). The clips come from make_movie_clips.sh beside the module; without ffmpeg
# the test is skipped (77).
# Arguments: [capture], then those of run_program_test.sh.
set -u
here=$(dirname "$0")
command -v ffmpeg >/dev/null || { echo "ffmpeg is missing: movie test skipped" >&2; exit 77; }
if [ "$1" = capture ]; then
    exec "$here/run_audio_test.sh" "$@"
fi
ALSOFT_DRIVERS=none exec "$here/run_program_test.sh" "$@"
