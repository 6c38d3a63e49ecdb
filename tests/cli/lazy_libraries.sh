#!/usr/bin/env bash
# A program that plays no movie loads no FFmpeg library (they are opened by the first movie), and
# where FFmpeg can't be loaded OpenMovie gives 0: one warning line in a debug run, none in a
# plain run, and the program goes on.
# Arguments: vexil, a module that plays no movie (it saves frame.bmp), movie_unavailable's module.
set -u
vexil=$1 module=$2 movie_module=$3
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

# An empty file in place of libavutil: the loader finds it first and refuses it.
avutil=$(/sbin/ldconfig -p | grep -oE 'libavutil\.so\.[0-9]+' | head -1)
[ -n "$avutil" ] || { echo "no libavutil installed to stand in for"; exit 1; }
mkdir broken && : >"broken/$avutil"
LD_LIBRARY_PATH=$work/broken SDL_VIDEODRIVER=offscreen "$vexil" debug --keep-dir "$movie_module" >debug.out 2>debug.err </dev/null
status=$?
warnings=$(grep -c "^vexil: warning: movies are not available: .*$avutil" debug.err)
if [ $status -ne 0 ] || [ "$warnings" != 1 ] || ! grep -q "^stmt 1 0$" debug.err || ! grep -q "^stmt 2 0$" debug.err; then
    echo "a debug run without FFmpeg (exit $status) should warn once, give 0 and go on:"; cat debug.out debug.err
    exit 1
fi
LD_LIBRARY_PATH=$work/broken SDL_VIDEODRIVER=offscreen "$vexil" run --keep-dir "$movie_module" >run.out 2>&1 </dev/null
status=$?
if [ $status -ne 0 ] || [ -s run.out ]; then
    echo "a plain run without FFmpeg (exit $status) should say nothing:"; cat run.out
    exit 1
fi
echo "without FFmpeg OpenMovie gives 0, with one warning in a debug run"
