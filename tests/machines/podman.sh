#!/bin/sh
# podman as root (through sudo for another user), with the settings of
# containers.conf beside this script.
conf=$(cd "$(dirname "$0")" && pwd)/containers.conf
[ "$(id -u)" -eq 0 ] && exec env CONTAINERS_CONF="$conf" podman "$@"
exec sudo -n env CONTAINERS_CONF="$conf" podman "$@"
