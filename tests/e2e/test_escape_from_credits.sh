# shellcheck shell=bash source-path=SCRIPTDIR
# ESC ends the game from the credits as from every screen.
source "$(dirname "$0")/e2e_lib.sh" "$@"

darkened() { [ "$(region_mean "$1" 1280x720+0+0 b)" -lt 150 ]; }

start_game
wait_for_sky
move_to 640 520
button_down 1
wait_for_screen 5 "CREDITS did not open the credits" darkened
button_up 1
key_down Escape
wait_for_exit 3
key_up Escape
[ "$exit_code" = "0" ] || fail "ESC should end the game from the credits with exit code 0, got: $exit_code"
pass
