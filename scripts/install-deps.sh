#!/usr/bin/env bash
# Installs what building, running and testing Tablornis needs on Debian 12;
# with --schedulers also what the tests of the recipes for many machines run
# them on: podman (and a base image made with mmdebstrap), a Slurm of this
# machine, GNU parallel over ssh. Debian starts the services of munge and
# openssh-server where it starts services; the tests start their own.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-base-private-dev libgl-dev
  libreoffice-calc libreoffice-writer libreoffice-dev
  googletest libgtest-dev
  xvfb xauth x11-utils imagemagick desktop-file-utils dbus at-spi2-core
  dpkg-dev file appstream
  debhelper lintian autopkgtest git strace unzip poppler-utils
  fonts-liberation fonts-dejavu-core
)
if [ "${1:-}" = --schedulers ]; then
  packages+=(
    podman runc mmdebstrap python3-yaml
    slurmctld slurmd slurm-client munge
    parallel openssh-server openssh-client
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
