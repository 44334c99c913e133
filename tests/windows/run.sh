#!/usr/bin/env bash
# The Windows tests: the built zip and installer played under Wine as a player uses them,
# on a private 1920 x 1080 Xvfb (Wine shrinks a window that fills its screen) with a
# private Wine prefix made here. Usage: run.sh DIST_DIR LINUX_BUILD_DIR [WINDOWS_BUILD_DIR]
# (LINUX_BUILD_DIR gives the loudness meter and the Linux game for the replay check.)
# A third argument names the Windows game's build folder, which the packing check packs
# as played; by default build-windows/game beside DIST_DIR.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist="$1"
linux_build="$2"
windows_build="${3:-$dist/../game}"
zip=$(ls "$dist"/velkora-*-windows.zip)
setup=$(ls "$dist"/velkora-*-setup.exe)

run_dir=$(mktemp -d -t velkora-windows-test.XXXXXX)
# shellcheck source=wine_session.sh
source "$here/wine_session.sh"

# The player's user name is Cyrillic and Chinese, so their profile folder, and %APPDATA% in
# it, lies outside every ANSI code page: a game that reads or writes it through narrow calls
# loses its files. Wine names the profile after USER, and needs Unix file names in UTF-8.
export VELKORA_WINDOWS_PLAYER="Пилот飞行员"
export USER="$VELKORA_WINDOWS_PLAYER" LOGNAME="$VELKORA_WINDOWS_PLAYER" LC_ALL=C.UTF-8
echo "== windows: making a Wine prefix"
make_wine_prefix

# e2e_lib.sh copies an executable and a resources folder before the Windows helpers take
# over with the zip; give it the zip's own.
unzip -q "$zip" -d "$run_dir/unzipped"
unpacked=$(ls -d "$run_dir/unzipped"/velkora-*-windows)
export VELKORA_WINDOWS_ZIP="$zip" VELKORA_WINDOWS_SETUP="$setup" VELKORA_WINDOWS_BUILD="$windows_build"
export VELKORA_LOUDNESS="$linux_build/tests/audio/velkora_loudness"
export VELKORA_LINUX_GAME="$linux_build/velkora" VELKORA_LINUX_RESOURCES="$linux_build/resources"

failed=0
for test in "$here"/${VELKORA_WINDOWS_ONLY:-test_*}.sh; do
  name=$(basename "$test" .sh)
  echo "== windows: $name"
  if timeout 300 bash "$test" "$unpacked/velkora.exe" "$unpacked/resources"; then :; else
    echo "== windows: $name FAILED" >&2
    failed=1
  fi
done
[ "$failed" = 0 ] && echo "== windows: all passed"
exit "$failed"
