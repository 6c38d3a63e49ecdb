#!/usr/bin/env python3
"""Extracts one level of the OpenArena packages for the 3D demo.

Writes into OUT: the level as level.bsp, the .tga/.jpg textures its faces name (under their lower-case
file names, where the loader looks for them beside the level) and level.txt: the level's name,
the number of player starts, then for each start x, y, z and yaw, one value a line (easy to read
back with ReadLine), in the engine's axes (a level's (x, y, z) is the engine's (-y, z, x), and
a start's angle about the level's up axis is the engine's yaw).

    extract_level.py MAP OUT PK3...     (the .pk3 archives are searched in the order given)
"""
import re
import struct
import sys
import zipfile
from pathlib import Path

LUMP_ENTITIES, LUMP_TEXTURES = 0, 1
TEXTURE_RECORD = 72


def lump(data, index):
    offset, length = struct.unpack_from("<ii", data, 8 + 8 * index)
    if offset < 0 or length < 0 or offset + length > len(data):
        raise ValueError(f"lump {index} lies outside the file")
    return data[offset : offset + length]


def texture_names(data):
    textures = lump(data, LUMP_TEXTURES)
    names = []
    for start in range(0, len(textures) - TEXTURE_RECORD + 1, TEXTURE_RECORD):
        name = textures[start : start + 64].split(b"\0")[0].decode("latin-1")
        if name:
            names.append(name)
    return names


def player_starts(data):
    text = lump(data, LUMP_ENTITIES).decode("latin-1")
    starts = []
    for body in re.findall(r"\{([^{}]*)\}", text):
        fields = dict(re.findall(r'"([^"]*)"\s+"([^"]*)"', body))
        if fields.get("classname") != "info_player_deathmatch" or "origin" not in fields:
            continue
        x, y, z = (float(value) for value in fields["origin"].split()[:3])
        starts.append((-y, z, x, float(fields.get("angle", "0"))))
    return starts


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__)
    level, out, archives = argv[1], Path(argv[2]), [zipfile.ZipFile(name) for name in argv[3:]]
    entries = {}
    for archive in archives:
        for name in archive.namelist():
            entries.setdefault(name.lower(), (archive, name))
    found = entries.get(f"maps/{level}.bsp".lower())
    if not found:
        sys.exit(f"extract_level: no maps/{level}.bsp in {' '.join(argv[3:])}")
    data = found[0].read(found[1])
    if data[:4] != b"IBSP":
        sys.exit(f"extract_level: maps/{level}.bsp is not a level")
    out.mkdir(parents=True, exist_ok=True)
    (out / "level.bsp").write_bytes(data)
    copied = 0
    for name in dict.fromkeys(texture_names(data)):
        for extension in (".tga", ".jpg"):
            entry = entries.get(name.lower() + extension)
            if entry:
                target = out / (Path(name).name.lower() + extension)
                target.write_bytes(entry[0].read(entry[1]))
                copied += 1
                break
    starts = player_starts(data)
    if not starts:
        sys.exit(f"extract_level: maps/{level}.bsp has no player start")
    with open(out / "level.txt", "w") as info:
        info.write(f"{level}\n{len(starts)}\n")
        for start in starts:
            info.write("".join("%g\n" % value for value in start))
    print(f"extract_level: {level}: {copied} textures, {len(starts)} player starts")


if __name__ == "__main__":
    main(sys.argv)
