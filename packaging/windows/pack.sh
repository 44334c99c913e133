#!/usr/bin/env bash
# Packs a Windows build of VELKORA for players: velkora-<version>-windows.zip (the game in one
# folder, played where it is unpacked) and velkora-<version>-setup.exe (installs to Program
# Files with a Start-menu entry and an uninstaller), into OUT_DIR.
# Usage: pack.sh GAME_BUILD_DIR OUT_DIR (GAME_BUILD_DIR: the cross build, build-windows/game)
# The resources are painted afresh by the build's own asset tool, never copied from the
# build tree: a build tree that was played holds the player's files (best score, replays,
# settings, the log, and whatever the game keeps next), which no other player should get.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="$(cd "$1" && pwd)"
out="$2"

cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
version=$(cache_value CMAKE_PROJECT_VERSION)
assetgen=$(cache_value VELKORA_HOST_ASSETGEN)
[ -n "$version" ] && [ -x "$assetgen" ] || { echo "pack: $build is not a Windows build of the game" >&2; exit 1; }
name="velkora-$version-windows"

stage=$(mktemp -d -t velkora-pack.XXXXXX)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name" "$out"

echo "== windows: packing $name.zip and velkora-$version-setup.exe"
x86_64-w64-mingw32-strip -o "$stage/$name/velkora.exe" "$build/velkora.exe"
env -u DISPLAY -u WAYLAND_DISPLAY "$assetgen" --out "$stage/$name/resources" \
  --font "$(cache_value VELKORA_DOTGOTHIC16_TTF)" \
  --font-license "$(cache_value VELKORA_DOTGOTHIC16_LICENSE)" >"$stage/assetgen.log" 2>&1 ||
  { cat "$stage/assetgen.log" >&2; exit 1; }
cp "$root/LICENSE" "$stage/$name/LICENSE.txt"
rm -f "$out/$name.zip"
(cd "$stage" && zip -qr -X "$out/$name.zip" "$name")

# The installer's layout: the executable at the top of the game's folder, its resources in
# data/ (see cmake/InstallLayout.cmake), so the installed game keeps its files in AppData.
installed="$stage/installed"
mkdir -p "$installed/data"
cp "$stage/$name/velkora.exe" "$stage/$name/LICENSE.txt" "$installed/"
cp -r "$stage/$name/resources" "$installed/data/resources"

# What the uninstaller removes: exactly the files it installed, then each of their folders
# if that is left empty, deepest first. The player may have chosen a folder that holds files
# of their own, even a data folder; those stay.
uninstall_list() {
  local path
  if find "$installed" | grep -q '[$"]'; then
    echo "pack: a file name with \$ or \" cannot go in the installer" >&2
    return 1
  fi
  while IFS= read -r path; do
    echo "  Delete \"\$INSTDIR\\${path//\//\\}\""
  done < <(cd "$installed" && find . -type f -printf '%P\n' | LC_ALL=C sort)
  while IFS= read -r path; do
    echo "  RMDir \"\$INSTDIR\\${path//\//\\}\""
  done < <(cd "$installed" && find . -mindepth 1 -type d -printf '%P\n' | LC_ALL=C sort -r)
}
uninstall_list >"$stage/uninstall-list.nsh"

makensis -V2 -DVERSION="$version" -DSOURCE="$installed" -DICON="$build/packaging/velkora.ico" \
  -DUNINSTALL_LIST="$stage/uninstall-list.nsh" -DOUTFILE="$out/velkora-$version-setup.exe" \
  "$here/installer.nsi"
