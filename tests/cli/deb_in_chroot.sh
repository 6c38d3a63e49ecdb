#!/usr/bin/env bash
# The Debian package as a user meets it: `cpack -G DEB` in the build folder makes
# vexil_VERSION_ARCH.deb, `apt install ./vexil_*.deb` installs it with its dependencies (from the
# machine's Debian mirror) into the minimal Debian system of minbase_chroot.sh, seen through an
# overlay so the cached system stays as it is, and the installed command runs a program there,
# with the man page, header, pkg-config file and examples in place. Needs root (chroot, mount);
# exit 77 (skipped, with the reason from minbase_chroot.sh) otherwise.
#   deb_in_chroot.sh BUILD_DIR MODULE (a module that saves frame.bmp)
set -u
build=$1 module=$2
here=$(cd "$(dirname "$0")" && pwd)
lower=$("$here/minbase_chroot.sh") || exit $?
work=$(mktemp -d)
root=$work/root
mkdir "$work/upper" "$work/overlay" "$root"
mounted=()
cleanup() {
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do umount "${mounted[i]}"; done
    rm -rf "$work"
}
trap cleanup EXIT
if ! mount -t overlay overlay -o "lowerdir=$lower,upperdir=$work/upper,workdir=$work/overlay" "$root"; then
    echo "skipped: no overlay mount here"
    exit 77
fi
mounted+=("$root")
mount -t proc proc "$root/proc" && mounted+=("$root/proc")
mount --bind /dev "$root/dev" && mounted+=("$root/dev")
cp /etc/resolv.conf "$root/etc/resolv.conf"

if ! (cd "$build" && cpack -G DEB -B "$work/package") >"$work/cpack.txt" 2>&1; then
    echo "cpack failed:"; cat "$work/cpack.txt"; exit 1
fi
deb=$(ls "$work"/package/vexil_*_*.deb 2>/dev/null | head -1)
[ -n "$deb" ] || { echo "no vexil_VERSION_ARCH.deb made:"; ls "$work/package"; exit 1; }
cp "$deb" "$root/tmp/"
in_root() { chroot "$root" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root DEBIAN_FRONTEND=noninteractive "$@"; }
if ! in_root sh -c "apt-get update -qq && apt-get install -y -q --no-install-recommends /tmp/$(basename "$deb")" \
    >"$work/apt.txt" 2>&1; then
    echo "apt could not install $(basename "$deb"):"; tail -20 "$work/apt.txt"; exit 1
fi
failures=0
for file in /usr/bin/vexil /usr/include/vexil.h /usr/share/man/man1/vexil.1 /usr/share/doc/vexil/examples/demo/demo.vxm; do
    [ -s "$root$file" ] || { echo "FAILED: the package installed no $file"; failures=$((failures + 1)); }
done
in_root pkg-config --variable=vexil vexil >/dev/null 2>&1 || [ -s "$root/usr/lib/pkgconfig/vexil.pc" ] ||
    { echo "FAILED: no vexil.pc"; failures=$((failures + 1)); }
mkdir "$root/tmp/run" && cp "$module" "$root/tmp/run/program.vxm"
in_root sh -c "cd /tmp/run && SDL_VIDEODRIVER=offscreen ASAN_OPTIONS=detect_leaks=0 vexil run program.vxm" \
    >"$work/run.txt" 2>&1 </dev/null
status=$?
if [ $status -ne 0 ] || [ ! -s "$root/tmp/run/frame.bmp" ]; then
    echo "FAILED: the installed vexil did not run the program (exit $status):"; cat "$work/run.txt"
    failures=$((failures + 1))
fi
[ $failures -eq 0 ] && echo "$(basename "$deb") installed with apt into the minimal system and ran a program"
exit $((failures != 0))
