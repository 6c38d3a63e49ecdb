#!/usr/bin/env bash
# Installs the build into a temporary prefix, then builds a small program the way a user
# would, with the installed header and pkg-config file only, and runs it with the installed
# vexil command.
# Arguments: the build folder, gcc.
set -u
build=$1 cc=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
fail() {
    echo "FAILED: $*"
    exit 1
}
cmake --install "$build" --prefix "$prefix" >/dev/null || fail "cmake --install"
for file in bin/vexil include/vexil.h lib/pkgconfig/vexil.pc share/man/man1/vexil.1 \
    share/doc/vexil/examples/demo/demo.c share/doc/vexil/examples/demo/demo.vxm; do
    [ -s "$prefix/$file" ] || fail "$file was not installed"
done
export PKG_CONFIG_PATH=$prefix/lib/pkgconfig
[ "$(pkg-config --variable=vexil vexil)" = "$prefix/bin/vexil" ] || fail "the pkg-config file names another vexil"
"$prefix/bin/vexil" --version | grep -qE '^vexil [0-9]+\.[0-9]+\.[0-9]+$' || fail "vexil --version"
if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/vexil.1" 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "the man page has warnings: $warnings"
fi

cd "$prefix"
cat >hello.c <<'C'
#include <vexil.h>
void __MAIN(void) {
    _fdebuglog(__vxStrConcat(__vxStrConst((void*)"hello from "), __vxStrConst((void*)"installed")));
}
C
# shellcheck disable=SC2046
"$cc" $(pkg-config --cflags vexil) -c hello.c -o hello.o || fail "compiling with the installed header"
"$prefix/bin/vexil" module hello.o -o hello.vxm 2>warnings.txt || fail "vexil module"
[ -s warnings.txt ] && fail "vexil module warned: $(cat warnings.txt)"
output=$(SDL_VIDEODRIVER=offscreen "$prefix/bin/vexil" debug hello.vxm 2>/dev/null </dev/null)
[ "$output" = "hello from installed" ] || fail "the program printed '$output'"
echo "installed, built and ran a program with the installed header and pkg-config file"
