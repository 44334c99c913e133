# The game opens its 1280 x 720 "VELKORA" window from any working directory, finds its
# files next to the executable, and ESC ends it cleanly.
source "$(dirname "$0")/e2e_lib.sh" "$@"

start_game
geometry=$(xdotool getwindowgeometry "$e2e_window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = "1280x720" ] || fail "window is $geometry, not 1280x720"
if grep -q 'resources/.*Failed\|could not be opened' "$e2e_log"; then
  fail "the game did not find its files next to the executable"
fi
keep_shot "$(screenshot menu)" startup

move_to 640 300  # keyboard focus follows the pointer under a bare X server
press_key Escape
wait_for_exit 3
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
echo "PASS"
