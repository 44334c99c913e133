# shellcheck shell=bash source-path=SCRIPTDIR
# With no console on Windows, the game keeps its log beside its saves, where a player can
# find it: the unpacked zip in resources/velkora.log. It holds raylib's start-up lines and a
# failed save's warning, written while the game runs, and stays small: a log at its cap
# turns over into velkora.old.log, so neither file ever passes the cap.
source "$(dirname "$0")/wine_lib.sh" "$@"

resources="$e2e_dir/game/resources"
log="$resources/velkora.log"
old_log="$resources/velkora.old.log"
cap=$((256 * 1024))

# The log of earlier starts, a few lines short of the cap: this start's lines take it over.
earlier="$e2e_dir/earlier.log"
head -c $((cap - 200)) < <(yes "2026-01-01 00:00:00 INFO: a line of an earlier start") >"$earlier"
cp "$earlier" "$log"
# settings.ini is a folder: every change of a setting fails to save.
mkdir "$resources/settings.ini"

start_windows_game
wait_for_sky
xdotool windowsize "$e2e_window" 960 540
deadline=$(game_deadline 10)
until grep -q 'WARNING: SETTINGS: Could not save the settings' "$log" 2>/dev/null; do
  before "$deadline" || fail "the failed save of the resized window's settings is not in $log"
  sleep 0.1
done
grep -a 'WARNING: SETTINGS: Could not save' "$log" | head -n 1
quit_promptly "after the failed save"

for file in "$log" "$old_log"; do
  size=$(stat -c %s "$file")
  echo "$(basename "$file"): $size bytes"
  [ "$size" -le "$cap" ] || fail "$(basename "$file") is $size bytes, past the cap of $cap"
done
cmp -s -n "$(stat -c %s "$earlier")" "$earlier" "$old_log" ||
  fail "the full log did not become velkora.old.log"
grep -q 'INFO: Initializing raylib' "$old_log" "$log" || fail "the log lacks raylib's start-up lines"
pass
