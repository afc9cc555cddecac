#!/usr/bin/env bash
# Installs the Debian packages a purpose needs:
#
#   install_deps.sh play   building and running the game
#   install_deps.sh test   the play set, the test tools and the packaging checks
#
# Uses sudo when not run as root; does nothing when everything is there.
set -euo pipefail

# What building and running the game needs.
play_packages=(
  cmake
  g++
  make
  pkg-config
  libsdl2-dev
  libpng-dev
  nlohmann-json3-dev
  libinih-dev
  libspeechd-dev
  libx11-dev
)

# What the tests and checks add, one a line.
test_packages=(
  libgtest-dev
  libgmock-dev
  xvfb
  xdotool
  imagemagick
  x11-utils
  openbox
  desktop-file-utils
  appstream
  mandoc
  man-db
  dpkg-dev
  file
  lintian
  speech-dispatcher
  speech-dispatcher-audio-plugins
  speech-dispatcher-espeak-ng
  pulseaudio
  pulseaudio-utils
  python3
  emscripten
  nodejs
  chromium
  clang-14
  libclang-rt-14-dev
  time
  git
  shellcheck
  clang-tidy
  clang-format
)
# Some nodejs builds bring their own npm and conflict with Debian's package.
command -v npm >/dev/null || test_packages+=(npm)

case "${1:-}" in
  play) packages=("${play_packages[@]}") ;;
  test) packages=("${play_packages[@]}" "${test_packages[@]}") ;;
  *)
    echo "usage: install_deps.sh play|test" >&2
    exit 2
    ;;
esac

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
