# shellcheck shell=bash source-path=SCRIPTDIR
# The game in a bigger window and on a whole screen, on a 1920 x 1080 X server of its own:
# resized to fill the screen, the menu fills it, START GAME is clicked where it now shows
# and the intro comes; P pauses play (two screenshots a second apart are the same) and
# resumes it; settings.ini keeps the window's new size. Then, under a window manager as on
# a desktop, F11 fills the screen and F11 gives the window back.
set -euo pipefail
own_server_pid=""
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"${TMPDIR:-/tmp}/velkora-big-display.$$" 2>/dev/null &
own_server_pid=$!
for _ in $(seq 100); do
  [ -s "${TMPDIR:-/tmp}/velkora-big-display.$$" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "${TMPDIR:-/tmp}/velkora-big-display.$$")"
rm -f "${TMPDIR:-/tmp}/velkora-big-display.$$"
window_manager_pid=""

source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"
stop_servers() {
  e2e_cleanup
  [ -z "$window_manager_pid" ] || kill "$window_manager_pid" 2>/dev/null || true
  kill "$own_server_pid" 2>/dev/null || true
}
trap stop_servers EXIT

# in_frame PREDICATE SHOT: the predicates of run_screens.sh read 1280 x 720 screenshots of
# the frame; here the frame fills 1920 x 1080 and is brought back to its own size.
in_frame() {
  local frame="${2%.png}-frame.png"
  convert "$2" -crop 1920x1080+0+0 +repage -sample 1280x720! "$frame"
  "$1" "$frame"
}
# The sky in the screen's far corner, which a 1280 x 720 window never reaches.
corner_is_sky() {
  local r b
  read -r r _ b <<<"$(region_colour "$1" "200x120+1700+940")"
  [ "$b" -gt 150 ] && [ "$r" -lt 120 ]
}
corner_is_black() {
  local r g b
  read -r r g b <<<"$(region_colour "$1" "200x120+1700+940")"
  [ $((r + g + b)) -lt 15 ]
}
window_size() { xdotool getwindowgeometry "$e2e_window" | awk '/Geometry/ { print $2 }'; }
wait_for_window_size() {
  local deadline
  deadline=$(game_deadline 10)
  until [ "$(window_size)" = "$1" ]; do
    before "$deadline" || fail "$2 (the window is $(window_size))"
    sleep 0.1
  done
}

start_game
wait_for_sky
xdotool windowsize --sync "$e2e_window" 1920 1080
xdotool windowmove --sync "$e2e_window" 0 0
wait_for_screen 10 "the menu did not fill the 1920 x 1080 window" corner_is_sky
keep_shot "$e2e_last_shot" menu_1920x1080

# START GAME's centre, (640, 450) in the frame, is now at (960, 675).
move_to 960 675
button_down 1
wait_for_screen 10 "START GAME did not start a run where it shows at 1920 x 1080" in_frame menu_gone
button_up 1
wait_for_screen 20 "the intro's control picture did not show" in_frame controls_show
keep_shot "$e2e_last_shot" intro_1920x1080
key_down Return
wait_for_screen 5 "ENTER did not start play" in_frame score_line_shows
key_up Return

key_down a
game_sleep 1
hold_key p
expect_standing_still paused_1920x1080 "paused play moved"
key_up a
hold_key p
expect_moving_again "play did not resume after the second P"
stop_game
# The size the window was given is kept for the next start; this one starts afresh.
[ "$(settings_value window_width)x$(settings_value window_height)" = 1920x1080 ] ||
  fail "settings.ini did not keep the window's 1920 x 1080 (it holds $(settings_value window_width) x $(settings_value window_height))"
rm -f "$e2e_settings"

# As on a desktop: a window manager that honours the fullscreen request. Started before
# the game, as a desktop's is.
openbox >"$e2e_dir/openbox.log" 2>&1 &
window_manager_pid=$!
# Openbox is ready once it has made its own (hidden) windows.
deadline=$(deadline_in 10)
until xdotool search --classname openbox >/dev/null 2>&1; do
  kill -0 "$window_manager_pid" 2>/dev/null || fail "openbox ended: $(tail -n 3 "$e2e_dir/openbox.log")"
  [ "$(now_ms)" -lt "$deadline" ] || fail "openbox did not start within $(scaled 10) s"
  sleep 0.1
done
start_game
wait_for_sky
wait_for_window_size 1280x720 "the game did not start as a 1280 x 720 window"
e2e_last_shot=$(screenshot)
corner_is_black "$e2e_last_shot" || fail "the screen's far corner should be empty around the window"
key_down F11
wait_for_window_size 1920x1080 "F11 did not fill the screen"
key_up F11
wait_for_screen 10 "the fullscreen menu did not fill the screen" corner_is_sky
keep_shot "$e2e_last_shot" fullscreen_menu
key_down F11
wait_for_window_size 1280x720 "F11 did not give the window back"
key_up F11
pass
