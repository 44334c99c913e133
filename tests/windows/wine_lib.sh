# shellcheck shell=bash source-path=SCRIPTDIR
# The end-to-end and audio helpers, for the Windows game under Wine: each test plays a
# fresh unpacking of the real zip (VELKORA_WINDOWS_ZIP) in the Wine prefix WINEPREFIX,
# finds the game's visible window by its name, and keeps the helpers' coordinates those of
# the game's 1280 x 720 frame wherever Wine put the window on the larger screen.
# Usage from a test: source wine_lib.sh EXE RESOURCES (the zip's, unpacked; see run.sh)
source "$(dirname "${BASH_SOURCE[0]}")/../audio/audio_lib.sh" "$@"

win_zip="${VELKORA_WINDOWS_ZIP:-}"
win_setup="${VELKORA_WINDOWS_SETUP:-}"
[ -f "$win_zip" ] || fail "VELKORA_WINDOWS_ZIP does not name the built zip"
[ -d "${WINEPREFIX:-}" ] || fail "WINEPREFIX does not name a Wine prefix (run.sh makes one)"
# The player's folders inside the prefix (run.sh names the player).
win_user_dir="$WINEPREFIX/drive_c/users/${VELKORA_WINDOWS_PLAYER:-$(id -un)}"
win_appdata="$win_user_dir/AppData/Roaming/velkora"
win_program_files="$WINEPREFIX/drive_c/Program Files"
win_origin_x=0
win_origin_y=0

# The copy e2e_lib made is the Linux layout; the Windows game is the zip as unpacked.
rm -rf "$e2e_dir/game" "$e2e_dir/unzipped"
mkdir -p "$e2e_dir/unzipped"
unzip -q "$win_zip" -d "$e2e_dir/unzipped" || fail "the zip did not unpack"
mv "$e2e_dir/unzipped"/velkora-*-windows "$e2e_dir/game" || fail "the zip holds no velkora-<version>-windows folder"
win_exe="$e2e_dir/game/velkora.exe"
e2e_game="$win_exe"
[ -f "$e2e_game" ] || fail "the zip holds no velkora.exe"

# The screen is larger than the game's window: shots are cut to the window, and pointer
# positions are the frame's, moved by the window's place on the screen.
screenshot() {
  e2e_shot_count=$((e2e_shot_count + 1))
  local path="$e2e_dir/${1:-shot$e2e_shot_count}.png"
  import -window root -crop "1280x720+$win_origin_x+$win_origin_y" +repage -quality 1 "$path"
  echo "$path"
}
move_to() { xdotool mousemove $((win_origin_x + $1)) $((win_origin_y + $2)); }

# Starts the Windows executable GAME (the unpacked zip's unless given) under Wine from
# another working directory, waits for its visible window (Wine may make hidden ones of the
# same name) and gives it the pointer and the focus.
start_windows_game() { start_game_with wine "${1:-$win_exe}"; }
# The same for a Linux game: the replay check records its run on Linux.
start_linux_game() { start_game_with env "$1"; }
start_game_with() {
  local launcher="$1"
  e2e_game="$2"
  e2e_released_at=()
  e2e_frames=0 e2e_game_ms=0 e2e_frame_wall_ms=0
  e2e_started_ms=$(now_ms)
  (cd / && exec env "${e2e_game_env[@]}" "$launcher" "$e2e_game" >"$e2e_log" 2>&1) &
  e2e_pid=$!
  local deadline
  deadline=$(deadline_in 60)
  e2e_window=""
  while [ -z "$e2e_window" ]; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game exited before opening its window"
    [ "$(now_ms)" -lt "$deadline" ] || fail "the game opened no window within $(scaled 60) s"
    e2e_window=$(xdotool search --onlyvisible --name '^VELKORA$' 2>/dev/null | head -n 1 || true)
    [ -n "$e2e_window" ] || sleep 0.2
  done
  local X Y WIDTH HEIGHT SCREEN WINDOW
  eval "$(xdotool getwindowgeometry --shell "$e2e_window")"
  [ "$WIDTH" = 1280 ] && [ "$HEIGHT" = 720 ] || fail "the game's window is ${WIDTH}x$HEIGHT, not 1280x720"
  win_origin_x=$X win_origin_y=$Y
  move_to 5 5
  xdotool windowfocus --sync "$e2e_window" || fail "could not give the game's window the focus"
}
start_game() { start_windows_game; }

# A kept best score as a signed little-endian 32-bit number.
score_in() { od -An -t d4 --endian=little "$1" | tr -d ' '; }

# expect_sound NAME: recording NAME holds the game's sound, not silence.
expect_sound() {
  local rms
  rms=$(measure "$1" rms_db)
  echo "recorded $(measure "$1" seconds) s of sound at $rms dB RMS"
  awk -v r="$rms" 'BEGIN { exit !(r > -50) }' || fail "the recorded sound is silent ($rms dB RMS)"
}

# drop_file PATH: drags the file PATH onto the middle of the game's window, as from a file
# manager.
drop_file() {
  move_to 640 360
  /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/xdnd_drop.py" "$e2e_window" \
    $((win_origin_x + 640)) $((win_origin_y + 360)) "$1" || fail "the window did not take the dropped $1"
}
