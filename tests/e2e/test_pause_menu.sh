# shellcheck shell=bash source-path=SCRIPTDIR
# Leaving a run for the main menu, as a player does it: a run that has scored, P for the
# pause menu, a click on MAIN MENU: the main menu is back, the run was left the way quitting
# leaves it (its best kept in score.vlk, the run kept as the last run), and START GAME
# begins a fresh run: its score line says "SCORE: 0" as the first run's did, and play moves.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

score_file="$e2e_dir/game/resources/score.vlk"
replay_file="$e2e_dir/game/resources/last-run.vlkreplay"
file_score() { od -An -t d4 --endian=little "$score_file" | tr -d ' '; }
# The score line's dark letters as a black-and-white mask.
score_mask() {
  convert "$1" -crop 300x30+490+66 +repage -channel G -separate +channel -threshold 40% -negate "$2"
}

# The score line swells as play begins and settles within half a second.
settled_score_shot() {
  game_sleep 0.7
  screenshot "$1"
}

start_and_begin_play
score_mask "$(settled_score_shot first_run)" "$e2e_dir/first_score.png"
key_down a
button_down 1
wait_for_screen 60 "no missile was dodged while circling" scored
key_up a
button_up 1

key_down p
wait_for_screen 5 "P did not open the pause menu" pause_menu_shows
key_up p
keep_shot "$e2e_last_shot" pause_menu
[ ! -e "$score_file" ] || fail "a best score was kept before the run was left"

move_to 640 560
button_down 1
wait_for_screen 5 "MAIN MENU did not go back to the main menu" main_menu_shows
button_up 1
keep_shot "$e2e_last_shot" pause_main_menu
[ -f "$score_file" ] || fail "the best reached in the run left for the main menu was not kept"
[ "$(file_score)" -gt 0 ] || fail "the kept best is $(file_score), not the left run's score"
[ -s "$replay_file" ] || fail "the run left for the main menu was not kept as the last run"

move_to 640 450
button_down 1
wait_for_screen 10 "START GAME did not start a run (the menu stayed)" menu_gone
button_up 1
# The intro has been seen: ENTER starts play once the fly-in is over, and a press during the
# fly-in is lost, so ENTER is pressed until the score line shows.
deadline=$(game_deadline 20)
until score_line_shows "$(screenshot)"; do
  before "$deadline" || fail "ENTER did not start play in the fresh run"
  hold_key Return
done
fresh=$(settled_score_shot fresh_run)
keep_shot "$fresh" pause_fresh_run
score_mask "$fresh" "$e2e_dir/fresh_score.png"
same_line "the score lines at the start of both runs" "$e2e_dir/first_score.png" \
  "$e2e_dir/fresh_score.png" || fail "the fresh run does not start at SCORE: 0"
sky_again "$fresh" || fail "the fresh run started under the pause menu's veil"
game_sleep 1
[ "$(pixels_changed "$fresh" "$(screenshot)")" != "0" ] || fail "the fresh run stands still"

hold_key Escape
wait_for_exit 10
[ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
pass
