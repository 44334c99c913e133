#!/usr/bin/env bash
# The desktop entry, the AppStream metainfo and the man page as their own tools read them.
# Usage: test_metadata.sh DESKTOP METAINFO MANPAGE
set -euo pipefail
desktop="$1" metainfo="$2" manpage="$3"

desktop-file-validate "$desktop"
grep -qx 'Categories=Game;ActionGame;' "$desktop" || { echo "FAIL: desktop categories" >&2; exit 1; }
appstreamcli validate --no-net "$metainfo"
# groff's own warnings, as lintian reads them: none.
warnings=$(LC_ALL=C.UTF-8 MANROFFSEQ='' MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$manpage" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "FAIL: the man page has warnings:" >&2; echo "$warnings" >&2; exit 1; }
echo PASS
