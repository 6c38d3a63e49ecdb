#!/usr/bin/env bash
# Makes the movie clips the movie program tests play, in FOLDER (made afresh):
#   colours.mkv   8 frames of 64 x 48, each one solid colour (lossless FFV1, RGB)
#   colours.avi   the same frames in MPEG-4 Part 2, YUV 4:2:0
#   sound.mkv     half a second of grey frames with a 440 Hz tone
#   truncated.mkv colours.avi in Matroska, cut to two thirds; header.mkv the first 64 bytes of colours.mkv
#   huge.mkv      2 frames of 16400 x 2 (wider than any canvas)
#   garbage.avi   text, not a movie
#   list.ffconcat a concatenation list naming colours.mkv (a movie reads no other file)
# Exits 77 (skip) without the ffmpeg command.
set -eu
folder=$1
command -v ffmpeg >/dev/null || { echo "ffmpeg is missing: movie clips not made" >&2; exit 77; }
rm -rf "$folder"
mkdir -p "$folder"
cd "$folder"
encode() { ffmpeg -nostdin -loglevel error -y "$@"; }

# The colours of frames 0-7 as RGB bytes; the program tests list the same.
colours=(ff0000 00ff00 0000ff ffff00 00ffff ff00ff ffffff 808080)
for colour in "${colours[@]}"; do
    pixel="\\x${colour:0:2}\\x${colour:2:2}\\x${colour:4:2}"
    printf "%.0s$pixel" $(seq $((64 * 48)))
done >frames.rgb
encode -f rawvideo -pix_fmt rgb24 -s 64x48 -r 8 -i frames.rgb -c:v ffv1 -pix_fmt bgr0 colours.mkv
encode -f rawvideo -pix_fmt rgb24 -s 64x48 -r 8 -i frames.rgb -c:v mpeg4 -q:v 1 -pix_fmt yuv420p colours.avi
rm frames.rgb
encode -f lavfi -i color=c=gray:s=64x48:r=10:d=0.5 -f lavfi -i sine=frequency=440:duration=0.5 \
    -c:v ffv1 -c:a pcm_s16le -shortest sound.mkv
encode -i colours.avi -c copy whole.mkv
head -c $(($(stat -c %s whole.mkv) * 2 / 3)) whole.mkv >truncated.mkv
rm whole.mkv
head -c 64 colours.mkv >header.mkv
encode -f lavfi -i color=c=black:s=16400x2:r=2:d=1 -c:v ffv1 huge.mkv
echo "this is not a movie" >garbage.avi
printf "ffconcat version 1.0\nfile colours.mkv\n" >list.ffconcat
