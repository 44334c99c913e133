# shellcheck shell=bash source-path=SCRIPTDIR
# The options screen with the gamepad alone, on the software controller (gamepad_shim.c):
# the d-pad walks the main menu's focus down to OPTIONS and A opens it, the d-pad moves to
# EFFECTS VOLUME and its left turns it down to 90 % (settings.ini says so at once), A on
# CONTROLS opens the controls page and B comes back, B closes the screen, and A on QUIT GAME
# ends the game.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

use_pad
# Presses a button, held until its effect shows. The shim carries out one line a frame, so
# lines handed over at once would play out long after the test looked: each press waits
# for its own effect.
pad_until() {
  local button="$1" description="$2"
  shift 2
  pad "down $button"
  wait_for_screen 5 "$description" "$@"
  pad "up $button"
  pad "wait 6"
}

start_game
wait_for_sky
pad plug
# The first push puts the focus on START GAME, the next ones take it down to OPTIONS.
for button in start credits quit options; do
  pad_until down "the d-pad did not move the main menu's focus to $button" main_menu_focus_on "$button"
done
pad_until a "A on OPTIONS did not open the options screen" options_shows
keep_shot "$e2e_last_shot" options_pad_open
options_row_focused 0 "$e2e_last_shot" || fail "the options screen opened without its focus on MUSIC VOLUME"

pad_until down "the d-pad did not move the focus to EFFECTS VOLUME" options_row_focused 1
pad "down left"
wait_for_setting 5 effects_volume 90
pad "up left"
pad "wait 6"
[ "$(settings_value music_volume)" = "100" ] || fail "the d-pad's left on EFFECTS VOLUME changed the music volume"

# Down past the display, the screen effect, the shake, the flashes and the rumble to
# CONTROLS.
for row in 2 3 4 5 6 7; do
  pad_until down "the d-pad did not move the focus to row $row" options_row_focused "$row"
done
pad_until a "A on CONTROLS did not open the controls page" controls_page_shows
keep_shot "$e2e_last_shot" options_pad_controls
pad_until b "B did not leave the controls page" options_shows
pad_until b "B did not close the options screen" main_menu_shows
[ "$(settings_value effects_volume)" = "90" ] || fail "leaving the options screen changed effects_volume"

pad_until up "the d-pad did not move the focus up to QUIT GAME" main_menu_focus_on quit
pad "down a"
wait_for_exit 5
[ "$exit_code" = "0" ] || fail "A on QUIT GAME should end the game with exit code 0, got: $exit_code"
pass
