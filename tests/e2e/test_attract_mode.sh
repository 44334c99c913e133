# shellcheck shell=bash source-path=SCRIPTDIR
# The menu left alone plays the best run, as a player finds it: a run played to a new best
# with the real keyboard and mouse, BACKSPACE to the main menu, then nothing touched for
# twenty seconds of the game's clock. "BEST RUN" shows in the top right corner and a fighter
# flies behind the buttons, which stay; a key brings the plain menu back, and START GAME
# then begins a run of the player's own.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

best_run_file="$e2e_dir/game/resources/best-run.vlkreplay"
# The caption's cream letters, right-aligned at x 1256 from y 20: light and redder than
# blue, which the sky and the white clouds behind them never are (about 140 pixels for
# "BEST RUN: 60" through the screen effect).
caption_box="360x44+900+14"
caption_pixels() {
  convert "$1" -crop "$caption_box" +repage -fx "r > 0.65 && g > 0.65 && r - b > 0.08 ? 1 : 0" \
    -format '%[fx:int(mean * w * h + 0.5)]\n' info:
}
caption_shows() { [ "$(caption_pixels "$1")" -gt 60 ]; }
no_caption() { [ "$(caption_pixels "$1")" -lt 10 ]; }
plain_menu_shows() { main_menu_shows "$1" && no_caption "$1"; }
# Where the view's centre is, between the logo and the buttons: the shown run's fighter
# flies there; the plain menu draws no fighter at all.
centre="96x96+592+312"
centre_change() {
  { compare -metric RMSE <(convert "$1" -crop "$centre" +repage png:-) \
    <(convert "$2" -crop "$centre" +repage png:-) null: 2>&1 || true; } |
    sed -E 's/.*\(([0-9.e-]+)\).*/\1/'
}
# The centre no longer looks as on the plain menu: the fighter, and the sky racing past it.
centre_unlike_plain_menu() { above "$(centre_change "$plain_menu" "$1")" 0.08; }
centre_moved_since() { above "$(centre_change "$2" "$1")" 0.05; }
# Idleness is counted on the game's own clock, whatever the build: unlike game_sleep, not
# stretched for the sanitizers.
idle_for() {
  read_frame_meter
  local deadline=$((e2e_game_ms + $1 * 1000))
  while before "$deadline"; do sleep 0.05; done
}

start_and_begin_play
score_a_dodge_then_lose
wait_for_screen 8 "the run's headline did not show" new_best_headline
keep_shot "$e2e_last_shot" attract_new_best
[ -f "$best_run_file" ] || fail "no $best_run_file after a run that set a new best"
cmp -s "$best_run_file" "$e2e_dir/game/resources/last-run.vlkreplay" ||
  fail "the best run is not the run that set the best"
game_sleep 1.6
key_down BackSpace
wait_for_screen 5 "BACKSPACE did not go to the main menu" main_menu_shows
key_up BackSpace
# The pointer away from the buttons, the caption and the centre, and then left alone.
move_to 1180 690

idle_for 12
plain_menu=$(screenshot plain_menu)
plain_menu_shows "$plain_menu" || fail "the menu left alone for 12 s is not the plain menu"
keep_shot "$plain_menu" attract_plain_menu
wait_for_screen 20 "the menu left alone did not show the best run's caption" caption_shows
keep_shot "$e2e_last_shot" attract_caption
main_menu_shows "$e2e_last_shot" || fail "the buttons are not on top of the shown run"
wait_for_screen 10 "no fighter flew behind the menu" centre_unlike_plain_menu
keep_shot "$e2e_last_shot" attract_fighter
shown=$e2e_last_shot
wait_for_screen 5 "the world behind the menu stood still" centre_moved_since "$shown"
keep_shot "$e2e_last_shot" attract_moving
caption_shows "$e2e_last_shot" || fail "the caption went away while the run was shown"

key_down Shift_L
wait_for_screen 3 "a key did not bring the plain menu back" plain_menu_shows
key_up Shift_L
keep_shot "$e2e_last_shot" attract_stopped
if grep -q "REPLAY: diverged" "$e2e_log"; then fail "the shown run went another way"; fi

move_to 640 450
button_down 1
wait_for_screen 10 "START GAME after attract mode did not start a run" menu_gone
button_up 1
wait_for_screen 20 "the run after attract mode did not reach its intro's end" controls_show
key_down Return
wait_for_screen 5 "ENTER did not start play after attract mode" score_line_shows
key_up Return
keep_shot "$e2e_last_shot" attract_then_play
no_caption "$e2e_last_shot" || fail "a caption shows over the player's own run"
pass
