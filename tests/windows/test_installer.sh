# shellcheck shell=bash source-path=SCRIPTDIR
# The installer as a player uses it: a silent install puts the game in Program Files with
# a Start-menu entry and an uninstaller; the installed game plays a run to a game over and
# keeps its best score, last run and best run in %APPDATA%\velkora of a player named in
# Cyrillic and Chinese (run.sh), writing nothing under Program Files; ESC ends it with
# status 0; the silent uninstall removes the game, its entry and its shortcut, and leaves
# the player's files.
source "$(dirname "$0")/wine_lib.sh" "$@"

[ -f "$win_setup" ] || fail "VELKORA_WINDOWS_SETUP does not name the built installer"
installed="$win_program_files/VELKORA"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELKORA.lnk"
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\VELKORA'

# Every file under the installed folder with its size and time: what the game may not touch.
listing() { (cd "$installed" && find . -printf '%p %s %T@\n' | sort); }
# Runs a Windows program and waits until every program of the prefix has ended: an NSIS
# uninstaller hands its work to a copy of itself and returns at once.
run_to_the_end() {
  wine "$@" >>"$e2e_dir/setup.log" 2>&1 || fail "$1 failed: $(tail -n 3 "$e2e_dir/setup.log")"
  wineserver -w
}

run_to_the_end "$win_setup" /S
for file in velkora.exe uninstall.exe data/resources/Font.ttf; do
  [ -f "$installed/$file" ] || fail "the installer left no $file in $installed"
done
[ -f "$shortcut" ] || fail "the installer made no Start-menu entry"
grep -q "$uninstall_key" "$WINEPREFIX/system.reg" || fail "Windows does not list the installed game for removal"
before=$(listing)

start_sound_server
start_windows_game "$installed/velkora.exe"
wait_for_sky
keep_shot "$e2e_last_shot" win_installed_menu
begin_play
score_a_dodge_then_lose
keep_shot "$e2e_last_shot" win_installed_game_over
wait_for_screen 8 "the game-over headline did not show" any_headline

[ -f "$win_appdata/score.vlk" ] || fail "the installed game kept no best score in AppData"
best=$(score_in "$win_appdata/score.vlk")
echo "kept best score in AppData: $best"
[ "$best" -gt 0 ] || fail "the best score kept in AppData is $best"
for run in last-run best-run; do
  [ -f "$win_appdata/$run.vlkreplay" ] || fail "the installed game kept no $run.vlkreplay in AppData"
done
quit_promptly "in the installed game"
[ "$(listing)" = "$before" ] || fail "the game wrote under Program Files: $(diff <(echo "$before") <(listing) || true)"

run_to_the_end "$installed/uninstall.exe" /S
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -n 5)"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
! grep -q "$uninstall_key" "$WINEPREFIX/system.reg" || fail "the uninstaller left the game listed for removal"
[ "$(score_in "$win_appdata/score.vlk")" = "$best" ] || fail "uninstalling changed or removed the player's best score"
[ -f "$win_appdata/last-run.vlkreplay" ] || fail "uninstalling removed the player's last run"
pass
