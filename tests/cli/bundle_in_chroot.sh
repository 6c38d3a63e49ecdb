#!/usr/bin/env bash
# Game bundles as a player meets them: made with `vexil pack --bundle`, copied into a minimal
# Debian system that has none of the runtime's libraries (only GL/EGL with Mesa and the X11
# client libraries), and run there headless. A 2D game (images shipped with --data, text), a 3D
# game and a game bundled --with-movies must save the pictures the same programs save when run
# outside. Needs root (chroot); exit 77 (skipped, with the reason from minbase_chroot.sh) otherwise.
#   bundle_in_chroot.sh VEXIL MODULE_2D MODULE_3D FIXTURE_IMAGES MODULE_MOVIE CLIP
set -u
vexil=$1 module2d=$2 module3d=$3 images=$4 modulemovie=$5 clip=$6
here=$(cd "$(dirname "$0")" && pwd)
root=$("$here/minbase_chroot.sh") || exit $?
work=$(mktemp -d)
inside=$(mktemp -d "$root/tmp/vexil-bundle.XXXXXX")
mount -t proc proc "$root/proc" || { echo "cannot mount /proc in $root"; exit 1; }
trap 'umount "$root/proc"; rm -rf "$work" "$inside"' EXIT
failures=0
fail() { echo "FAILED: $*"; failures=$((failures + 1)); }

for library in libSDL2-2.0.so.0 libfreeimage.so.3 libunicorn.so.2 libopenal.so.1; do
    chroot "$root" /sbin/ldconfig -p | grep -q "$library" && fail "the minimal system already has $library"
done

mkdir "$work/data" "$work/movie" "$work/reference"
cp "$images/pngsuite_basn3p08.png" "$images/oa_ceilingtech02_d.jpg" "$work/data/"
cp "$clip" "$work/movie/colours.mkv"
cp "$work"/data/* "$work"/movie/* "$work/reference/"
(cd "$work/reference" && for module in "$module2d" "$module3d" "$modulemovie"; do
    SDL_VIDEODRIVER=offscreen "$vexil" run --keep-dir "$module" || exit 1
done) || fail "the programs did not run outside"

for game in 2d 3d movie; do
    case $game in
        2d) module=$module2d options=(--data "$work/data") ;;
        3d) module=$module3d options=() ;;
        movie) module=$modulemovie options=(--data "$work/movie" --with-movies) ;;
    esac
    if ! "$vexil" pack "$module" --bundle "$inside/game$game" -o game "${options[@]}" >"$work/pack.txt" 2>&1; then
        fail "pack --bundle ($game):"; cat "$work/pack.txt"; continue
    fi
    bundle=$inside/game$game
    if [ $game = movie ]; then
        grep -q "lib/libavformat" "$bundle/README" || fail "movie: --with-movies bundled no FFmpeg"
    elif ls "$bundle/lib" | grep -qE '^lib(avformat|avcodec|swscale)'; then
        fail "$game: FFmpeg bundled without --with-movies"
    fi
    ls "$bundle/lib" | grep -qE '^lib(c|m|GL|EGL|X11)\.so' && fail "$game: a base library was bundled"
    grep -q "lib/libSDL2-2.0.so.0" "$bundle/README" || fail "$game: the README does not list SDL"
    [ -s "$bundle/licences/libsdl2-2.0-0" ] || fail "$game: no licence file for SDL"
    # The font cache goes with the test's folder, not into the cached system.
    chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root XDG_CACHE_HOME="/${inside#"$root"/}/cache" \
        SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 \
        /bin/sh -c "cd /${bundle#"$root"/} && exec ./game" >"$work/run.txt" 2>&1 </dev/null
    status=$?
    if [ $status -ne 0 ]; then
        fail "$game: the bundled game exited with $status in the minimal system:"; cat "$work/run.txt"
    elif ! cmp -s "$bundle/frame$game.bmp" "$work/reference/frame$game.bmp"; then
        fail "$game: the bundled game saved another picture than the program run outside"
    fi
done
[ $failures -eq 0 ] && echo "2D, 3D and movie bundles ran in the minimal system and saved the right pictures"
exit $((failures != 0))
