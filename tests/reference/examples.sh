#!/usr/bin/env bash
# Every example of the reference compiles as module code against the runtime's header: the
# commands it calls exist and take the arguments it passes.
# Arguments: python3, scripts/command-reference, gcc, the folder of vexil.h.
set -u
python=$1 tool=$2 cc=$3 include=$4
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$python" "$tool" --examples "$dir" || exit 1
failed=0
shopt -s nullglob
for example in "$dir"/*.c; do
    "$cc" -m32 -ffreestanding -fno-pic -fsyntax-only -Wall -Wno-unused-variable -Wno-unused-function \
        -Werror=implicit-function-declaration -Werror=int-conversion -Werror=incompatible-pointer-types \
        -Werror=return-type -I"$include" "$example" || failed=1
done
count=$(find "$dir" -name "*.c" | wc -l)
[ $failed -eq 0 ] && echo "$count examples compile"
exit $failed
