#!/usr/bin/env bash
# Checks an installed tree as a player's desktop and a packager see it:
#
#   check_install.sh ROOT BINDIR PROJECT_VERSION [PREFIX]
#
# ROOT is where the files were installed (a prefix, or an unpacked package's
# root with usr/ in it), BINDIR the binary folder under it, PREFIX the prefix
# the tree was installed for when it has been moved or unpacked elsewhere
# (ROOT when left out). Runs the game
# from another folder, validates the desktop entry, the metainfo and the
# manual page, and checks every icon's size, --version and --help against
# the manual page. Prints "FAIL: ..." and exits 1 at the first fault.
set -euo pipefail

root=$1
bindir=$2
version=$3
prefix=${4:-$root}
id=io.github.skelvandrium.Skelvandrium
share=$(dirname "$root/$bindir")/share
game=$root/$bindir/skelvandrium

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

elsewhere=$(mktemp -d)
trap 'rm -rf "$elsewhere"' EXIT
cd "$elsewhere"

# The menu, with the data found from the game's own place.
menu=$("$game" --headless --keys "" --screen-text -) || fail "the installed game exits with $?"
{ grep -q "SKELVANDRIUM" <<<"$menu" && grep -q "Your Choice?" <<<"$menu"; } ||
  fail "the installed game does not show the menu: $menu"

[ "$("$game" --version)" = "skelvandrium $version" ] ||
  fail "--version says '$("$game" --version)', not 'skelvandrium $version'"
[ "$("$game" -V)" = "$("$game" --version)" ] || fail "-V differs from --version"
[ "$("$game" -h)" = "$("$game" --help)" ] || fail "-h differs from --help"

out=$(desktop-file-validate "$share/applications/$id.desktop" 2>&1) ||
  fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate printed: $out"
grep -qx "StartupWMClass=$id" "$share/applications/$id.desktop" || fail "no StartupWMClass=$id"
grep -qx "Icon=$id" "$share/applications/$id.desktop" || fail "no Icon=$id"
# Both commands of the entry start the installed program by its absolute
# path under the prefix, found here at the same place under ROOT.
for exec in $(sed -n 's/^Exec=\("[^"]*"\|[^ ]*\).*/\1/p' "$share/applications/$id.desktop" |
  tr -d '"'); do
  [ "$exec" = "$prefix/$bindir/skelvandrium" ] ||
    fail "the entry's Exec names $exec, not $prefix/$bindir/skelvandrium"
  [ "$root${exec#"$prefix"}" -ef "$game" ] || fail "the entry's Exec $exec is not the installed program"
done

out=$(appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"
grep -q "<release version=\"$version\"" "$share/metainfo/$id.metainfo.xml" ||
  fail "the metainfo has no release $version"

page=$(find "$share/man/man6" -name 'skelvandrium.6*')
[ -n "$page" ] || fail "no manual page in $share/man/man6"
lintable=$elsewhere/skelvandrium.6
case "$page" in
  *.gz) gzip -dc "$page" >"$lintable" ;;
  *) cp "$page" "$lintable" ;;
esac
out=$(mandoc -T lint -W warning "$lintable" 2>&1) || fail "mandoc -T lint: $out"
man --warnings -l "$page" 2>"$elsewhere/man.err" >/dev/null || fail "man -l failed"
[ ! -s "$elsewhere/man.err" ] || fail "man --warnings: $(cat "$elsewhere/man.err")"

# Each option of --help is described in the manual page.
rendered=$(mandoc -T utf8 "$lintable" | col -b)
for option in $("$game" --help | grep -o '^  -[^ ].*' | cut -c3- | sed 's/  .*//' | tr ',' ' ' |
  grep -o -- '-[-a-zA-Z]*'); do
  grep -q -- "$option" <<<"$rendered" || fail "the manual page does not describe $option"
done

for size in 16 32 48 64 128 256; do
  icon=$share/icons/hicolor/${size}x${size}/apps/$id.png
  [ -f "$icon" ] || fail "no $size pixel icon"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x${size}" ] ||
    fail "$icon is $(identify -format '%wx%h' "$icon")"
done

# Without its data file the game names the place it looked in the install.
data=$share/skelvandrium/pirnel.DAT
mv "$data" "$data.away"
set +e
err=$("$game" --headless --keys "" 2>&1 >/dev/null)
code=$?
set -e
mv "$data.away" "$data"
[ "$code" = 1 ] || fail "without the data file the game exits with $code"
want="skelvandrium: $(realpath -m "$data"): cannot open: No such file or directory"
[ "$err" = "$want" ] || fail "without the data file the game says '$err', not '$want'"
echo "install checks passed: $root"
