# shellcheck shell=bash source-path=SCRIPTDIR
# Shared helpers for the tests that hear the real game: a private PulseAudio server with a
# null sink (no sound card needed), recordings of what the game plays into it with parec,
# and the server killed under a running game. Builds on the end-to-end helpers.
# Usage from a test: source audio_lib.sh "$@"  (arguments: executable, resources folder)
# VELKORA_LOUDNESS names the loudness meter; VELKORA_AUDIO_KEEP, when set, names a folder
# that keeps the recordings, a spectrogram and a loudness curve of each for people to hear
# and see.
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/e2e_lib.sh" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/../e2e/run_screens.sh"

audio_meter="${VELKORA_LOUDNESS:-}"
audio_pulse_pid=""
declare -A audio_recorders=() # recording name -> parec's process id
# parec writes raw 16-bit stereo at 44.1 kHz: 176 400 bytes a second.
audio_bytes_per_second=176400

for tool in pulseaudio pactl parec sox; do
  command -v "$tool" >/dev/null ||
    { echo "FAIL: $tool is not installed (scripts/install-deps installs it)" >&2; exit 1; }
done
[ -x "$audio_meter" ] || { echo "FAIL: VELKORA_LOUDNESS does not name the loudness meter" >&2; exit 1; }

# The server, its clients and the game share a private runtime folder and home, so
# nothing of the machine's own sound server (if it has one) is touched or heard.
export XDG_RUNTIME_DIR="$e2e_dir/runtime"
export HOME="$e2e_dir/home"
mkdir -p "$XDG_RUNTIME_DIR" "$HOME/.config/pulse"
# A client that finds no server must not start one of its own.
echo "autospawn = no" >"$HOME/.config/pulse/client.conf"
chmod 700 "$XDG_RUNTIME_DIR"
unset PULSE_SERVER PULSE_SINK

# Starts the server with one null sink, "cap", and waits until it answers.
start_sound_server() {
  pulseaudio -n --daemonize=yes --exit-idle-time=-1 --disallow-exit --log-target=stderr \
    --load="module-null-sink sink_name=cap rate=44100" --load=module-native-protocol-unix \
    2>>"$e2e_dir/pulseaudio.log" || fail "PulseAudio did not start: $(tail -n 3 "$e2e_dir/pulseaudio.log")"
  local deadline
  deadline=$(deadline_in 20)
  until pactl info >/dev/null 2>&1; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "PulseAudio started but did not answer within $(scaled 20) s"
    sleep 0.1
  done
  audio_pulse_pid=$(cat "$XDG_RUNTIME_DIR/pulse/pid" 2>/dev/null || true)
  [ -n "$audio_pulse_pid" ] || fail "PulseAudio left no pid file in $XDG_RUNTIME_DIR/pulse"
}

# Kills the server at once, as a crash would, and waits until it is gone.
kill_sound_server() {
  [ -n "$audio_pulse_pid" ] || return 0
  kill -9 "$audio_pulse_pid" 2>/dev/null || true
  local deadline
  deadline=$(deadline_in 10)
  while kill -0 "$audio_pulse_pid" 2>/dev/null; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "PulseAudio $audio_pulse_pid survived kill -9"
    sleep 0.05
  done
  audio_pulse_pid=""
}

# Waits until the game's log says its sound goes to the PulseAudio server.
wait_for_pulseaudio_backend() {
  local deadline
  deadline=$(deadline_in 20)
  until grep -q -E 'Backend: +miniaudio [|] PulseAudio' "$e2e_log" 2>/dev/null; do
    kill -0 "$e2e_pid" 2>/dev/null || fail "the game ended before opening its sound device"
    [ "$(now_ms)" -lt "$deadline" ] ||
      fail "the game did not open its sound on the PulseAudio server (no 'Backend: miniaudio | PulseAudio' in its log)"
    sleep 0.1
  done
}

# start_recording NAME: records the null sink into $e2e_dir/NAME.raw until stop_recording.
start_recording() {
  parec -d cap.monitor --format=s16le --rate=44100 --channels=2 --latency-msec=50 \
    >"$e2e_dir/$1.raw" 2>>"$e2e_dir/parec.log" &
  audio_recorders[$1]=$!
}
# The seconds of sound recorded so far under NAME.
recorded_seconds() {
  local bytes
  bytes=$(stat -c %s "$e2e_dir/$1.raw" 2>/dev/null || echo 0)
  echo $((bytes / audio_bytes_per_second))
}
stop_recording() {
  local pid="${audio_recorders[$1]:-}"
  [ -n "$pid" ] || return 0
  unset 'audio_recorders[$1]'
  kill -INT "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

# measure NAME FIGURE: one figure of the loudness meter's report on recording NAME.
measure() {
  "$audio_meter" "$e2e_dir/$1.raw" | awk -v want="$2" '$1 == want { print $2 }'
}

# Keeps recording NAME for people, when VELKORA_AUDIO_KEEP names a folder: the sound as
# a WAV file, its spectrogram and its loudness curve (momentary loudness in blue, the
# peak of every 100 ms in red, the -1 dBFS line in grey; 0 to -60 dB top to bottom).
keep_recording() {
  local keep="${VELKORA_AUDIO_KEEP:-}" name="$1"
  [ -n "$keep" ] || return 0
  mkdir -p "$keep"
  local raw=(-t raw -r 44100 -e signed -b 16 -c 2 "$e2e_dir/$name.raw")
  sox "${raw[@]}" "$keep/$name.wav" || return 0
  sox "${raw[@]}" -n spectrogram -t "$name" -o "$keep/$name-spectrogram.png" || true
  "$audio_meter" "$e2e_dir/$name.raw" --curve "$e2e_dir/$name.csv" >/dev/null
  local points
  points=$(awk -F, 'NR > 1 {
      x = $1 * 10; l = -$2 * 5; p = -$3 * 5; if (l > 300) l = 300; if (p > 300) p = 300
      loud = loud sprintf(" %.0f,%.0f", x, l); peak = peak sprintf(" %.0f,%.0f", x, p); w = x }
    END { printf "%d|%s|%s", w + 1, loud, peak }' "$e2e_dir/$name.csv")
  local width="${points%%|*}" rest="${points#*|}"
  convert -size "${width}x301" xc:white -fill none \
    -stroke grey -draw "line 0,5 $width,5" \
    -stroke red -draw "polyline ${rest#*|}" -stroke blue -draw "polyline ${rest%%|*}" \
    "$keep/$name-loudness.png" 2>/dev/null || true
}

audio_cleanup() {
  local name
  for name in "${!audio_recorders[@]}"; do stop_recording "$name"; done
  e2e_cleanup
  if [ -n "$audio_pulse_pid" ]; then kill -9 "$audio_pulse_pid" 2>/dev/null || true; fi
}
trap audio_cleanup EXIT

# The game's way from the menu to play, on a game already started: "START GAME", the
# intro up to the control picture, then ENTER.
begin_play() {
  move_to 640 450
  button_down 1
  wait_for_screen 10 "START GAME did not start a run (the menu stayed)" menu_gone
  button_up 1
  wait_for_screen 20 "the control picture did not rise with the third intro message" controls_show
  key_down Return
  wait_for_screen 5 "ENTER did not start play (no score line)" score_line_shows
  key_up Return
}

# Presses ESC and waits up to five seconds (whatever the build) for the game to end with
# status 0; the seconds it took are left in quit_seconds.
quit_promptly() {
  local pressed
  pressed=$(now_ms)
  key_down Escape
  local deadline=$((pressed + 5000))
  while kill -0 "$e2e_pid" 2>/dev/null && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.05; done
  quit_seconds=$(awk -v ms="$(($(now_ms) - pressed))" 'BEGIN { printf "%.2f", ms / 1000 }')
  if kill -0 "$e2e_pid" 2>/dev/null; then
    game_backtrace >&2
    fail "the game was still running ${quit_seconds} s after ESC $1"
  fi
  key_up Escape
  local status=0
  wait "$e2e_pid" || status=$?
  e2e_pid=""
  [ "$status" -eq 0 ] || fail "ESC $1 ended the game with status $status, not 0"
}
