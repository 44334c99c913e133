# shellcheck shell=bash source-path=SCRIPTDIR
# A run started with the gamepad replays exactly. The gamepad's A presses START GAME in the
# middle of the menu's own update, a moment of the frame other than a mouse click's, and
# the real machine's frame times jitter: the replay must still go as the run went. The
# controller exists only in software (SDL's virtual controller, preloaded by
# gamepad_shim.c); Start begins play, the run is lost flying slow and straight, Y watches
# it again, and the game-over screen comes back with nothing in the log saying the replay
# went another way.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

use_pad

start_and_begin_play_with_the_pad

# The left trigger pulled: slow and straight, the missiles catch up.
pad "axis lt 32767"
wait_for_screen 120 "missiles did not end the run" game_over_shows
pad "axis lt 0"
keep_shot "$e2e_last_shot" pad_replay_game_over

pad "down y"
wait_for_screen 10 "Y did not start the replay" replay_caption_shows
pad "up y"
keep_shot "$e2e_last_shot" pad_replay_playing
key_down f
wait_for_screen 120 "the replay did not end at the run's game-over screen" back_from_replay
key_up f
keep_shot "$e2e_last_shot" pad_replay_over
if grep -q "REPLAY: diverged" "$e2e_log"; then
  fail "the gamepad-started run's replay went another way: $(grep 'REPLAY: diverged' "$e2e_log")"
fi
pass
