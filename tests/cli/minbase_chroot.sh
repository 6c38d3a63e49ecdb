#!/usr/bin/env bash
# Prints the folder of a minimal Debian system (debootstrap --variant=minbase) with only the base
# libraries a player's machine has besides it: GL and EGL with Mesa's drivers, and the X11 and
# Wayland client libraries. Made once and cached outside the work tree (VEXIL_CHROOT_CACHE, by default
# ~/.cache/vexil/chroot-bookworm-minbase), so every clone on the machine reuses it. Uses the
# machine's own Debian mirror. Exit 77 (skipped, with the reason) where it can't be made.
set -u
root=${VEXIL_CHROOT_CACHE:-$HOME/.cache/vexil/chroot-bookworm-minbase}
base_libraries=libgl1,libegl1,libgl1-mesa-dri,libgbm1,libdrm2,libx11-6,libx11-xcb1,libxext6,libxcursor1,libxi6,libxfixes3,\
libxrandr2,libxss1,libxrender1,libxcb-render0,libxcb-shm0,libxcb-dri3-0,libxkbcommon0,libwayland-client0,\
libwayland-cursor0,libwayland-egl1
# Everything done in it (chroot, mount) needs root as well.
if [ "$(id -u)" -ne 0 ]; then
    echo "skipped: the minimal Debian system needs root (debootstrap, chroot, mount)" >&2
    exit 77
fi
# Made again when the list changes.
if [ -x "$root/bin/sh" ] && [ "$(cat "$root/.vexil-complete" 2>/dev/null)" = "$base_libraries" ]; then
    echo "$root"
    exit 0
fi
if ! command -v debootstrap >/dev/null; then
    echo "skipped: debootstrap is needed (scripts/bootstrap installs it)" >&2
    exit 77
fi
mirror=$(awk '/^URIs:/ {print $2; exit}' /etc/apt/sources.list.d/debian.sources 2>/dev/null)
mirror=${mirror:-http://deb.debian.org/debian}
mkdir -p "$(dirname "$root")"
rm -rf "$root.partial"
if ! debootstrap --variant=minbase --include="$base_libraries" bookworm "$root.partial" "$mirror" \
    >"$root.log" 2>&1; then
    echo "skipped: debootstrap failed (see $root.log):" >&2
    tail -5 "$root.log" >&2
    exit 77
fi
echo "$base_libraries" >"$root.partial/.vexil-complete"
rm -rf "$root"
mv "$root.partial" "$root"
echo "$root"
