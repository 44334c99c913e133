# shellcheck shell=bash source-path=SCRIPTDIR
# The installer as a player uses it, by keyboard through its pages, into a folder of their
# own that already holds a data folder of theirs: the game is installed there with a
# Start-menu entry and an uninstaller, and the finish page starts nothing (a game the
# installer started would run as the administrator who installed it). The installed game
# plays a run to a game over and keeps its best score, last run, best run and log in
# %APPDATA%\velkora of a player named in Cyrillic and Chinese (run.sh), writing nothing into
# its install folder; ESC ends it with status 0. The silent uninstall removes the game, its
# entry and its shortcut, and leaves every file of the player's, in that folder and in AppData.
source "$(dirname "$0")/wine_lib.sh" "$@"

[ -f "$win_setup" ] || fail "VELKORA_WINDOWS_SETUP does not name the built installer"
installed="$WINEPREFIX/drive_c/Games"
shortcut="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/VELKORA.lnk"
uninstall_key='Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Uninstall\\\\VELKORA'

# Every file under the install folder with its size and time: what the game may not touch.
listing() { (cd "$installed" && find . -printf '%p %s %T@\n' | sort); }
# The player's own files: what no install or uninstall may change.
players_files() { (cd "$installed" && find . -type f -printf '%p %s %T@\n' | sort); }
# Runs a Windows program and waits until every program of the prefix has ended: an NSIS
# uninstaller hands its work to a copy of itself and returns at once.
run_to_the_end() {
  wine "$@" >>"$e2e_dir/setup.log" 2>&1 || fail "$1 failed: $(tail -n 3 "$e2e_dir/setup.log")"
  wineserver -w
}

# --- the installer's pages, told apart by a patch of each -----------------------------
setup_window=""
setup_shot() {
  import -window "$setup_window" "$e2e_dir/$1.png" 2>/dev/null || true
  echo "$e2e_dir/$1.png"
}
# The licence text box, blank there; the folder field's selected path; the finish page's
# dark blue picture down its left side.
license_shows() { region_near "$1" 40x8+52+216 255 255 255 8; }
directory_shows() { region_near "$1" 40x8+52+216 113 183 251 40; }
finish_shows() { region_near "$1" 40x40+20+200 0 0 98 40; }
# wait_for_page SECONDS NAME: waits for the installer to show page NAME.
wait_for_page() {
  local deadline shot
  deadline=$(deadline_in "$1")
  until shot=$(setup_shot "setup_$2") && "$2_shows" "$shot"; do
    kill -0 "$setup_pid" 2>/dev/null || fail "the installer ended before its $2 page"
    [ "$(now_ms)" -lt "$deadline" ] || fail "the installer's $2 page did not show within $(scaled "$1") s"
    sleep 0.2
  done
  keep_shot "$shot" "win_setup_$2"
}
press_return() { xdotool keydown Return sleep "$(scaled 0.15)" keyup Return; }

# The folder the player chooses holds files of theirs, a data folder among them.
mkdir -p "$installed/data/saves"
echo "notes of the player's" >"$installed/data/notes.txt"
echo "another game's save" >"$installed/data/saves/slot1.sav"
players_before=$(players_files)

wine "$win_setup" '/D=C:\Games' >>"$e2e_dir/setup.log" 2>&1 &
setup_pid=$!
deadline=$(deadline_in 60)
while [ -z "$setup_window" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the installer showed no window within $(scaled 60) s"
  setup_window=$(xdotool search --onlyvisible --name '^VELKORA Setup' 2>/dev/null | head -n 1 || true)
  [ -n "$setup_window" ] || sleep 0.2
done
# No window manager: the keyboard goes where the pointer is.
eval "$(xdotool getwindowgeometry --shell "$setup_window")"
xdotool mousemove $((X + 10)) $((Y + 10))
wait_for_page 30 license
press_return
wait_for_page 30 directory
press_return
wait_for_page 120 finish
press_return
deadline=$(deadline_in 30)
while kill -0 "$setup_pid" 2>/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the installer did not end at Finish"
  sleep 0.2
done
wait "$setup_pid" || fail "the installer ended with status $?: $(tail -n 3 "$e2e_dir/setup.log")"
if ! timeout "$(scaled 30)" wineserver -w; then
  still=$(xdotool search --onlyvisible --name '.' getwindowname %@ 2>/dev/null | tr '\n' ' ' || true)
  wineserver -k
  fail "Finish left a program running (windows: $still); the installer must start nothing"
fi

for file in velkora.exe uninstall.exe data/resources/Font.ttf; do
  [ -f "$installed/$file" ] || fail "the installer left no $file in $installed"
done
[ "$(players_files | grep -v -e '^\./velkora\.exe ' -e '^\./uninstall\.exe ' -e '^\./LICENSE\.txt ' \
  -e '^\./data/resources/')" = "$players_before" ] || fail "the installer changed the player's own files"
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

echo "the player's files: $win_appdata"
[ -f "$win_appdata/score.vlk" ] || fail "the installed game kept no best score in AppData"
best=$(score_in "$win_appdata/score.vlk")
echo "kept best score in AppData: $best"
[ "$best" -gt 0 ] || fail "the best score kept in AppData is $best"
for run in last-run best-run; do
  [ -f "$win_appdata/$run.vlkreplay" ] || fail "the installed game kept no $run.vlkreplay in AppData"
done
grep -q 'INFO: Initializing raylib' "$win_appdata/velkora.log" 2>/dev/null ||
  fail "the installed game kept no log beside its saves"
quit_promptly "in the installed game"
[ "$(listing)" = "$before" ] || fail "the game wrote into its install folder: $(diff <(echo "$before") <(listing) || true)"

run_to_the_end "$installed/uninstall.exe" /S
[ "$(players_files)" = "$players_before" ] ||
  fail "the uninstall did not leave the player's folder as it was: $(diff <(echo "$players_before") <(players_files) || true)"
[ ! -e "$installed/data/resources" ] || fail "the uninstaller left the game's resources"
[ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
! grep -q "$uninstall_key" "$WINEPREFIX/system.reg" || fail "the uninstaller left the game listed for removal"
[ "$(score_in "$win_appdata/score.vlk")" = "$best" ] || fail "uninstalling changed or removed the player's best score"
[ -f "$win_appdata/last-run.vlkreplay" ] || fail "uninstalling removed the player's last run"
pass
