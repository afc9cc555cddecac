#!/usr/bin/env bash
# Installs the Debian packages that building, playing and testing need.
# Uses sudo when not run as root; does nothing when everything is there.
set -euo pipefail

packages=(
  cmake g++ make pkg-config
  libsdl2-dev libpng-dev nlohmann-json3-dev libgtest-dev libgmock-dev
  xvfb xdotool imagemagick x11-utils openbox libx11-dev
  time
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q "${missing[@]}"
