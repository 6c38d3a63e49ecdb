#!/usr/bin/env bash
# A program that plays no movie loads no FFmpeg library (they are opened by the first movie).
# Arguments: vexil, a module that plays no movie (it saves frame.bmp).
set -u
vexil=$1 module=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
SDL_VIDEODRIVER=offscreen LD_DEBUG=files LD_DEBUG_OUTPUT="$work/loaded" "$vexil" run --keep-dir "$module" >out.txt 2>&1 </dev/null
status=$?
if [ "$status" -ne 0 ] || [ ! -s frame.bmp ]; then
    echo "the program failed (exit $status):"; cat out.txt
    exit 1
fi
ffmpeg=$(cat "$work"/loaded.* | grep -oE 'file=lib(avformat|avcodec|avutil|swscale|swresample)[^ ]*' | sort -u)
if [ -n "$ffmpeg" ]; then
    echo "a program without movies loaded FFmpeg: $ffmpeg"
    exit 1
fi
echo "no FFmpeg library loaded"
