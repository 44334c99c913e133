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
xvfb_pid=""
finish() {
  # Only this run's Wine prefix and display are ended.
  if [ -d "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$run_dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do grep -q '^[0-9][0-9]*$' "$run_dir/display" 2>/dev/null && break; sleep 0.1; done
grep -q '^[0-9][0-9]*$' "$run_dir/display" || { echo "windows: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$run_dir/display")"
export DISPLAY

# Mono and Gecko would be asked for on the first start of a prefix; the game needs neither.
export WINEPREFIX="$run_dir/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
# The player's user name is Cyrillic and Chinese, so their profile folder, and %APPDATA% in
# it, lies outside every ANSI code page: a game that reads or writes it through narrow calls
# loses its files. Wine names the profile after USER, and needs Unix file names in UTF-8.
export VELKORA_WINDOWS_PLAYER="Пилот飞行员"
export USER="$VELKORA_WINDOWS_PLAYER" LOGNAME="$VELKORA_WINDOWS_PLAYER" LC_ALL=C.UTF-8
echo "== windows: making a Wine prefix"
wineboot -i >"$run_dir/wineboot.log" 2>&1 || { echo "windows: wineboot failed: $(tail -n 3 "$run_dir/wineboot.log")" >&2; exit 1; }
wineserver -w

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
