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
# shellcheck source=../windows/wine_session.sh
source "$here/../windows/wine_session.sh"
make_wine_prefix

unzip -q "$zip" -d "$run_dir/unzipped"
unpacked=$(ls -d "$run_dir/unzipped"/velkora-*-windows)
# The Windows helpers come with the audio tests' loudness meter, from the Linux build.
export VELKORA_LOUDNESS="${VELKORA_LOUDNESS:-$here/../../build/tests/audio/velkora_loudness}"
export VELKORA_WINDOWS_ZIP="$zip" VELKORA_CORPUS_OUT="$out"
bash "$here/windows-runs.sh" "$unpacked/velkora.exe" "$unpacked/resources" "$@"
