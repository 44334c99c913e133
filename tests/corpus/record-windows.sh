#!/usr/bin/env bash
# Records the Windows build's part of the replay corpus: the zip's game played under Wine
# with real input (xdotool on a private Xvfb), each run kept as the portable game keeps
# its last run, copied to OUT_DIR/windows-<name>.vlkreplay. Run by hand when the corpus is
# recorded anew: see tests/corpus/README.md.
# Usage: tests/corpus/record-windows.sh DIST_DIR OUT_DIR [NAME...]
#   DIST_DIR  build-windows/dist, which scripts/build-windows makes
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
dist="$(cd "$1" && pwd)"
out="$(mkdir -p "$2" && cd "$2" && pwd)"
shift 2
zip=$(ls "$dist"/velkora-*-windows.zip)

run_dir=$(mktemp -d -t velkora-corpus-windows.XXXXXX)
xvfb_pid=""
finish() {
  if [ -d "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$run_dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

# A screen larger than the window: Wine shrinks a window that fills its screen.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do grep -q '^[0-9][0-9]*$' "$run_dir/display" 2>/dev/null && break; sleep 0.1; done
DISPLAY=":$(cat "$run_dir/display")"
export DISPLAY
export WINEPREFIX="$run_dir/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64
wineboot -i >"$run_dir/wineboot.log" 2>&1
wineserver -w

unzip -q "$zip" -d "$run_dir/unzipped"
unpacked=$(ls -d "$run_dir/unzipped"/velkora-*-windows)
# The Windows helpers come with the audio tests' loudness meter, from the Linux build.
export VELKORA_LOUDNESS="${VELKORA_LOUDNESS:-$here/../../build/tests/audio/velkora_loudness}"
export VELKORA_WINDOWS_ZIP="$zip" VELKORA_CORPUS_OUT="$out"
bash "$here/windows-runs.sh" "$unpacked/velkora.exe" "$unpacked/resources" "$@"
