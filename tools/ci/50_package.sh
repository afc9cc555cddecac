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
bash tools/check_install.sh "$work/moved" games "$version" "$work/prefix"
# Each screenshot the metainfo names was taken by the build, at its size.
metainfo=$work/moved/share/metainfo/io.github.skelvandrium.Skelvandrium.metainfo.xml
shots=$(grep -o '<image [^<]*</image>' "$metainfo" || true)
[ "$(grep -c . <<<"$shots")" = 2 ] || { echo "FAIL: the metainfo names: $shots" >&2; exit 1; }
while read -r shot; do
  file=build/install-check/dist/screenshots/$(sed 's|.*/\([^/<]*\)</image>|\1|' <<<"$shot")
  size=$(sed 's/.*width="\([0-9]*\)" height="\([0-9]*\)".*/\1x\2/' <<<"$shot")
  [ "$(identify -format '%wx%h' "$file")" = "$size" ] || { echo "FAIL: $file is not $size" >&2; exit 1; }
done <<<"$shots"

echo "-- the README's user install, its menu entry and its uninstall"
cmake -S . -B build/user-install -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
  -DCMAKE_INSTALL_PREFIX="$work/home/.local" >/dev/null
cmake --build build/user-install -j"${JOBS:-$(nproc)}"
cmake --install build/user-install >/dev/null
entry=$work/home/.local/share/applications/io.github.skelvandrium.Skelvandrium.desktop
exec=$(sed -n 's/^Exec=//p' "$entry" | head -n 1)
[ "$exec" = "$work/home/.local/bin/skelvandrium" ] || { echo "FAIL: the entry starts '$exec'" >&2; exit 1; }
[ "$("$exec" --version)" = "skelvandrium $version" ] || { echo "FAIL: $exec does not start" >&2; exit 1; }
xargs -d '\n' rm -f <build/user-install/install_manifest.txt
left=$(find "$work/home" ! -type d)
[ -z "$left" ] || { echo "FAIL: the uninstall left $left" >&2; exit 1; }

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
bash tools/check_install.sh "$work/deb/usr" games "$version" /usr
echo "package: $deb, $(stat -c %s "$deb") bytes"
