#!/usr/bin/env bash
# The Debian package as apt and Debian's checker see it: cpack builds it from the build
# folder; it holds the game in Debian's layout for games, raylib only in the game's private
# folder (found by the executable's runpath), no best-score file, and depends only on
# Debian packages; lintian reports no error.
# Usage: test_deb.sh BUILD_DIR VERSION
set -euo pipefail
build="$1" version="$2"
work="$(mktemp -d -t velkora-deb.XXXXXX)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack could not build the package"; }
deb="$work/out/velkora_${version}_$(dpkg --print-architecture).deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"
echo "built $(basename "$deb"), $(du -k "$deb" | cut -f1) KiB"

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$work/contents"
for want in /usr/games/velkora /usr/share/games/velkora/resources/Font.ttf \
  /usr/share/games/velkora/resources/logo.png /usr/share/games/velkora/resources/Font-LICENSE.txt \
  /usr/share/applications/org.velkora.Velkora.desktop \
  /usr/share/metainfo/org.velkora.Velkora.metainfo.xml /usr/share/man/man6/velkora.6.gz \
  /usr/share/doc/velkora/copyright /usr/share/doc/velkora/changelog.gz \
  /usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/velkora.png; do
  grep -qx "$want" "$work/contents" || fail "the package lacks $want"
done
! grep -q 'score\.vlk' "$work/contents" || fail "the package holds a best-score file"
raylibs=$(grep 'libraylib' "$work/contents" || true)
[ "$raylibs" = "/usr/lib/velkora/libraylib.so.600" ] ||
  fail "raylib must be only /usr/lib/velkora/libraylib.so.600, found: $raylibs"

dpkg-deb -x "$deb" "$work/root"
runpath=$(readelf -d "$work/root/usr/games/velkora" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]/\1/p')
[ "$runpath" = '$ORIGIN/../lib/velkora' ] || fail "the game's runpath is '$runpath'"
ldd_out=$(env -u LD_LIBRARY_PATH ldd "$work/root/usr/games/velkora")
! grep -q 'not found' <<<"$ldd_out" || fail "the unpacked game misses libraries: $ldd_out"
grep -q "libraylib.so.600 => $work/root/usr/games/../lib/velkora/libraylib.so.600" <<<"$ldd_out" ||
  fail "the game does not take raylib from its private folder: $ldd_out"

depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"
[ "$(dpkg-deb -f "$deb" Section)" = "games" ] || fail "the package is not in section games"
grep -q 'libsdl2' <<<"$depends" || fail "dpkg-shlibdeps found no SDL2 dependency"
! grep -qi 'raylib' <<<"$depends" || fail "the package depends on a raylib package"
# Every dependency is a package of this Debian release, installed here to build the game.
for package in $(tr ',|' '\n\n' <<<"$depends" | sed 's/(.*//; s/ //g' | sort -u); do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'ok installed' ||
    fail "the dependency $package is not a Debian package installed here"
done

lintian --fail-on error --allow-root --display-info "$deb" | tee "$work/lintian.log" ||
  fail "lintian reports errors"
echo PASS
