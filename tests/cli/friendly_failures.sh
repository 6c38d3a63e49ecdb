#!/usr/bin/env bash
# Every file the vexil command cannot use gives one line on standard error that names the file
# and says what is wrong, and a non-zero exit.
# Arguments: vexil, a built program's path without extension (NAME.o and NAME.vxm exist), gcc.
set -u
vexil=$1 program=$2 cc=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
mkdir folder
: >empty
printf 'this is no program, only some text\n' >text.txt
head -c 40 "$program.vxm" >truncated.vxm
cp "$program.o" object.o
cp "$program.vxm" good.vxm
printf '\x7fELF\x01\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x03\0' >executable
failures=0

# expect EXIT PATTERN COMMAND...: the command's exit code and its only line of standard error.
expect() {
    local code=$1 pattern=$2
    shift 2
    "$@" >out.txt 2>err.txt </dev/null
    local status=$?
    local lines
    lines=$(wc -l <err.txt)
    if [ "$status" -ne "$code" ] || [ "$lines" -ne 1 ] || ! grep -qE "$pattern" err.txt; then
        echo "FAILED: $* gave exit $status (expected $code) and:"
        cat err.txt
        echo "  (expected one line matching: $pattern)"
        failures=$((failures + 1))
    fi
}

for command in run debug; do
    expect 1 "^vexil: folder: Is a directory$" "$vexil" $command folder
    expect 1 "^vexil: missing.vxm: No such file or directory$" "$vexil" $command missing.vxm
    expect 1 "^vexil: empty: is empty$" "$vexil" $command empty
    expect 1 "^vexil: text.txt: is not a module image$" "$vexil" $command text.txt
    expect 1 "^vexil: truncated.vxm: is a truncated module image" "$vexil" $command truncated.vxm
    expect 1 "^vexil: object.o: is an ELF object file, not a module image: build a module from it with .vexil module.$" \
        "$vexil" $command object.o
    expect 1 "^vexil: executable: is an executable that carries no module" "$vexil" $command executable
done
expect 2 "^vexil: --cpu=fast: the CPU is one of --cpu=auto, --cpu=native, --cpu=emulated$" \
    "$vexil" run --cpu=fast good.vxm
VEXIL_CPU=emulated "$vexil" --version | grep -qx "cpu: emulated (.*)" ||
    { echo "FAILED: vexil --version does not name the emulated CPU"; failures=$((failures + 1)); }
expect 1 "^vexil: folder: Is a directory$" "$vexil" pack folder -o game
expect 1 "^vexil: empty: is empty$" "$vexil" pack empty -o game
expect 1 "^vexil: object.o: is an ELF object file" "$vexil" pack object.o -o game
expect 1 "^vexil: folder: Is a directory$" "$vexil" pack good.vxm -o folder
expect 1 "^vexil: missing/game: No such file or directory$" "$vexil" pack good.vxm -o missing/game
expect 1 "^vexil: folder: Is a directory$" "$vexil" module folder -o module.vxm
expect 1 "^vexil: missing.o: No such file or directory$" "$vexil" module missing.o -o module.vxm
expect 1 "^vexil: empty: is empty$" "$vexil" module empty -o module.vxm
expect 1 "^vexil: text.txt: not an ELF file$" "$vexil" module text.txt -o module.vxm
expect 2 "^vexil: no program file given$" "$vexil" run
[ -s game ] && { echo "FAILED: a failed pack left a file"; failures=$((failures + 1)); }

"$vexil" module object.o -o again.vxm 2>err.txt
[ -s err.txt ] && { echo "FAILED: a module of runtime symbols only gave warnings:"; cat err.txt; failures=$((failures + 1)); }

[ "$failures" -eq 0 ] || exit 1
echo "every failure was one line naming the file"
