#!/usr/bin/env bash
# Installs the game as a packager would (bindir games, under a prefix that is
# then moved) and as a Debian package, and checks both trees.
set -euo pipefail
cd "$(dirname "$0")/../.."
version=$(sed -n 's/^project(skelvandrium VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

same_list() {
  local what=$1 want=$2 got=$3
  if ! diff -u "$want" "$got"; then
    echo "FAIL: $what differs from the expected list (above)" >&2
    exit 1
  fi
}

echo "-- install into a prefix with bindir games"
cmake -S . -B build/install-check -DCMAKE_BUILD_TYPE=Debug -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_BINDIR=games >/dev/null
cmake --build build/install-check -j"${JOBS:-$(nproc)}"
cmake --install build/install-check --prefix "$work/prefix" >/dev/null
mv "$work/prefix" "$work/moved"
cat >"$work/want-install" <<LIST
games/skelvandrium
share/applications/io.github.skelvandrium.Skelvandrium.desktop
share/icons/hicolor/128x128/apps/io.github.skelvandrium.Skelvandrium.png
share/icons/hicolor/16x16/apps/io.github.skelvandrium.Skelvandrium.png
share/icons/hicolor/256x256/apps/io.github.skelvandrium.Skelvandrium.png
share/icons/hicolor/32x32/apps/io.github.skelvandrium.Skelvandrium.png
share/icons/hicolor/48x48/apps/io.github.skelvandrium.Skelvandrium.png
share/icons/hicolor/64x64/apps/io.github.skelvandrium.Skelvandrium.png
share/man/man6/skelvandrium.6
share/metainfo/io.github.skelvandrium.Skelvandrium.metainfo.xml
share/skelvandrium/pirnel.DAT
LIST
(cd "$work/moved" && find . ! -type d | sed 's|^\./||' | LC_ALL=C sort) >"$work/got-install"
same_list "the installed file list" "$work/want-install" "$work/got-install"
bash tools/check_install.sh "$work/moved" games "$version"

echo "-- the Debian package"
cmake --preset package >/dev/null
cmake --build --preset package -j"${JOBS:-$(nproc)}"
cpack --preset package >/dev/null
deb=$(ls build/package/skelvandrium_"$version"_*.deb)
lintian --fail-on error,warning "$deb"
# Built with Debian's hardening flags: not even a pedantic or informational
# tag about hardening.
if lintian --pedantic -I "$deb" 2>&1 | grep 'hardening-'; then
  echo "FAIL: lintian reports missing hardening" >&2
  exit 1
fi
{
  sed 's|^|./usr/|' "$work/want-install" |
    grep -v 'man6/skelvandrium.6$'
  echo ./usr/share/doc/skelvandrium/changelog.gz
  echo ./usr/share/doc/skelvandrium/copyright
  echo ./usr/share/man/man6/skelvandrium.6.gz
} | LC_ALL=C sort >"$work/want-deb"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$' | LC_ALL=C sort >"$work/got-deb"
same_list "the package's file list" "$work/want-deb" "$work/got-deb"
dpkg-deb -x "$deb" "$work/deb"
bash tools/check_install.sh "$work/deb/usr" games "$version"
echo "package: $deb, $(stat -c %s "$deb") bytes"
