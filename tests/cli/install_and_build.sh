#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds the README's hello.c the way a user
# would, with the installed header and pkg-config file only, runs it with the installed vexil
# command, and builds and runs each installed example with its Makefile.
# Arguments: the build folder, gcc, the README.
set -u
build=$1 cc=$2 readme=$3
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
examples=share/doc/vexil/examples
for file in bin/vexil include/vexil.h lib/pkgconfig/vexil.pc share/man/man1/vexil.1 \
    $examples/demo/demo.c $examples/demo/demo.vxm $examples/demo3d/demo3d.vxm $examples/demo3d/demo3d/music.mp3 \
    $examples/demo/Makefile $examples/demo3d/Makefile $examples/bankops/Makefile; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --variable=vexil vexil)" = "$prefix/bin/vexil" ] || fail "the pkg-config file names another vexil"
"$prefix/bin/vexil" --version | grep -qE '^vexil [0-9]+\.[0-9]+\.[0-9]+$' || fail "vexil --version"
if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/vexil.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page has warnings: $warnings"
fi

export PATH=$prefix/bin:$PATH SDL_VIDEODRIVER=offscreen
cd "$prefix"
# The README's hello.c: the indented block after "`hello.c`:".
awk '/`hello.c`:$/ {on = 1; next} on && /^[^ ]/ && NF {exit} on {sub(/^    /, ""); print}' "$readme" >hello.c
grep -q __MAIN hello.c || fail "no hello.c in the README"
# shellcheck disable=SC2046
"$cc" $(pkg-config --cflags vexil) -c hello.c -o hello.o || fail "compiling the README's hello.c with the installed header"
vexil module hello.o -o hello.vxm 2>warnings.txt || fail "vexil module"
[ -s warnings.txt ] && fail "vexil module warned: $(cat warnings.txt)"
vexil debug hello.vxm >out.txt 2>err.txt </dev/null || fail "hello.vxm: $(cat err.txt)"
grep -qx "info: Program has ended" err.txt || fail "hello.vxm did not end: $(cat err.txt)"

# The examples, copied as a user would, built with their Makefiles and run from there.
cp -r "$examples" mine
make -s -C mine/demo CC="$cc" >/dev/null || fail "make of the 2D demo"
make -s -C mine/demo3d CC="$cc" >/dev/null || fail "make of the 3D demo"
make -s -C mine/bankops CC="$cc" >/dev/null || fail "make of the CallDLL example"
output=$(vexil debug mine/bankops/reverse.vxm 2>/dev/null </dev/null)
[ "$output" = "$(printf 'olleh\n532')" ] || fail "the CallDLL example printed '$output'"
VEXIL_DEMO_FRAMES=2 vexil run mine/demo/demo.vxm </dev/null >/dev/null 2>err.txt || fail "the 2D demo: $(cat err.txt)"
VEXIL_DEMO_FRAMES=1 vexil run "$examples/demo3d/demo3d.vxm" </dev/null >out.txt 2>err.txt ||
    fail "the installed 3D demo: $(cat err.txt)"
echo "installed, built and ran hello.c and the examples with the installed header and pkg-config file"
