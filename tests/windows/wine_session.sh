# shellcheck shell=bash
# The private world a Windows run plays in, for the Windows tests and the corpus recorder:
# a 1920 x 1080 Xvfb of its own (Wine shrinks a window that fills its screen) and a Wine
# prefix in run_dir, both ended with run_dir however the script ends.
# Source after setting run_dir (a fresh folder); then call make_wine_prefix.

xvfb_pid=""
finish() {
  # Only this run's Wine prefix and display are ended.
  if [ -d "${WINEPREFIX:-}" ]; then wineserver -k 2>/dev/null || true; fi
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$run_dir"
}
trap finish EXIT
trap 'exit 143' TERM INT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$run_dir/display" >"$run_dir/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 300); do grep -q '^[0-9][0-9]*$' "$run_dir/display" 2>/dev/null && break; sleep 0.1; done
grep -q '^[0-9][0-9]*$' "$run_dir/display" || { echo "windows: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(cat "$run_dir/display")"
export DISPLAY

# Mono and Gecko would be asked for on the first start of a prefix; the game needs neither.
export WINEPREFIX="$run_dir/prefix" WINEDLLOVERRIDES="mscoree,mshtml=" WINEDEBUG=-all WINEARCH=win64

# The prefix itself, for the user Wine is started as (USER names the profile).
make_wine_prefix() {
  wineboot -i >"$run_dir/wineboot.log" 2>&1 ||
    { echo "windows: wineboot failed: $(tail -n 3 "$run_dir/wineboot.log")" >&2; exit 1; }
  wineserver -w
}
