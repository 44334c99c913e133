# shellcheck shell=bash source-path=SCRIPTDIR
# The unpacked zip as a player uses it: the game starts where it was unpacked, shows the
# menu, plays a run with held keys and the mouse gun to a game over, keeps the best score
# beside itself (resources/score.vlk) and nothing in AppData, is heard, remembers a window
# resized twice, and ESC ends it with status 0.
source "$(dirname "$0")/wine_lib.sh" "$@"

score_file="$e2e_dir/game/resources/score.vlk"
# The prefix is shared: an installed game's files, which an uninstall keeps, may be there.
appdata_listing() { { find "$win_appdata" -printf '%p %s %T@\n' 2>/dev/null || true; } | sort; }
appdata_before=$(appdata_listing)

start_sound_server
start_recording zip_run
start_and_begin_play win_zip_intro
keep_shot "$e2e_last_shot" win_zip_play
score_a_dodge_then_lose
keep_shot "$e2e_last_shot" win_zip_game_over
wait_for_screen 8 "the game-over headline did not show" any_headline
stop_recording zip_run
keep_recording zip_run

[ -f "$score_file" ] || fail "no best score beside the executable after a game over with points"
[ "$(stat -c %s "$score_file")" -eq 4 ] || fail "$score_file is not 4 bytes long"
best=$(score_in "$score_file")
echo "kept best score beside the executable: $best"
[ "$best" -gt 0 ] && [ $((best % 10)) -eq 0 ] || fail "the kept best score $best is not a score the game gives"
[ -f "$e2e_dir/game/resources/last-run.vlkreplay" ] || fail "the last run was not kept beside the executable"
[ "$(appdata_listing)" = "$appdata_before" ] || fail "the unpacked game wrote into AppData: $(appdata_listing)"
expect_sound zip_run

# Any window size, remembered: each resize saves settings.ini, the second over the first
# (Windows' rename will not replace a file; the save routine must), leaving no temporary file.
for size in "960 540" "1120 630"; do
  xdotool windowsize "$e2e_window" $size
  wait_for_setting 10 window_width "${size% *}"
done
leftovers=$(find "$e2e_dir/game/resources" -maxdepth 1 -name '.*' -printf '%f ')
[ -z "$leftovers" ] || fail "saves left temporary files beside the kept ones: $leftovers"

quit_promptly "at the game over"
pass
