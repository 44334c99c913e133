# shellcheck shell=bash source-path=SCRIPTDIR
# A key rebound on the controls page flies the fighter, and the old one no longer does.
# With the keyboard alone: OPTIONS, CONTROLS, DOWN to TURN LEFT, ENTER, then the LEFT arrow
# key: settings.ini says key.turn_left = LEFT at once. ENTER, the menus' own key, is refused
# for PAUSE with a note in place of the title, and PAUSE keeps P. In the run that follows,
# A held leaves the fighter flying straight, and LEFT held turns it.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

keyboard_cell=470
turn_left_row=2
pause_row=6

start_game
wait_for_sky
open_options_with_keys
tap_down_options 0 7
tap_until Return "ENTER on CONTROLS did not open the controls page" controls_page_shows
controls_cell_focused "$keyboard_cell" 0 "$e2e_last_shot" ||
  fail "the controls page opened without its focus on SPEED UP's key"
for row in 1 "$turn_left_row"; do
  tap_until Down "DOWN did not move the controls page's focus to row $row" \
    controls_cell_focused "$keyboard_cell" "$row"
done
tap_until Return "ENTER on TURN LEFT's key did not wait for a new one" \
  cell_waiting "$keyboard_cell" "$turn_left_row"
keep_shot "$e2e_last_shot" rebind_waiting
hold_key Left
wait_for_setting 5 key.turn_left LEFT
[ "$(settings_value key.turn_right)" = "D" ] || fail "binding LEFT to TURN LEFT changed TURN RIGHT"
game_sleep 0.5
keep_shot "$(screenshot)" rebind_done

for row in $(seq $((turn_left_row + 1)) "$pause_row"); do
  tap_until Down "DOWN did not move the controls page's focus to row $row" \
    controls_cell_focused "$keyboard_cell" "$row"
done
tap_until Return "ENTER on PAUSE's key did not wait for a new one" \
  cell_waiting "$keyboard_cell" "$pause_row"
tap_until Return "ENTER for PAUSE was not refused with a note" refusal_note_shows
keep_shot "$e2e_last_shot" rebind_refused
! cell_waiting "$keyboard_cell" "$pause_row" "$e2e_last_shot" || fail "PAUSE's cell still waits after the refusal"
game_sleep 0.3
[ "$(settings_value key.pause)" = P ] || fail "PAUSE took ENTER (settings.ini: key.pause = $(settings_value key.pause))"
tap_until BackSpace "BACKSPACE did not leave the controls page" options_shows
tap_until BackSpace "BACKSPACE did not leave the options screen" main_menu_shows

move_to 640 450
button_down 1
wait_for_screen 10 "START GAME did not start a run (the menu stayed)" menu_gone
button_up 1
wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
keep_shot "$e2e_last_shot" rebind_intro
key_down Return
wait_for_screen 5 "ENTER did not start play (no score line)" score_line_shows
key_up Return

# Flying straight, the fighter's picture stays the same between screenshots; turning, it
# rolls and swings round. The first missile comes a few seconds into play at the earliest.
key_down a
a_change=$(fighter_calm_within 8 a_held) || true
key_up a
key_down Left
game_sleep 0.4
turning_a=$(screenshot turning_a)
game_sleep 0.3
turning_b=$(screenshot turning_b)
key_up Left

keep_shot "$e2e_dir/a_held_0.png" rebind_a_held
keep_shot "$turning_b" rebind_left_held
left_change=$(fighter_change "$turning_a" "$turning_b")
echo "the fighter's picture changed by $a_change with A held, $left_change with LEFT held"
above 0.02 "$a_change" || fail "A, no longer bound, still turned the fighter (change $a_change)"
above "$left_change" 0.05 || fail "LEFT, bound to TURN LEFT, did not turn the fighter (change $left_change)"

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
