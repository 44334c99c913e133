# shellcheck shell=bash source-path=SCRIPTDIR
# The intro and the game-over screen with the mouse alone, as a player does it: the control
# card's start row lights under the pointer and a click on it begins play; at the game
# over, the hints light under the pointer, and a click on "Press ENTER to Restart" begins
# the next run.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

# The prompt light is a faint gold: a strip inside the prompt turns redder than one just
# outside it (over the card's dark panel, or over the veiled sky beside a hint). Compared
# with its neighbour, so the white flash of a new best is never taken for it.
lit() {
  local inside outside
  read -r inside _ _ <<<"$(region_colour "$1" "$2")"
  read -r outside _ _ <<<"$(region_colour "$1" "$3")"
  [ $((inside - outside)) -gt 40 ]
}
start_row_lit() { lit "$1" "20x16+372+520" "20x12+372+452"; }
menu_hint_lit() { lit "$1" "8x14+561+153" "8x14+540+153"; }
restart_hint_lit() { lit "$1" "8x14+540+93" "8x14+515+93"; }
next_run_begins() { menu_gone "$1" && sky_again "$1" && ! game_over_shows "$1"; }

start_and_reach_controls
game_sleep 1.2
start_row_lit "$e2e_last_shot" && fail "the start row was lit with the pointer away from it"
move_to 700 515
wait_for_screen 5 "the card's start row did not light under the pointer" start_row_lit
keep_shot "$e2e_last_shot" mouse_start_row_lit
button_down 1
wait_for_screen 5 "a click on the start row did not begin play (no score line)" score_line_shows
button_up 1

key_down s
wait_for_screen 120 "missiles did not end the run" game_over_shows
key_up s
move_to 640 160
wait_for_screen 5 "BACKSPACE: MAIN MENU did not light under the pointer" menu_hint_lit
keep_shot "$e2e_last_shot" mouse_menu_hint_lit
move_to 640 100
wait_for_screen 5 "the restart prompt did not light under the pointer" restart_hint_lit
menu_hint_lit "$e2e_last_shot" && fail "the menu hint stayed lit with the pointer on the restart prompt"
button_down 1
wait_for_screen 10 "a click on the restart prompt did not begin the next run" next_run_begins
button_up 1
keep_shot "$e2e_last_shot" mouse_next_run

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
