# shellcheck shell=bash source-path=SCRIPTDIR
# A window size kept from a larger screen, on a 1600 x 900 X server of its own: the game
# opens no larger than the screen and wholly on it, and a size that fits opens centred.
# Then the window, stretched past the screen's right edge, stays so when EFFECTS VOLUME is
# turned down in OPTIONS with the keyboard.
set -euo pipefail
own_server_pid=""
Xvfb -displayfd 3 -screen 0 1600x900x24 -nolisten tcp 3>"${TMPDIR:-/tmp}/velkora-small-display.$$" 2>/dev/null &
own_server_pid=$!
for _ in $(seq 100); do
  [ -s "${TMPDIR:-/tmp}/velkora-small-display.$$" ] && break
  sleep 0.1
done
export DISPLAY=":$(cat "${TMPDIR:-/tmp}/velkora-small-display.$$")"
rm -f "${TMPDIR:-/tmp}/velkora-small-display.$$"

source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"
stop_servers() {
  e2e_cleanup
  kill "$own_server_pid" 2>/dev/null || true
}
trap stop_servers EXIT

# "X,Y WxH" of the game's window, as the X server has it.
window_geometry() {
  xdotool getwindowgeometry "$e2e_window" |
    awk '/Position/ { split($2, p, ","); x = p[1]; y = p[2] } /Geometry/ { g = $2 } END { print x "," y " " g }'
}
wait_for_window() {
  local deadline
  deadline=$(game_deadline 10)
  until [ "$(window_geometry)" = "$1" ]; do
    before "$deadline" || fail "$2 (the window is at $(window_geometry))"
    sleep 0.1
  done
}
# One key, then a moment for the menu to take it (nothing here reads the picture, which
# the window's size scales).
press() {
  hold_key "$1"
  game_sleep 0.2
}

write_settings "window_width = 1920" "window_height = 1080"
start_game
wait_for_sky
wait_for_window "0,0 1600x900" "a 1920 x 1080 window kept from a larger screen did not open as the whole 1600 x 900 screen"
keep_shot "$(screenshot)" smaller_screen_whole
stop_game

write_settings "window_width = 1500" "window_height = 850"
start_game
wait_for_sky
wait_for_window "50,25 1500x850" "a 1500 x 850 window did not open centred on the 1600 x 900 screen"
keep_shot "$(screenshot)" smaller_screen_centred

xdotool windowsize --sync "$e2e_window" 1760 850
wait_for_setting 5 window_width 1760
# DOWN four times to OPTIONS, ENTER, DOWN to EFFECTS VOLUME, LEFT.
for key in Down Down Down Down Return Down Left; do press "$key"; done
wait_for_setting 5 effects_volume 90
game_sleep 0.5
[ "$(window_geometry)" = "50,25 1760x850" ] ||
  fail "turning EFFECTS VOLUME down changed the window stretched past the screen's edge (it is at $(window_geometry))"
[ "$(settings_value window_width)" = 1760 ] || fail "settings.ini no longer keeps the window's 1760 width"
pass
