#!/usr/bin/env bash
# The velkora-board package, built from this build tree: what it holds, what it depends on,
# lintian finding no error, maintainer scripts that parse, and the packaged program serving
# a health check from the unpacked package.
# Usage: test_deb.sh BUILD VERSION DATE FAKE_VERIFY
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
build="$1" version="$2" date="$3" fake_verify="$4"
work="$(mktemp -d -t velkora-board-deb-test.XXXXXX)"
board_pid=""
finish() {
  [ -n "$board_pid" ] && kill "$board_pid" 2>/dev/null && wait "$board_pid" 2>/dev/null
  rm -rf "$work"
}
trap finish EXIT
failures=0
check() {
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAIL: $what"; failures=$((failures + 1)); fi
}

deb="$(bash "$root/packaging/board/build-deb" "$build" "$work" "$version" "$date" "$fake_verify")"
contents="$(dpkg-deb -c "$deb")"
for path in ./usr/bin/velkora-board ./usr/lib/velkora-board/velkora-verify \
  ./lib/systemd/system/velkora-board.service ./etc/default/velkora-board \
  ./usr/share/man/man8/velkora-board.8.gz ./usr/share/doc/velkora-board/copyright; do
  check "the package holds $path" grep -q " $path\$" <<<"$contents"
done
depends="$(dpkg-deb -f "$deb" Depends)"
for library in adduser libsqlite3-0 libpq5 libcpp-httplib0.11 libssl3; do
  check "it depends on $library" grep -q "$library" <<<"$depends"
done
check "/etc/default/velkora-board is a conffile" grep -qx /etc/default/velkora-board <(dpkg-deb -I "$deb" conffiles)

mkdir "$work/control"
dpkg-deb -e "$deb" "$work/control"
for script in postinst prerm postrm; do
  check "$script parses" sh -n "$work/control/$script"
done
check "postinst makes the system user with its home in /var/lib" \
  grep -q 'adduser --system --group --home /var/lib/velkora-board' "$work/control/postinst"

lintian_out="$(lintian --no-tag-display-limit "$deb" 2>&1 || true)"
check "lintian finds no error" bash -c '! grep -q "^E:" <<<"$1"' _ "$lintian_out"
grep '^[EW]:' <<<"$lintian_out" || true

# The unit runs the packaged program as its own user with the data in /var/lib.
mkdir "$work/root"
dpkg-deb -x "$deb" "$work/root"
unit="$work/root/lib/systemd/system/velkora-board.service"
check "the unit runs as velkora-board" grep -qx 'User=velkora-board' "$unit"
check "the unit keeps its data in /var/lib/velkora-board" grep -q -- '--data /var/lib/velkora-board' "$unit"

"$work/root/usr/bin/velkora-board" --port 0 --data "$work/data" \
  --verifier "$work/root/usr/lib/velkora-board/velkora-verify" >"$work/out" 2>"$work/err" &
board_pid=$!
for _ in $(seq 100); do grep -q 'listening on' "$work/out" && break; sleep 0.1; done
port="$(sed -n 's|.*http://127.0.0.1:\([0-9]*\)/.*|\1|p' "$work/out")"
check "the packaged board starts" test -n "$port"
if [ -n "$port" ]; then
  reply="$(exec 3<>"/dev/tcp/127.0.0.1/$port" && printf 'GET /api/v1/health HTTP/1.0\r\n\r\n' >&3 && cat <&3)"
  check "the packaged board answers its health check" grep -q '"status":"ok"' <<<"$reply"
fi
[ "$failures" -eq 0 ] && echo "$failures failed" && exit 0
echo "$failures failed"
exit 1
