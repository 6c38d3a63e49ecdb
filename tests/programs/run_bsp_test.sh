#!/usr/bin/env bash
# Extracts a real level and two of the textures it names from Debian's OpenArena archives into
# bsp/ beside the module, then runs the program as run_program_test.sh does (77: not installed).
set -eu
vexil=$1 module=$2 expected=$3
baseoa=/usr/share/games/openarena/baseoa
[ -f "$baseoa/pak1-maps.pk3" ] && [ -f "$baseoa/pak4-textures.pk3" ] || exit 77
folder=$(dirname "$module")/bsp
mkdir -p "$folder"
unzip -q -o -j "$baseoa/pak1-maps.pk3" maps/ps37ctf.bsp -d "$folder"
unzip -q -o -j "$baseoa/pak4-textures.pk3" textures/base_floor/concrete.jpg textures/e7/e7bricks01.jpg -d "$folder"
exec "$(dirname "$0")/run_program_test.sh" "$vexil" "$module" "$expected"
