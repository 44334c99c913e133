# shellcheck shell=bash source-path=SCRIPTDIR
# A run recorded by the Linux game, its replay file dragged onto the Windows game's menu:
# the replay plays to its end and shows the run's own final score, with nothing said, on
# screen or in the log, of going another way.
source "$(dirname "$0")/wine_lib.sh" "$@"

[ -x "${VELKORA_LINUX_GAME:-}" ] || fail "VELKORA_LINUX_GAME does not name the Linux game"
linux_copy="$e2e_dir/linux"
mkdir -p "$linux_copy"
cp "$VELKORA_LINUX_GAME" "$linux_copy/velkora"
cp -r "$VELKORA_LINUX_RESOURCES" "$linux_copy/resources"
rm -f "$linux_copy/resources/"{score.vlk,settings.ini,last-run.vlkreplay}
replay_file="$linux_copy/resources/last-run.vlkreplay"

# The final-score line's orange letters as a black-and-white mask.
final_mask() {
  convert "$1" -crop "$final_band" +repage -fx "r > 0.75 && g > 0.35 && g <= 0.65 && b <= 0.5" "$2"
}
final_score_shot() {
  wait_for_screen 8 "the game-over headline did not show" any_headline
  game_sleep 2.5
  screenshot "$1"
}
# The coral "REPLAY: diverged" caption in the top-left corner.
diverged_caption_shows() { [ "$(count_in_box "$1" "300x50+0+0" 85 100 35 60 30 55)" -gt 100 ]; }

start_sound_server
start_linux_game "$linux_copy/velkora"
wait_for_sky
begin_play
score_a_dodge_then_lose
linux_over=$(final_score_shot linux_over)
keep_shot "$linux_over" win_replay_linux_over
final_mask "$linux_over" "$e2e_dir/linux.png"
quit_promptly "in the Linux game"
[ -f "$replay_file" ] || fail "the Linux game kept no last run"
echo "the Linux run's replay: $(stat -c %s "$replay_file") bytes"

start_windows_game
wait_for_sky
drop_file "$replay_file"
wait_for_screen 20 "the dropped Linux replay did not start" replay_caption_shows
keep_shot "$e2e_last_shot" win_replay_watching
key_down f
wait_for_screen 120 "the Linux replay did not end at its game-over screen" back_from_replay
key_up f
windows_over=$(final_score_shot windows_over)
keep_shot "$windows_over" win_replay_windows_over
final_mask "$windows_over" "$e2e_dir/windows.png"

# One simulation on both: the Linux run replays on Windows to its own end, nothing said of
# going another way.
if grep -q "REPLAY: diverged" "$e2e_log"; then
  fail "the Linux replay diverged on Windows: $(grep -a -o 'REPLAY: diverged.*' "$e2e_log" | head -n 1)"
fi
diverged_caption_shows "$windows_over" && fail "the screen says the Linux replay diverged"
same_line "final-score lines" "$e2e_dir/linux.png" "$e2e_dir/windows.png" ||
  fail "the replay shows another final score than the Linux run"
quit_promptly "after the replay"
pass
