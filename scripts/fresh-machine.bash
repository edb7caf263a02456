# SPDX-License-Identifier: MIT
# Fresh Debian machines, for the scripts that run the project's commands
# on them (.ci/fresh-machines, .ci/debian-node, scripts/debian-arch): each
# sources this file, as root on the host or in a user namespace of its own.
#   machine_base SUITE OUT [OPTION...]
#       mmdebstrap's minimal machine of SUITE (bookworm, trixie, unstable)
#       into OUT, a tarball or a folder, with any further mmdebstrap
#       options; unstable is taken as its archive has it, whose Release
#       file may have expired (a frozen snapshot)
#   machine_make DIR BASE ARCHIVES
#       a new machine in DIR from the tarball BASE: the host's /proc and
#       /dev bound in, apt's downloads shared in the folder ARCHIVES, apt
#       answering yes as a person at the prompt would, and the real DOL
#       files of ../shared, where they are, read-only in /src/shared
#   machine_run DIR USER FOLDER COMMANDS [VAR=VALUE...]
#       runs COMMANDS with bash -euo pipefail in machine DIR, as USER, in
#       FOLDER, with a bare environment (PATH, HOME, LC_ALL=C.UTF-8, apt
#       asking nothing) and the VARs given
#   machine_remove DIR
#       unmounts everything below DIR, then removes it
#   in_user_namespace COMMAND...
#       runs COMMAND, as root, in a user and mount namespace of its own
#       whose root is the host's and in which every user of a Debian
#       machine is mapped, nobody too
#   binfmt_qemu NAME
#       a binfmt_misc of the namespace's own (Linux 6.7 and later), which
#       holds nothing of the host's, registering qemu-NAME as
#       qemu-user-static does (the interpreter opened at once, argv[0]
#       preserved); call it in in_user_namespace
machine_sources=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

machine_base() {
    local suite=$1 out=$2 options=()
    shift 2
    [ "$suite" != unstable ] || options=(--aptopt='Acquire::Check-Valid-Until "false"')
    mmdebstrap --variant=apt --quiet "${options[@]}" "$@" "$suite" "$out" < /dev/null
}

machine_make() {
    local dir=$1 base=$2 archives=$3
    mkdir "$dir"
    # Device nodes cannot be made in a user namespace: the host's are bound instead.
    tar --exclude='./dev/*' -xf "$base" -C "$dir"
    mount --rbind /proc "$dir/proc"
    mount --rbind /dev "$dir/dev"
    mkdir -p "$archives/partial"
    mount --bind "$archives" "$dir/var/cache/apt/archives"
    echo 'APT::Get::Assume-Yes "true";' > "$dir/etc/apt/apt.conf.d/90kestrin-yes"
    mkdir -p "$dir/src/shared"
    if [ -d "$machine_sources/../shared/dol-samples" ]; then
        mount --bind -o ro "$machine_sources/../shared" "$dir/src/shared"
    fi
}

machine_run() {
    local dir=$1 user=$2 folder=$3 commands=$4 home
    shift 4
    home=$(chroot "$dir" getent passwd "$user" | cut -d: -f6)
    # runuser only to become another: in a user namespace, root's PAM session may not open.
    local as=()
    [ "$user" = root ] || as=(/usr/sbin/runuser -u "$user" --)
    chroot "$dir" "${as[@]}" /usr/bin/env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin "HOME=$home" LC_ALL=C.UTF-8 \
        DEBIAN_FRONTEND=noninteractive "$@" /bin/bash -euo pipefail -c "cd $(printf %q "$folder") && $commands"
}

machine_remove() {
    local dir=$1 point
    # Deepest first; what came bound from the host goes as one tree, locked
    # as it is in a user namespace.
    while read -r point; do
        umount -l "$point" 2>/dev/null || true
    done < <(awk -v top="$dir/" 'index($5, top) == 1 { print $5 }' /proc/self/mountinfo | sort -r)
    rm -rf --one-file-system "$dir"
}

in_user_namespace() {
    local fifo child status=0
    fifo=$(mktemp -u)
    mkfifo "$fifo"
    # Its process waits for the map, then runs COMMAND, which then holds
    # the namespace's capabilities.
    # shellcheck disable=SC2016 # the words of the namespace's shell
    unshare --user --mount --propagation private -- sh -c 'read -r _ < "$1" && shift && exec "$@"' sh "$fifo" "$@" &
    child=$!
    while [ "$(readlink "/proc/$child/ns/user")" = "$(readlink /proc/self/ns/user)" ]; do
        kill -0 "$child" 2>/dev/null || break
        sleep 0.01
    done
    if kill -0 "$child" 2>/dev/null; then
        echo '0 0 65536' > "/proc/$child/uid_map"
        echo '0 0 65536' > "/proc/$child/gid_map"
        echo go > "$fifo"
    fi
    wait "$child" || status=$?
    rm -f "$fifo"
    return "$status"
}

binfmt_qemu() {
    local qemu=qemu-$1 key value
    local -A field=()
    mount -t binfmt_misc binfmt_misc /proc/sys/fs/binfmt_misc || {
        echo "this kernel gives a user namespace no binfmt_misc of its own (Linux 6.7 and later do)" >&2
        return 1
    }
    [ -f "/usr/share/binfmts/$qemu" ] ||
        { echo "missing: /usr/share/binfmts/$qemu (Debian package qemu-user-static)" >&2; return 1; }
    while read -r key value; do field[$key]=$value; done < "/usr/share/binfmts/$qemu"
    echo ":$qemu:M:${field[offset]}:${field[magic]}:${field[mask]}:${field[interpreter]}:PF" \
        > /proc/sys/fs/binfmt_misc/register
}
