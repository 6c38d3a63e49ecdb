#!/usr/bin/env bash
# `vexil module` as a multi-file C program needs it: several objects and an archive become one
# module, with memcpy and 64-bit division (gcc's __divdi3) resolved; a name nobody defines is
# listed and no module is written, unless --allow-undefined.
# Arguments: vexil, gcc.
set -u
vexil=$1 cc=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
include=$(dirname "$vexil")/include
flags=(-m32 -ffreestanding -fno-pic -mpreferred-stack-boundary=2 -fno-asynchronous-unwind-tables
       -fno-stack-protector -O1 -I"$include")
failures=0
fail() {
    echo "FAILED: $*"
    failures=$((failures + 1))
}

cat >main.c <<'C'
#include <vexil.h>
long long quotient(long long a, long long b);
int triple(int x);
void copy(char* to, const char* from, unsigned count);
static void show(int value) { _fdebuglog(__vxStrFromInt(value)); }
void __MAIN(void) {
    char from[] = "hello", to[8];
    copy(to, from, sizeof from);
    _fdebuglog(__vxStrConst(to));
    show((int)quotient(10000000000LL, 3000000000LL));  // 64-bit division
    show(triple(14));
}
C
cat >arith.c <<'C'
long long quotient(long long a, long long b) { return a / b; }
C
cat >copy.c <<'C'
void copy(char* to, const char* from, unsigned count) { __builtin_memcpy(to, from, count); }
C
cat >triple.c <<'C'
int triple(int x) { return 3 * x; }
C
for source in main arith copy triple; do "$cc" "${flags[@]}" -c $source.c -o $source.o || exit 1; done
ar rcs libtriple.a triple.o
nm arith.o | grep -q ' U __divdi3' || fail "gcc no longer calls __divdi3 for 64-bit division"
nm copy.o | grep -q ' U memcpy' || fail "gcc no longer calls memcpy"

if "$vexil" module main.o arith.o copy.o libtriple.a -o game.vxm 2>err.txt; then
    output=$(SDL_VIDEODRIVER=offscreen "$vexil" debug game.vxm 2>/dev/null </dev/null)
    [ "$output" = "$(printf 'hello\n3\n42')" ] || fail "the linked program printed: $output"
    [ -s err.txt ] && fail "vexil module said: $(cat err.txt)"
else
    fail "vexil module of three objects and an archive: $(cat err.txt)"
fi

# An object that needs only what the runtime and the linker add.
printf '#include <vexil.h>\nvoid __MAIN(void) { char a[64], b[64]; __builtin_memcpy(a, b, sizeof a + _fmillisecs() %% 2); }\n' >alone.c
"$cc" "${flags[@]}" -c alone.c -o alone.o
"$vexil" module alone.o -o alone.vxm 2>err.txt || fail "one object needing memcpy: $(cat err.txt)"

# Names nobody defines: each listed, nothing written, exit 1; written with --allow-undefined.
printf 'int not_a_runtime_symbol(void);\nextern int also_missing;\nint __MAIN(void) { return not_a_runtime_symbol() + also_missing; }\n' >unknown.c
"$cc" "${flags[@]}" -c unknown.c -o unknown.o
"$vexil" module unknown.o triple.o -o unknown.vxm 2>err.txt
status=$?
[ "$status" -eq 1 ] || fail "a module with unknown names: exit $status"
grep -qx "vexil: not_a_runtime_symbol is neither defined by the inputs nor a runtime symbol" err.txt &&
    grep -qx "vexil: also_missing is neither defined by the inputs nor a runtime symbol" err.txt ||
    fail "the unknown names were not each listed: $(cat err.txt)"
[ -e unknown.vxm ] && fail "a module with unknown names was written"
"$vexil" module --allow-undefined unknown.o -o unknown.vxm 2>err.txt || fail "--allow-undefined: $(cat err.txt)"
[ -s unknown.vxm ] || fail "--allow-undefined wrote no module"

# Two definitions of one name: the linker's own message, exit 1.
"$vexil" module main.o triple.o triple.o arith.o copy.o -o twice.vxm 2>err.txt && fail "a name defined twice linked"
grep -q "multiple definition of .triple" err.txt || fail "no word of the second definition: $(cat err.txt)"

[ "$failures" -eq 0 ] || exit 1
echo "objects and archives linked into modules"
