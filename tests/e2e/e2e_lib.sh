# shellcheck shell=bash
# Shared helpers for the end-to-end tests: a private copy of the game, starting it and
# finding its window, real pointer and key input held long enough to be seen, polling
# screenshots for what a test waits for, and a cleanup that never leaves a game behind.
# Usage from a test: source e2e_lib.sh "$@"  (arguments: executable, resources folder)
#
# Nothing here sleeps a fixed time and hopes: a test waits for what it checks, up to a
# deadline on the game's own clock. A loaded machine, software OpenGL and the sanitizer
# build all stretch frames: the test shim (gamepad_shim.c, named by VELKORA_GAMEPAD_SHIM) is
# preloaded into every game as a frame meter, so "8 seconds" means eight seconds of the
# game's play from its first frame, a game that stops drawing ends the wait at once, and a
# press is held for frames the game really drew. Without
# the shim (a test run outside CMake) the wall clock stands in for the game's, stretched by
# how long the game took to show its first picture. VELKORA_E2E_TIME_FACTOR (the sanitizer
# build sets it) stretches every deadline and press further.
set -euo pipefail

e2e_exe="$1"
e2e_resources="$2"
e2e_time_factor="${VELKORA_E2E_TIME_FACTOR:-1}"
e2e_dir="$(mktemp -d -t velkora-e2e.XXXXXX)"
e2e_game="$e2e_dir/game/velkora"
e2e_log="$e2e_dir/game.log"
e2e_pid=""
e2e_window=""
e2e_shot_count=0
# Extra environment for the game alone (NAME=VALUE words).
e2e_game_env=()
# The test shim preloaded into every game, and the script it carries out (see preload_shim).
e2e_shim="${VELKORA_GAMEPAD_SHIM:-}"
[ -f "$e2e_shim" ] || e2e_shim=""
e2e_pad_script=""
# The frame meter's file (see gamepad_shim.c) and what was last read from it.
e2e_frame_log="$e2e_dir/frames"
e2e_frames=0
e2e_game_ms=0
e2e_frame_wall_ms=0
e2e_started_ms=0   # when the game was started (ms)
e2e_load_factor=1  # without a frame meter: how much slower than usual the game came up
declare -A e2e_held_since=()  # "key Return" or "mouse 1" -> when it was pressed (e2e_moment)
declare -A e2e_released_at=() # the same -> when it was last released (e2e_moment)

# raylib reads input once per frame: a press must span at least three frames the game
# drew to be seen as held, and never less than this (20 frames per second at the least).
e2e_press_frames=3
e2e_press_seconds=0.15
# A game that draws no frame for this long (scaled) has stalled: its deadlines are over.
e2e_stall_seconds=20
# Without a frame meter: how long the game takes from its start to its first picture on
# a machine with nothing else to do, to tell how much a loaded one slows it down.
e2e_usual_startup_seconds=1.5

# Seconds times the time factor.
scaled() { awk -v s="$1" -v f="$e2e_time_factor" 'BEGIN { print s * f }'; }
scaled_ms() { awk -v s="$1" -v f="$e2e_time_factor" 'BEGIN { print int(s * f * 1000) }'; }
now_ms() { echo $(($(date +%s%N) / 1000000)); }
# A deadline on the wall clock, for what no frame of the game measures (its window
# appearing, a signal honoured): compare it with now_ms.
deadline_in() { echo $(($(now_ms) + $(scaled_ms "$1") * e2e_load_factor)); }

# --- the game's own clock -------------------------------------------------------------

# Reads the frame meter into e2e_frames, e2e_game_ms and e2e_frame_wall_ms (the frames
# drawn so far, the game's clock and when its last frame was drawn, all 0 before the first
# frame). Without a meter, the wall clock since the start slowed by the load factor stands
# in for the game's clock.
read_frame_meter() {
  local frames game wall
  if [ -z "$e2e_shim" ]; then
    e2e_frame_wall_ms=$(now_ms)
    e2e_game_ms=$(((e2e_frame_wall_ms - e2e_started_ms) / e2e_load_factor))
    return 0
  fi
  # A torn or missing line keeps the last reading.
  [ -f "$e2e_frame_log" ] || return 0
  read -r frames game wall 2>/dev/null <"$e2e_frame_log" || return 0
  [[ "$frames $game $wall" =~ ^[0-9]+\ [0-9]+\ [0-9]+$ ]] || return 0
  e2e_frames=$frames e2e_game_ms=$game e2e_frame_wall_ms=$wall
}

# True while the game still draws frames (or, before its first, while it loads): nothing
# for e2e_stall_seconds (scaled) means it has stalled. Reads the meter first.
game_draws() {
  read_frame_meter
  local last=$((e2e_frame_wall_ms > e2e_started_ms ? e2e_frame_wall_ms : e2e_started_ms))
  [ $(($(now_ms) - last)) -lt "$(scaled_ms "$e2e_stall_seconds")" ]
}

# game_deadline SECONDS: a deadline SECONDS (scaled) ahead on the game's clock, for before.
game_deadline() {
  read_frame_meter
  echo $((e2e_game_ms + $(scaled_ms "$1")))
}
# before DEADLINE: true while the game's clock is short of a game_deadline and the game
# still draws frames.
before() { game_draws && [ "$e2e_game_ms" -lt "$1" ]; }

# game_sleep SECONDS: lets SECONDS (scaled) of the game's clock pass, or less if it stalls.
game_sleep() {
  local deadline
  deadline=$(game_deadline "$1")
  while before "$deadline"; do sleep 0.05; done
}

# What the game's clock did since the game started, for failure messages and the log:
# frames drawn, seconds of play, seconds of the wall clock.
clock_report() {
  read_frame_meter
  local wall_ms=$(($(now_ms) - e2e_started_ms))
  if [ -n "$e2e_shim" ]; then
    awk -v f="$e2e_frames" -v g="$e2e_game_ms" -v w="$wall_ms" 'BEGIN {
      printf "the game drew %d frames (%.1f per second) and its clock ran %.1f s in %.1f s", f, f * 1000 / (w > 0 ? w : 1), g / 1000, w / 1000 }'
  else
    awk -v w="$wall_ms" -v l="$e2e_load_factor" 'BEGIN {
      printf "%.1f s since the start; no frame meter, deadlines stretched %d times", w / 1000, l }'
  fi
}

# --- failing, with what the game said ---------------------------------------------------

# Lines that open a report of AddressSanitizer, LeakSanitizer or UndefinedBehaviorSanitizer.
e2e_sanitizer_pattern='ERROR: (Address|Leak)Sanitizer|runtime error:|^SUMMARY: [A-Za-z]*Sanitizer'

# The game's output for a failure message: a sanitizer report whole, from its first line
# to the end, or else the 40 lines before line $1 (where the log ended when the test failed).
game_log_excerpt() {
  [ -f "$e2e_log" ] || return 0
  local first
  first=$(grep -n -E -m 1 "$e2e_sanitizer_pattern" "$e2e_log" | cut -d: -f1 || true)
  if [ -n "$first" ]; then
    echo "--- sanitizer report from the game (line $first on) ---"
    tail -n "+$first" "$e2e_log"
  else
    echo "--- the game's log when the test failed (last lines) ---"
    head -n "$1" "$e2e_log" | tail -n 40
  fi
}

# Where the game's main thread is, when gdb is installed: shows what a hung game waits on.
game_backtrace() {
  [ -n "$e2e_pid" ] && command -v gdb >/dev/null || return 0
  echo "--- the game's main thread ---"
  timeout 60 gdb -p "$e2e_pid" -batch -ex "thread 1" -ex "bt 30" 2>/dev/null |
    grep '^#' | awk '!seen[$0]++' || true
}

fail() {
  echo "FAIL: $*" >&2
  [ -z "$e2e_pid" ] || echo "($(clock_report))" >&2
  release_all
  local lines
  lines=$(wc -l <"$e2e_log" 2>/dev/null || echo 0)
  stop_game
  game_log_excerpt "$lines" >&2
  exit 1
}

# Ends the game if it still runs: a polite SIGTERM first (raylib turns it into a quit
# request), then SIGKILL for a game that hangs. Runs in the test's own shell, the only
# one that can reap the game.
stop_game() {
  [ -n "$e2e_pid" ] || return 0
  local pid="$e2e_pid" deadline
  e2e_pid=""
  kill "$pid" 2>/dev/null || true
  deadline=$(deadline_in 5)
  while kill -0 "$pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  if kill -0 "$pid" 2>/dev/null; then
    echo "the game ignored SIGTERM; killing it" >&2
    e2e_pid="$pid" game_backtrace >&2
    kill -9 "$pid" 2>/dev/null || true
  fi
  wait "$pid" 2>/dev/null || true
}

e2e_cleanup() {
  release_all
  stop_game
  rm -rf "$e2e_dir"
}

# Ends a test that passed: the game is stopped and its log must hold no sanitizer report
# (a report while the game was being stopped counts too).
pass() {
  [ -z "$e2e_pid" ] || echo "at the end, $(clock_report)"
  stop_game
  if grep -q -E "$e2e_sanitizer_pattern" "$e2e_log" 2>/dev/null; then
    fail "the game reported a memory error or undefined behaviour"
  fi
  echo "PASS"
}

# --- starting the game and finding its window -----------------------------------------

# Starts the copy from another working directory (the game must find resources/ itself),
# finds its window by the game's process, puts the pointer in the window's corner and
# gives the window the keyboard focus (there is no window manager to do it). Arguments
# are passed to the game.
start_game() {
  local env=("${e2e_game_env[@]}")
  if [ -n "$e2e_shim" ]; then
    # The sanitizer build's runtime must come first among preloaded libraries.
    local preload="$e2e_shim" asan_runtime
    asan_runtime=$(ldd "$e2e_game" | awk '/libasan/ { print $3 }')
    [ -z "$asan_runtime" ] || preload="$asan_runtime:$preload"
    env+=("LD_PRELOAD=$preload" "VELKORA_FRAME_LOG=$e2e_frame_log" "VELKORA_PAD_SCRIPT=$e2e_pad_script")
  fi
  rm -f "$e2e_frame_log"
  e2e_frames=0 e2e_game_ms=0 e2e_frame_wall_ms=0
  # Frames counted for presses belong to the game that drew them.
  e2e_released_at=()
  local held
  for held in "${!e2e_held_since[@]}"; do e2e_held_since["$held"]="0 0"; done
  e2e_started_ms=$(now_ms)
  (cd / && exec env "${env[@]}" "$e2e_game" "$@" >"$e2e_log" 2>&1) &
  e2e_pid=$!
  local deadline
  deadline=$(deadline_in 20)
  e2e_window=""
  while [ -z "$e2e_window" ]; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game exited before opening its window"
    [ "$(now_ms)" -lt "$deadline" ] || fail "the game opened no window within $(scaled 20) s"
    e2e_window=$(timeout 0.5 xdotool search --sync --pid "$e2e_pid" 2>/dev/null | head -n 1 || true)
  done
  xdotool mousemove 5 5
  # Now, as a player's window has it long before the first click: SDL drops a click that
  # arrives within moments of its window gaining the focus.
  xdotool windowfocus --sync "$e2e_window" || fail "could not give the game's window the focus"
}

# Has the test shim (gamepad_shim.c) in the games started from now on carry out the lines
# a test appends to the file SCRIPT.
preload_shim() {
  [ -n "$e2e_shim" ] || fail "no preload shim at '${VELKORA_GAMEPAD_SHIM:-}'"
  e2e_pad_script="$1"
}

# A controller that exists only in software, for the games started from now on: pad LINE
# hands the shim one line ("plug", "down a", "axis lx -32768", "wait 6"), carried out one
# line per frame in order; pad_press BUTTON presses it for long enough to be seen.
use_pad() {
  e2e_pad_lines="$e2e_dir/pad.txt"
  : >"$e2e_pad_lines"
  preload_shim "$e2e_pad_lines"
}
pad() { printf '%s\n' "$*" >>"$e2e_pad_lines"; }
pad_press() { pad "down $1"; pad "wait 6"; pad "up $1"; pad "wait 6"; }

# Waits up to $1 seconds (scaled) of the game's clock for the game to end and sets
# exit_code to its exit status, or to "still running". A game that stops drawing frames
# as it closes gets e2e_stall_seconds more.
wait_for_exit() {
  local deadline
  deadline=$(game_deadline "$1")
  exit_code="still running"
  while kill -0 "$e2e_pid" 2>/dev/null; do
    before "$deadline" || return 0
    sleep 0.05
  done
  exit_code=0
  wait "$e2e_pid" || exit_code=$?
  e2e_pid=""
}

# --- input ----------------------------------------------------------------------------
# A frame can take longer than any fixed hold on a loaded machine, and raylib compares
# one frame's state with the last: a press released within one frame is never seen, and
# neither is a release pressed again within one frame. So a test that checks what a
# press does keeps it held until it sees the effect (key_down, wait for the screen,
# key_up); a release waits until the game has drawn three frames since its press (and at
# least e2e_press_seconds, scaled), and a press as long since the same key or button was
# released.

move_to() { xdotool mousemove "$1" "$2"; }

# The moment an input changed, as "WALL_MS FRAMES" (the frames the game had drawn then).
e2e_moment() {
  read_frame_meter
  echo "$(now_ms) $e2e_frames"
}
# Waits until three frames have been drawn since the moment given, and the least hold has
# passed. Without a frame meter, the least hold stretched by the load factor; a game that
# stalls is not waited for.
e2e_three_frames_after() {
  local since_ms since_frames least_ms
  read -r since_ms since_frames <<<"$1"
  least_ms=$(scaled_ms "$e2e_press_seconds")
  [ -n "$e2e_shim" ] || least_ms=$((least_ms * e2e_load_factor))
  while [ $(($(now_ms) - since_ms)) -lt "$least_ms" ]; do sleep 0.02; done
  [ -n "$e2e_shim" ] && [ -n "$e2e_pid" ] || return 0
  while kill -0 "$e2e_pid" 2>/dev/null && game_draws &&
    [ "$e2e_frames" -lt $((since_frames + e2e_press_frames)) ]; do sleep 0.02; done
}
e2e_press() {
  e2e_three_frames_after "${e2e_released_at["$1 $2"]:-0 0}"
  xdotool "$1down" "$2"
  e2e_held_since["$1 $2"]=$(e2e_moment)
}
e2e_release() {
  e2e_three_frames_after "${e2e_held_since["$1 $2"]:-0 0}"
  xdotool "$1up" "$2"
  unset 'e2e_held_since["$1 $2"]'
  e2e_released_at["$1 $2"]=$(e2e_moment)
}
# Lets go of everything still held, so a failed test leaves no key down on the display.
release_all() {
  local held
  for held in "${!e2e_held_since[@]}"; do
    xdotool "${held% *}up" "${held#* }" 2>/dev/null || true
  done
  e2e_held_since=()
}

key_down() { e2e_press key "$1"; }
key_up() { e2e_release key "$1"; }
button_down() { e2e_press mouse "$1"; }
button_up() { e2e_release mouse "$1"; }

# hold_key KEY [SECONDS] and hold_button BUTTON [SECONDS]: press, hold (SECONDS of the
# game's clock, scaled), release. For a press whose effect the test then waits for, prefer
# key_down ... key_up around the wait.
hold_key() {
  key_down "$1"
  if [ -n "${2:-}" ]; then game_sleep "$2"; fi
  key_up "$1"
}
hold_button() {
  button_down "$1"
  if [ -n "${2:-}" ]; then game_sleep "$2"; fi
  button_up "$1"
}
click_at() {
  move_to "$1" "$2"
  hold_button 1
}

# --- looking at the screen ------------------------------------------------------------

# Takes a screenshot of the whole screen and prints its path; NAME is optional. Stored
# uncompressed: on a loaded machine compressing costs more than a second of the game's play.
# Taken as $(screenshot), the count moves on only in the subshell: shots without a name
# share one path, each overwriting the last, so a shot to compare later needs a name.
screenshot() {
  e2e_shot_count=$((e2e_shot_count + 1))
  local path="$e2e_dir/${1:-shot$e2e_shot_count}.png"
  import -window root -quality 1 "$path"
  echo "$path"
}

# Mean colour "R G B" (0-255) over a region WxH+X+Y of a screenshot.
region_colour() {
  convert "$1" -crop "$2" +repage \
    -format '%[fx:int(255*mean.r)] %[fx:int(255*mean.g)] %[fx:int(255*mean.b)]\n' info:
}

# Mean of one channel (r, g or b) over a region of a screenshot.
region_mean() {
  local r g b
  read -r r g b <<<"$(region_colour "$1" "$2")"
  case "$3" in r) echo "$r" ;; g) echo "$g" ;; b) echo "$b" ;; esac
}

# True when the region's mean colour is within TOLERANCE of R G B on every channel.
region_near() {
  local shot="$1" region="$2" want_r="$3" want_g="$4" want_b="$5" tolerance="$6" r g b
  read -r r g b <<<"$(region_colour "$shot" "$region")"
  [ $((r > want_r ? r - want_r : want_r - r)) -le "$tolerance" ] &&
    [ $((g > want_g ? g - want_g : want_g - g)) -le "$tolerance" ] &&
    [ $((b > want_b ? b - want_b : want_b - b)) -le "$tolerance" ]
}

# Screenshots during a wait: quick ones at first, for what follows a press within moments,
# then fewer, so a long wait leaves the software-rendered game its CPU. Every screen a test
# waits for stays up for a second or more.
e2e_quick_poll_ms=2000
e2e_quick_poll_pause=0.05
e2e_slow_poll_pause=0.3

# wait_for_screen SECONDS DESCRIPTION PREDICATE [ARGS...]: takes screenshots until
# PREDICATE SHOT ARGS... succeeds or SECONDS (scaled) of the game's clock have passed, then
# fails the test with DESCRIPTION. The last screenshot's path is left in e2e_last_shot.
wait_for_screen() {
  local seconds="$1" description="$2" deadline started pause
  shift 2
  deadline=$(game_deadline "$seconds")
  started=$(now_ms)
  while :; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended while waiting: $description"
    e2e_last_shot=$(screenshot)
    "$@" "$e2e_last_shot" && return 0
    before "$deadline" || break
    pause=$e2e_quick_poll_pause
    [ $(($(now_ms) - started)) -lt "$e2e_quick_poll_ms" ] || pause=$e2e_slow_poll_pause
    sleep "$pause"
  done
  keep_shot "$e2e_last_shot" "timed_out_$(basename "$0" .sh)"
  game_draws || echo "the game drew no frame for $(scaled "$e2e_stall_seconds") s" >&2
  game_backtrace >&2
  fail "waited $(scaled "$seconds") s of the game's clock: $description (last screenshot's" \
    "mean colour: $(region_colour "$e2e_last_shot" 1280x720+0+0))"
}

# wait_for_log SECONDS DESCRIPTION PATTERN: waits up to SECONDS (scaled) of the game's
# clock for a line of the game's log to match the extended regular expression PATTERN.
wait_for_log() {
  local deadline
  deadline=$(game_deadline "$1")
  until grep -q -E "$3" "$e2e_log" 2>/dev/null; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended while waiting: $2"
    before "$deadline" || fail "waited $(scaled "$1") s of the game's clock: $2"
    sleep 0.05
  done
}

# wait_for_colour SECONDS DESCRIPTION REGION R G B TOLERANCE
wait_for_colour() {
  local seconds="$1" description="$2"
  shift 2
  wait_for_screen "$seconds" "$description" e2e_region_near_shot "$@"
}
e2e_region_near_shot() { region_near "$6" "$1" "$2" "$3" "$4" "$5"; }

# The sky through the retro shader: more than a quarter of a coarse grid over the whole
# frame shows it (clouds drift anywhere). The window is black until the first frame.
sky_shows() {
  local sky
  sky=$(convert "$1" -sample 32x18! -fx '(r > 40/255 && r < 90/255 && g > 130/255 && g < 180/255 && b > 200/255) ? 1 : 0' \
    -format '%[fx:int(mean * 576 + 0.5)]\n' info:)
  [ "$sky" -gt 144 ]
}
# Waits for the menu's sky after the start. Without a frame meter, how long it took
# against the usual start-up sets the load factor that stretches later deadlines.
wait_for_sky() {
  wait_for_screen "${1:-20}" "the sky did not show" sky_shows
  [ -z "$e2e_shim" ] || return 0
  e2e_load_factor=$(awk -v w="$(($(now_ms) - e2e_started_ms))" -v u="$e2e_usual_startup_seconds" \
    'BEGIN { f = int(w / (u * 1000) + 0.999); print f < 1 ? 1 : f }')
  echo "the menu showed after $(($(now_ms) - e2e_started_ms)) ms: deadlines stretched $e2e_load_factor times"
}

# Keeps a screenshot for people to look at when VELKORA_SHOTS names a folder.
keep_shot() { [ -n "${VELKORA_SHOTS:-}" ] && mkdir -p "$VELKORA_SHOTS" && cp "$1" "$VELKORA_SHOTS/$2.png" || true; }

# pixels_changed A B: how many pixels differ between two screenshots.
pixels_changed() { compare -metric AE "$1" "$2" null: 2>&1 || true; }

# expect_standing_still NAME DESCRIPTION: two screenshots a second apart are the same (a
# paused game draws the same frame); the second is left in e2e_still_shot, the first kept
# as NAME for people to look at.
expect_standing_still() {
  local first differing
  first=$(screenshot "$1_first")
  game_sleep 1
  e2e_still_shot=$(screenshot "$1_second")
  keep_shot "$first" "$1"
  differing=$(pixels_changed "$first" "$e2e_still_shot")
  [ "$differing" = "0" ] || fail "$2 ($differing pixels changed in a second)"
}

# expect_moving_again DESCRIPTION: a second after the last still screenshot, the picture
# has changed.
expect_moving_again() {
  local later
  game_sleep 1
  later=$(screenshot)
  [ "$(pixels_changed "$e2e_still_shot" "$later")" != "0" ] || fail "$1"
}

# --- the copy's settings ----------------------------------------------------------------

# Where the copy keeps its settings (a build tree's game keeps them in its resources/).
e2e_settings="$e2e_dir/game/resources/settings.ini"
# write_settings LINE...: the settings file the next start reads, one `key = value` a line.
write_settings() { printf '%s\n' "$@" >"$e2e_settings"; }
# settings_value KEY: the value the settings file holds for KEY, empty when it has none.
settings_value() {
  [ -f "$e2e_settings" ] || return 0
  local key="${1//./\\.}"
  sed -n -E "s/^[[:space:]]*$key[[:space:]]*=[[:space:]]*(.*[^[:space:]])[[:space:]]*$/\1/p" "$e2e_settings" |
    tail -n 1
}
# wait_for_setting SECONDS KEY VALUE: waits up to SECONDS (scaled) of the game's clock for
# the settings file to hold KEY = VALUE (the game saves it as a setting changes).
wait_for_setting() {
  local deadline
  deadline=$(game_deadline "$1")
  until [ "$(settings_value "$2")" = "$3" ]; do
    if ! before "$deadline"; then
      keep_shot "$(screenshot)" "timed_out_$(basename "$0" .sh)_setting"
      fail "waited $(scaled "$1") s of the game's clock for $2 = $3 in settings.ini" \
        "(it holds: '$(settings_value "$2")')"
    fi
    sleep 0.05
  done
}

# --- a private copy of the game ------------------------------------------------------

# The game changes to its executable's folder at start-up and writes resources/score.vlk
# there, so each test plays a copy: the build's own high score is never touched.
trap e2e_cleanup EXIT
# A test stopped by its timeout still stops its game.
trap "exit 143" TERM INT
[ -n "${DISPLAY:-}" ] || { echo "needs an X display (the test script starts Xvfb)" >&2; exit 1; }
mkdir -p "$e2e_dir/game"
cp "$e2e_exe" "$e2e_game"
cp -r "$e2e_resources" "$e2e_dir/game/resources"
# The build's own best score, settings and runs, if someone played it, would change what a
# test sees.
rm -f "$e2e_dir/game/resources/"{score.vlk,settings.ini,last-run.vlkreplay,best-run.vlkreplay}
if ldd "$e2e_game" 2>&1 | grep -q 'not found'; then
  echo "FAIL: the copied game cannot find its libraries:" >&2
  ldd "$e2e_game" 2>&1 | grep "not found" >&2
  exit 1
fi
