#!/usr/bin/env bash
# Installs a configured build into a scratch prefix and checks the result as a
# desktop would: the desktop entry and the metainfo validate, the icons and the
# manual page are there, and the installed game, started from /, finds all of
# its content and shows its title in a real window. Then builds the Debian
# package and lists its files.
set -euo pipefail

usage="usage: install-test.sh BUILD_FOLDER"
build=$(realpath "${1:?$usage}")
root=$(cd "$(dirname "$0")/.." && pwd)
app_id=io.github.quelvane.Quelvane

prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null
echo "installed into $prefix:"
(cd "$prefix" && find . -type f | sort | sed 's/^\./  /')

desktop-file-validate "$prefix/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml"
for size in 16 32 48 64 128 256; do
    icon="$prefix/share/icons/hicolor/${size}x${size}/apps/$app_id.png"
    file "$icon" | grep -q "PNG image data, $size x $size" || { echo "bad icon $icon" >&2; exit 1; }
done
man -l "$prefix/share/man/man6/quelvane.6.gz" >/dev/null
"$prefix/bin/quelvane" --help | grep -q "^Usage: quelvane"

# Started from /, with nothing of the source tree in reach.
bash "$root/tools/smoke-test.sh" "$prefix/bin/quelvane" /

deb=$(bash "$root/tools/build-deb.sh")
echo "package $deb:"
dpkg-deb --info "$deb" | grep -E "^ (Package|Version|Depends|Section|Installed-Size):"
dpkg-deb --contents "$deb"
# Every tag fails, down to the pedantic ones.
lintian -I --pedantic --fail-on error,warning,info,pedantic "$deb"
