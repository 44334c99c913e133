#!/usr/bin/env bash
# The replay corpus verified by the simulation of each platform: every file must verify,
# and every verifier must reach the same score, frames and end-state digest as the others
# and as tests/corpus/expected.txt records. A run that replays the same on Linux, on
# Windows and in the browser proves they run one simulation.
# Usage: tests/corpus/verify.sh [--write] VERIFIER...
#   VERIFIER  linux:PATH (velkora-verify), windows:PATH (velkora-verify.exe, run by wine) or
#             web:PATH (velkora-verify.js, run by node)
#   --write   records what the first verifier reaches as the expected results (after the
#             corpus was recorded anew)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
expected="$here/expected.txt"
write=0
if [ "${1:-}" = "--write" ]; then
  write=1
  shift
fi
[ $# -gt 0 ] || { sed -n '6,11p' "$0" | sed 's/^# \{0,1\}//' >&2; exit 64; }

work="$(mktemp -d -t velkora-corpus.XXXXXX)"
trap 'rm -rf "$work"' EXIT
mapfile -t files < <(cd "$here" && ls ./*.vlkreplay | sed 's|^\./||')
[ "${#files[@]}" -gt 0 ] || { echo "corpus: no replay files in $here" >&2; exit 1; }

# One line per file: "name verdict score frames digest", from the verifier's JSON lines.
summarise() {
  tr -d '\r' | sed -n 's|^{"file":"\([^"]*\)","verdict":"\([a-z]*\)","reason":"[^"]*","score":\([0-9-]*\),"frames":\([0-9]*\),.*"digest":"\([0-9a-f]*\)".*|\1 \2 \3 \4 \5|p' |
    sed 's|^[^ ]*/||'
}

run_verifier() {
  local kind="${1%%:*}" path
  path="$(realpath "${1#*:}")"
  [ -f "$path" ] || { echo "corpus: no verifier at ${1#*:}" >&2; return 1; }
  case "$kind" in
    linux) (cd "$here" && "$path" --json "${files[@]}") ;;
    web) (cd "$here" && node "$path" --json "${files[@]}") ;;
    windows)
      mkdir -p "$work/wine"
      (cd "$here" && WINEPREFIX="$work/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" \
        timeout 300 wine "$path" --json "${files[@]}" 2>/dev/null)
      ;;
    *) echo "corpus: unknown verifier '$1'" >&2; exit 64 ;;
  esac
}

status=0
for verifier in "$@"; do
  kind="${verifier%%:*}"
  # A diverged or refused file makes the verifier exit non-zero; the summary says which.
  run_verifier "$verifier" | summarise >"$work/$kind.txt" || true
  reported=$(wc -l <"$work/$kind.txt")
  if [ "$reported" -ne "${#files[@]}" ]; then
    echo "corpus: the $kind verifier reported on $reported of the ${#files[@]} runs" >&2
    status=1
    continue
  fi
  if [ "$write" = 1 ]; then
    cp "$work/$kind.txt" "$expected"
    echo "corpus: wrote $(wc -l <"$expected") expected results from the $kind verifier"
    write=0
  fi
  if ! diff -u "$expected" "$work/$kind.txt" >"$work/$kind.diff"; then
    echo "corpus: the $kind verifier does not reach what is expected:" >&2
    cat "$work/$kind.diff" >&2
    status=1
    continue
  fi
  echo "corpus: $kind: all ${#files[@]} runs verified, the same scores, frames and digests"
done
if grep -qv ' verified ' "$expected"; then
  echo "corpus: the expected results hold a run that did not verify" >&2
  status=1
fi
exit "$status"
