#!/usr/bin/env bash
# The board's stage of the test suite: its pages in headless Chromium against a real
# velkora-board that serves the browser build. Needs a desktop build (BUILD, with the board
# and tests/board's fake verifier) and the browser build (DIST, from scripts/build-web).
# Screenshots go to $VELKORA_SHOTS, else build-web/board-shots.
# Usage: tests/board/test-page.sh BUILD DIST
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$1"
dist="$2"
shots="${VELKORA_SHOTS:-$(dirname "$dist")/board-shots}"

echo "== board: installing the browser driver"
(cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 timeout 300 npm ci --no-audit --no-fund --loglevel=error)
echo "== board: testing its pages in Chromium"
rm -rf "$shots"
timeout --kill-after=30 300 node "$here/page-test.js" "$build/board/velkora-board" \
  "$build/tests/board/fake-velkora-verify" "$dist" "$shots"
