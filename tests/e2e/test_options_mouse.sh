# shellcheck shell=bash source-path=SCRIPTDIR
# The options screen with the mouse alone: a click on OPTIONS opens it, a click on the left
# half of EFFECTS VOLUME's value turns it down to 90 % (settings.ini says so at once, and
# the screen shows it), CONTROLS opens the controls page and its BACK comes back, BACK
# closes the screen, and QUIT GAME ends the game.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

# Each click is held until its effect shows: a slow frame cannot swallow it.
click_until() {
  local x="$1" y="$2" description="$3"
  shift 3
  move_to "$x" "$y"
  button_down 1
  wait_for_screen 5 "$description" "$@"
  button_up 1
}
# The pointer over nothing: no entry in focus, every value in light letters.
rest_pointer() { move_to 1200 700; }

start_game
wait_for_sky
click_until 640 660 "a click on OPTIONS did not open the options screen" options_shows
keep_shot "$e2e_last_shot" options_mouse_open

move_to 720 "$(options_row_y 1)"
button_down 1
wait_for_setting 5 effects_volume 90
button_up 1
[ "$(settings_value music_volume)" = "100" ] || fail "the click on EFFECTS VOLUME changed the music volume"
rest_pointer
game_sleep 0.5
shown=$(screenshot options_mouse_changed)
keep_shot "$shown" options_mouse_changed
options_value_mask "$shown" 0 "$e2e_dir/music.png"
options_value_mask "$shown" 1 "$e2e_dir/effects.png"
same_line "the volumes' values (100 % and 90 %)" "$e2e_dir/music.png" "$e2e_dir/effects.png" &&
  fail "EFFECTS VOLUME shows the same value as MUSIC VOLUME after the click"

# CONTROLS, and its BACK below RESET CONTROLS.
click_until 640 546 "a click on CONTROLS did not open the controls page" controls_page_shows
keep_shot "$e2e_last_shot" options_mouse_controls
click_until 640 673 "a click on the controls page's BACK did not go back" options_shows
click_until 640 606 "a click on BACK did not close the options screen" main_menu_shows
[ "$(settings_value effects_volume)" = "90" ] || fail "leaving the options screen changed effects_volume"

move_to 640 590
button_down 1
wait_for_exit 3
button_up 1
[ "$exit_code" = "0" ] || fail "QUIT GAME should end the game with exit code 0, got: $exit_code"
pass
