# Shared helpers for the end-to-end tests: a private copy of the game, starting it,
# finding its window, real pointer and key input, and screenshots.
# Usage from a test: source e2e_lib.sh "$@"  (arguments: executable, resources folder)
set -euo pipefail

e2e_exe="$1"
e2e_resources="$2"
e2e_dir="$(mktemp -d /tmp/velkora-e2e.XXXXXX)"
e2e_pid=""
e2e_log="$e2e_dir/game.log"

e2e_cleanup() {
  [ -n "$e2e_pid" ] && kill "$e2e_pid" 2>/dev/null || true
  rm -rf "$e2e_dir"
}
trap e2e_cleanup EXIT

fail() { echo "FAIL: $*" >&2; echo "--- game log ---" >&2; tail -n 30 "$e2e_log" >&2 || true; exit 1; }

[ -n "${DISPLAY:-}" ] || { echo "needs an X display (the test script starts Xvfb)"; exit 1; }
mkdir -p "$e2e_dir/game"
cp "$e2e_exe" "$e2e_dir/game/velkora"
cp -r "$e2e_resources" "$e2e_dir/game/resources"
rm -f "$e2e_dir/game/resources/score.vlk"

# Starts the game from another working directory (the game must find resources/ itself)
# and waits for its window.
start_game() {
  (cd / && exec "$e2e_dir/game/velkora" >"$e2e_log" 2>&1) &
  e2e_pid=$!
  e2e_window=""
  for _ in $(seq 100); do
    e2e_window=$(xdotool search --name '^VELKORA$' 2>/dev/null | head -n 1 || true)
    [ -n "$e2e_window" ] && break
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game exited before opening its window"
    sleep 0.1
  done
  [ -n "$e2e_window" ] || fail "no window titled VELKORA appeared"
  pause 1  # let the first frames be drawn
}

# Waits up to $1 seconds for the game to end and sets exit_code to its exit status, or to
# "still running". Runs in this shell, not a subshell: only this shell can reap the game.
# A sanitizer build runs slower; its tests stretch the limit by VELKORA_E2E_TIME_FACTOR.
wait_for_exit() {
  local seconds=$(( $1 * ${VELKORA_E2E_TIME_FACTOR:-1} ))
  local deadline=$(( $(date +%s%N) + seconds * 1000000000 ))
  exit_code="still running"
  while kill -0 "$e2e_pid" 2>/dev/null; do
    [ "$(date +%s%N)" -lt "$deadline" ] || return 0
    sleep 0.05
  done
  exit_code=0
  wait "$e2e_pid" || exit_code=$?
  e2e_pid=""
}

# Gives the game time to react (a few frames), longer in a slower sanitizer build.
pause() { sleep "$(awk -v s="$1" -v f="${VELKORA_E2E_TIME_FACTOR:-1}" 'BEGIN { print s * f }')"; }

move_to() { xdotool mousemove "$1" "$2"; pause 0.2; }
# Presses are held for 50 ms: raylib reads input once per frame.
click_left() { xdotool mousedown 1 sleep 0.05 mouseup 1; pause 0.2; }
press_key() { xdotool keydown "$1" sleep 0.05 keyup "$1"; pause 0.2; }

screenshot() { import -window root "$e2e_dir/$1.png"; echo "$e2e_dir/$1.png"; }

# Mean of one colour channel (r, g or b, 0-255) over a region WxH+X+Y of a screenshot.
region_mean() {
  convert "$1" -crop "$2" +repage -format "%[fx:int(255*mean.$3)]" info:
}

# Keeps a screenshot for people to look at when VELKORA_SHOTS names a folder.
keep_shot() { [ -n "${VELKORA_SHOTS:-}" ] && mkdir -p "$VELKORA_SHOTS" && cp "$1" "$VELKORA_SHOTS/$2.png" || true; }
