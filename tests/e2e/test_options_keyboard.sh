# shellcheck shell=bash source-path=SCRIPTDIR
# The options screen with the keyboard alone, and a setting that survives a restart. From
# the main menu: DOWN to OPTIONS, ENTER, DOWN to EFFECTS VOLUME, LEFT turns it down to
# 90 %, which settings.ini says at once; BACKSPACE leaves. The game started again still
# has 90 % in its file and shows it on the options screen, where MUSIC VOLUME still shows
# its 100 %.
source "$(dirname "$0")/e2e_lib.sh" "$@"
source "$(dirname "$0")/run_screens.sh"

# With the focus on DISPLAY both volumes show in light letters: their values as masks
# NAME_music.png and NAME_effects.png.
volumes_shown() {
  local name="$1"
  keep_shot "$e2e_last_shot" "$name"
  options_value_mask "$e2e_last_shot" 0 "$e2e_dir/${name}_music.png"
  options_value_mask "$e2e_last_shot" 1 "$e2e_dir/${name}_effects.png"
}
quit_with_escape() {
  hold_key Escape
  wait_for_exit 10
  [ "$exit_code" = "0" ] || fail "ESC should end the game with exit code 0, got: $exit_code"
}

start_game
wait_for_sky
[ ! -e "$e2e_settings" ] || fail "the game wrote settings.ini before any setting changed"
open_options_with_keys
keep_shot "$e2e_last_shot" options_keyboard_open
tap_down_options 0 1
hold_key Left
wait_for_setting 5 effects_volume 90
[ "$(settings_value music_volume)" = "100" ] || fail "LEFT on EFFECTS VOLUME changed the music volume"
tap_down_options 1 2
volumes_shown before_restart
same_line "the volumes' values (100 % and 90 %)" "$e2e_dir/before_restart_music.png" \
  "$e2e_dir/before_restart_effects.png" && fail "EFFECTS VOLUME shows the same value as MUSIC VOLUME after LEFT"
tap_until BackSpace "BACKSPACE did not leave the options screen" main_menu_shows
quit_with_escape
echo "settings.ini after the change:"
grep -v '^#' "$e2e_settings" | sed -n '/[^[:space:]]/p' | head -n 12

start_game
wait_for_sky
open_options_with_keys
tap_down_options 0 2
volumes_shown after_restart
[ "$(settings_value effects_volume)" = "90" ] || fail "the restarted game's settings.ini no longer says effects_volume = 90"
same_line "EFFECTS VOLUME before and after the restart" "$e2e_dir/before_restart_effects.png" \
  "$e2e_dir/after_restart_effects.png" || fail "the restarted game does not show EFFECTS VOLUME at 90 %"
same_line "MUSIC VOLUME before and after the restart" "$e2e_dir/before_restart_music.png" \
  "$e2e_dir/after_restart_music.png" || fail "the restarted game does not show MUSIC VOLUME at 100 %"
grep "SETTINGS" "$e2e_log" && fail "the game found something wrong with the settings it wrote itself"
tap_until BackSpace "BACKSPACE did not leave the options screen" main_menu_shows
quit_with_escape
pass
