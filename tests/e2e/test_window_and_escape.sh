# shellcheck shell=bash source-path=SCRIPTDIR
# The game opens its 1280 x 720 "VELKORA" window from any working directory, finds its
# files next to the executable, and ESC ends it cleanly.
source "$(dirname "$0")/e2e_lib.sh" "$@"

start_game
[ "$(xdotool getwindowname "$e2e_window")" = "VELKORA" ] || fail "the window is not titled VELKORA"
geometry=$(xdotool getwindowgeometry "$e2e_window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1280x720" ] || fail "window is $geometry, not 1280x720"
wait_for_sky
keep_shot "$e2e_last_shot" startup
if grep -q 'resources/.*Failed\|could not be opened' "$e2e_log"; then
  fail "the game did not find its files next to the executable"
fi

key_down Escape
wait_for_exit 3
key_up Escape
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
