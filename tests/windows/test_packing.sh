# shellcheck shell=bash source-path=SCRIPTDIR
# Packing a build tree that was played: the zip and the installer hold the game's resources,
# the same as from a fresh build, and none of the files the game kept while it was played
# there (the best score, both replays, the settings, the log, a save's leftover temporary
# file, or a file a later version may keep). The installer, run silently, puts the game in
# Program Files\VELKORA, and its silent uninstall leaves nothing of it behind.
source "$(dirname "$0")/wine_lib.sh" "$@"

build="${VELKORA_WINDOWS_BUILD:-}"
[ -f "$build/velkora.exe" ] && [ -f "$build/CMakeCache.txt" ] ||
  fail "VELKORA_WINDOWS_BUILD does not name the Windows game's build folder"
pack="$(cd "$(dirname "$0")/../.." && pwd)/packaging/windows/pack.sh"

# A copy of the build tree, played: the game kept its files in its resources/.
played="$e2e_dir/played"
mkdir -p "$played/packaging"
cp "$build/velkora.exe" "$build/CMakeCache.txt" "$played/"
cp "$build/packaging/velkora.ico" "$played/packaging/"
cp -r "$build/resources" "$played/resources"
kept=(score.vlk last-run.vlkreplay best-run.vlkreplay settings.ini velkora.log velkora.old.log
  .best-run.vlkreplay.a1B2c3 kept-one-day.dat)
for file in "${kept[@]}"; do echo "the player's" >"$played/resources/$file"; done

"$pack" "$played" "$e2e_dir/dist" >"$e2e_dir/pack.log" 2>&1 ||
  fail "packing the played build tree failed: $(tail -n 5 "$e2e_dir/pack.log")"

# expect_game_files WHAT LISTING: LISTING (one file a line, from the game's folder) is the
# fresh build's zip, file for file, with none of the kept files.
expect_game_files() {
  local file
  for file in "${kept[@]}"; do
    ! grep -q -x -F "resources/$file" <<<"$2" || fail "$1 holds the played tree's $file"
  done
  [ "$2" = "$fresh" ] || fail "$1 differs from the fresh build's zip: $(diff <(echo "$fresh") <(echo "$2") || true)"
}
zip_listing() { unzip -Z1 "$1" | sed -n 's|^velkora-[^/]*-windows/||p' | grep -v -e '/$' -e '^$' | LC_ALL=C sort; }
fresh=$(zip_listing "$win_zip")
expect_game_files "the zip" "$(zip_listing "$(ls "$e2e_dir"/dist/velkora-*-windows.zip)")"

installed="$win_program_files/VELKORA"
wine "$(ls "$e2e_dir"/dist/velkora-*-setup.exe)" /S >>"$e2e_dir/setup.log" 2>&1 || fail "the silent install failed"
wineserver -w
[ -f "$installed/velkora.exe" ] || fail "the silent install put no velkora.exe in $installed"
expect_game_files "the installed game" "$(cd "$installed" && {
  find . -maxdepth 1 -type f ! -name uninstall.exe -printf '%P\n'
  find data -type f -printf '%P\n'
} | LC_ALL=C sort)"
wine "$installed/uninstall.exe" /S >>"$e2e_dir/setup.log" 2>&1 || fail "the silent uninstall failed"
wineserver -w
[ ! -e "$installed" ] || fail "the uninstaller left $(cd "$installed" && find . | head -n 5)"
echo "packed from a played build tree: $(wc -l <<<"$fresh") files, none of the ${#kept[@]} kept ones"
pass
