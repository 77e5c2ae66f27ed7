#!/usr/bin/env bash
# Runs a command as root inside a throwaway copy of this machine: a private mount namespace
# whose / is an overlay over the real one, with its changes in memory. Packages installed and
# users added there vanish with it; the repository, /tmp and the kernel's own folders are the
# real ones, so artifacts and the X server's socket stay reachable.
# Exit 3 (with the reason on standard error) when such a root cannot be made here.
set -euo pipefail
[ $# -ge 1 ] || { echo "usage: throwaway_root.sh COMMAND [ARG...]" >&2; exit 2; }
repo="$(cd "$(dirname "$0")/../.." && pwd)"

cannot() { echo "$1" >&2; exit 3; }
[ "$(id -u)" -eq 0 ] || cannot "not root"
command -v unshare >/dev/null || cannot "unshare is missing"

if [ "${PICTAVO_IN_THROWAWAY_NAMESPACE:-}" != 1 ]; then
  PICTAVO_IN_THROWAWAY_NAMESPACE=1 exec unshare --mount --propagation private "$0" "$@" ||
    cannot "no mount namespace can be made"
fi

# /mnt is covered only in this namespace, so nothing is left behind on the real disk.
base=/mnt
[ -d "$base" ] || cannot "there is no /mnt to mount on"
mount -t tmpfs tmpfs "$base" 2>/dev/null || cannot "no memory file system can be mounted"
mkdir -p "$base/upper" "$base/work" "$base/root"
mount -t overlay overlay -o "lowerdir=/,upperdir=$base/upper,workdir=$base/work" "$base/root" 2>/dev/null ||
  cannot "no overlay over / can be mounted"
for dir in /proc /sys /dev /run /tmp "$repo"; do
  [ -d "$dir" ] || continue
  mkdir -p "$base/root$dir"
  mount --rbind "$dir" "$base/root$dir" || cannot "$dir cannot be bound into the throwaway root"
done
# Nothing mounted here reaches the real machine; the namespace and its memory go when the
# command ends.
exec chroot "$base/root" /usr/bin/env PICTAVO_THROWAWAY_ROOT=1 "$@"
