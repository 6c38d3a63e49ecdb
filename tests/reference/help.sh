#!/usr/bin/env bash
# `vexil help` as a user meets it, and the man page made from the same pages.
# Arguments: vexil, the built vexil-commands.7.
set -u
vexil=$1 man_page=$2
fail() {
    echo "FAILED: $*"
    exit 1
}
out=$("$vexil" help) || fail "vexil help exited $?"
grep -q '^  entities  *Entities' <<<"$out" || fail "vexil help does not list the group entities: $out"

# Names ignore letter case; the entry starts with the name and shows the registered signature.
for name in loadimage LOADIMAGE LoadImage; do
    out=$("$vexil" help $name) || fail "vexil help $name exited $?"
    [ "$(head -1 <<<"$out" | cut -d' ' -f1)" = LoadImage ] || fail "vexil help $name: $(head -1 <<<"$out")"
    grep -qxF '    %LoadImage$bmpfile' <<<"$out" || fail "vexil help $name shows no signature"
done
"$vexil" help _vxstrconst | grep -qxF '    _vxStrConst' || fail "vexil help of an internal symbol"

out=$("$vexil" help Collisions) || fail "vexil help Collisions exited $?"
grep -q 'Collisions%source_type%destination_type%method%response' <<<"$out" || fail "vexil help Collisions"
out=$("$vexil" help collisions) || fail "vexil help collisions exited $?"
grep -qF '    Collisions%source_type%destination_type%method%response' <<<"$out" || fail "collisions lacks Collisions"

# A group lists every command of its page.
out=$("$vexil" help terrain) || fail "vexil help terrain exited $?"
grep -qxF '    %LoadTerrain$heightmap_file%parent=0' <<<"$out" || fail "vexil help terrain lacks LoadTerrain"

err=$("$vexil" help NoSuchCommand 2>&1 >/dev/null)
[ $? -ne 0 ] || fail "vexil help of an unknown name succeeded"
grep -q 'no command or group named NoSuchCommand' <<<"$err" || fail "unknown name: $err"
err=$("$vexil" help entityx 2>&1 >/dev/null) || fail "vexil help entityx failed"
err=$("$vexil" help entit 2>&1 >/dev/null)
grep -q 'EntityX' <<<"$err" || fail "an unknown name suggests no near names: $err"

if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$man_page" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page has warnings: $warnings"
    MANWIDTH=80 man -l "$man_page" 2>/dev/null | grep -q 'LoadTerrain' || fail "the man page lacks LoadTerrain"
fi
echo "vexil help and the man page show the reference"
