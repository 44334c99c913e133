# shellcheck shell=bash source-path=SCRIPTDIR
# The sound server goes away under a running game (a desktop's server restarts after an
# update or a crash): the game keeps running, silently, and ESC still ends it with status
# 0 within five seconds. Once in the menu, once in the middle of a run with the gun held;
# then the game starts again with the server still gone and quits as promptly.
source "$(dirname "$0")/audio_lib.sh" "$@"

# What ended the game after ESC: the sound device closing, or the game giving up on it.
how_it_ended() {
  if grep -q "did not close within" "$e2e_log"; then echo "gave up on the sound device"; else echo "the sound device closed"; fi
}

# The picture keeps changing (clouds drift in the menu, the sky scrolls in play): the game
# still presents frames. $1 is a screenshot taken earlier, under a name of its own.
frames_go_on() {
  local before="$1" deadline shot
  deadline=$(game_deadline 10)
  while :; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended when the sound server went away"
    shot=$(screenshot)
    if [ "$(compare -metric AE -fuzz 5% "$before" "$shot" null: 2>&1 || true)" -gt 2000 ]; then
      keep_shot "$shot" "$2"
      return 0
    fi
    before "$deadline" || fail "the game froze when the sound server went away"
    sleep 0.2
  done
}

echo "--- the server dies in the menu"
start_sound_server
start_game
wait_for_pulseaudio_backend
wait_for_sky
kill_sound_server
frames_go_on "$(screenshot menu_server_killed)" menu_without_server
quit_promptly "in the menu after the sound server died"
echo "menu: quit ${quit_seconds} s after ESC ($(how_it_ended))"

echo "--- the server dies in the middle of a run"
start_sound_server
start_game
wait_for_pulseaudio_backend
wait_for_sky
begin_play
key_down a
button_down 1
kill_sound_server
frames_go_on "$(screenshot play_server_killed)" play_without_server_moving
# Play goes on: turning and firing for a few seconds more, the score line still up.
game_sleep 2
shot=$(screenshot)
keep_shot "$shot" play_without_server
score_line_shows "$shot" || game_over_shows "$shot" || fail "play did not go on once the sound server died"
button_up 1
key_up a
quit_promptly "during a run after the sound server died"
echo "run: quit ${quit_seconds} s after ESC ($(how_it_ended))"

echo "--- the game starts with no sound server at all"
start_game
wait_for_sky
grep -q -E 'Backend: +miniaudio [|] PulseAudio' "$e2e_log" && fail "the game found a sound server that was killed"
quit_promptly "with no sound server"
echo "no server: quit ${quit_seconds} s after ESC ($(how_it_ended))"
pass
