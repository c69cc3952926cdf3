# A fresh minimal Debian 12 root to check the project in, as a new user's machine would be;
# sourced by scripts/check-fresh and scripts/check-package (root only).
#   fresh_root_make ROOT   bootstraps bookworm (minbase) into ROOT from the package source apt
#                          uses here, services kept from starting as in any container
#   fresh_root_mount ROOT  mounts proc, sys, /dev/shm and /dev/pts there
#   fresh_root_remove ROOT unmounts and removes it
#   inside ROOT COMMAND... runs a command in it, with a clean environment, in a process
#                          namespace of its own
#   inside_alone ROOT COMMAND...  the same with no network but its own loopback
# Debian's packages only: its apt lists come from this machine's Debian sources.

fresh_root_sources=/etc/apt/sources.list.d/debian.sources

fresh_root_make() {
  local root=$1
  command -v mmdebstrap > /dev/null ||
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq mmdebstrap > /dev/null
  local sources=(http://deb.debian.org/debian)
  [[ -f $fresh_root_sources ]] && sources=("$fresh_root_sources")
  mmdebstrap --quiet --mode=root --variant=minbase bookworm "$root" "${sources[@]}" ||
    return 1
  chmod 755 "$root" # apt's download user must be able to enter it
  cp /etc/resolv.conf "$root/etc/resolv.conf"
  printf '#!/bin/sh\nexit 101\n' > "$root/usr/sbin/policy-rc.d"
  chmod 755 "$root/usr/sbin/policy-rc.d"
}

fresh_root_mount() {
  local root=$1
  mount -t proc proc "$root/proc"
  mount -t sysfs sys "$root/sys"
  mkdir -p "$root/dev/shm" "$root/dev/pts"
  mount -t tmpfs shm "$root/dev/shm"
  mount --bind /dev/pts "$root/dev/pts"
}

fresh_root_remove() {
  local root=$1 mounted process
  # Whatever still runs in it (the script was killed half way) goes first.
  for process in /proc/[0-9]*; do
    [[ $(readlink "$process/root" 2> /dev/null) == "$root" ]] && kill -9 "${process#/proc/}" 2> /dev/null
  done
  for mounted in dev/shm dev/pts sys proc; do
    mountpoint -q "$root/$mounted" && umount -l "$root/$mounted"
  done
  rm -rf --one-file-system "$root"
}

fresh_root_environment=(PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin
  HOME=/root LANG=C.UTF-8 TERM=dumb)

# Runs a command in the root in a process namespace of its own (with its own /proc), so that
# nothing it starts outlives it; extra unshare options come first (--net: no network but its
# own loopback, which is brought up).
fresh_root_run() {
  local options=()
  while [[ $1 == --* ]]; do
    options+=("$1")
    shift
  done
  local root=$1
  shift
  unshare --pid --mount --fork --kill-child "${options[@]}" -- bash -c '
    root=$1
    shift
    ip link set lo up 2> /dev/null
    mount -t proc proc "$root/proc" && exec chroot "$root" "$@"' \
    fresh-root "$root" env -i "${fresh_root_environment[@]}" "$@"
}

inside() { fresh_root_run "$@"; }
inside_alone() { fresh_root_run --net "$@"; }
