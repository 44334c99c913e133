# shellcheck shell=bash
# The dependency installer's decisions, on fake raylib installs and fake system tools: a
# raylib install that stopped half way counts as absent, an installed raylib counts only
# if CMake can use it, sudo is probed before apt-get relies on it (and apt-get never asks
# questions), and a failure is one line.
# Usage: test_install_deps.sh path/to/scripts/install-deps
set -euo pipefail

scratch="$(mktemp -d -t velkora-install-deps-test.XXXXXX)"
trap 'rm -rf "$scratch"' EXIT
# The installer's own temporary files (logs kept after a failure) land here too.
mkdir -p "$scratch/tmp"
export TMPDIR="$scratch/tmp"
failures=0

# A project of its own, so .deps/raylib is a fake prefix and never the real one.
project="$scratch/project"
mkdir -p "$project/scripts"
cp "$1" "$project/scripts/install-deps"
prefix="$project/.deps/raylib"

# installer FUNCTION [ARGS...]: calls one of the installer's functions in a subshell.
installer() { (source "$project/scripts/install-deps" && "$@"); }

expect() {
  local want="$1" description="$2"
  shift 2
  local got=yes
  "$@" >/dev/null 2>&1 || got=no
  if [ "$got" = "$want" ]; then
    echo "ok: $description"
  else
    echo "FAIL: $description (expected $want, got $got)"
    failures=$((failures + 1))
  fi
}

# --- our own raylib in .deps/raylib counts only when it is whole ------------------------

# make_prefix PARTS...: header6, header5, library, cmake
make_prefix() {
  rm -rf "$prefix"
  mkdir -p "$prefix/include" "$prefix/lib/cmake/raylib"
  local part
  for part in "$@"; do
    case "$part" in
      header6) echo '#define RAYLIB_VERSION_MAJOR 6' >"$prefix/include/raylib.h" ;;
      header5) echo '#define RAYLIB_VERSION_MAJOR 5' >"$prefix/include/raylib.h" ;;
      library) touch "$prefix/lib/libraylib.so.600" ;;
      cmake) touch "$prefix/lib/cmake/raylib/raylib-config.cmake" \
        "$prefix/lib/cmake/raylib/raylib-config-version.cmake" ;;
    esac
  done
}

while read -r want parts; do
  # shellcheck disable=SC2086
  make_prefix $parts
  expect "$want" "a .deps/raylib of: $parts" installer prefix_has_raylib6
done <<'CASES'
yes header6 library cmake
no  header6
no  header6 library
no  header6 cmake
no  library cmake
no  header5 library cmake
CASES
rm -rf "$project/.deps"

# --- an installed raylib counts only if CMake finds it ---------------------------------

# A raylib CMake package of the given version that needs nothing else.
make_cmake_package() {
  local dir="$scratch/$1/lib/cmake/raylib"
  mkdir -p "$dir"
  echo 'add_library(raylib INTERFACE IMPORTED)' >"$dir/raylib-config.cmake"
  cat >"$dir/raylib-config-version.cmake" <<VERSION
set(PACKAGE_VERSION $2)
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
VERSION
}
mkdir -p "$scratch/pkgconfig"
printf 'Name: raylib\nDescription: raylib\nVersion: 6.0.0\nLibs: -lraylib\nCflags:\n' \
  >"$scratch/pkgconfig/raylib.pc"
make_cmake_package cmake6 6.0.0
make_cmake_package cmake5 5.5.0

if installer cmake_finds_raylib6; then
  echo "skipped: CMake finds a raylib 6 installed on this machine; the pkg-config case needs none"
else
  PKG_CONFIG_PATH="$scratch/pkgconfig" \
    expect no "a raylib 6 that only pkg-config knows" installer system_has_raylib6
fi
CMAKE_PREFIX_PATH="$scratch/cmake6" expect yes "a raylib 6 CMake package" installer system_has_raylib6
CMAKE_PREFIX_PATH="$scratch/cmake5" expect no "a raylib 5 CMake package" installer system_has_raylib6

# --- root, sudo and apt-get --------------------------------------------------------------

# Fake id, sudo, apt-get and dpkg-query on PATH. sudo resets the environment as the real
# one does; apt-get records how it was called.
fake="$scratch/bin"
mkdir -p "$fake"
cat >"$fake/id" <<'FAKE'
#!/bin/sh
echo "${FAKE_UID:-1000}"
FAKE
cat >"$fake/sudo" <<'FAKE'
#!/bin/sh
if [ "$1" = -n ] && [ "$2" = true ]; then exit "${FAKE_SUDO_PROBE:-0}"; fi
if [ "$1" = -v ]; then exit 1; fi
[ "$1" = -n ] && shift
exec env -i PATH="$PATH" APT_CALLS="$APT_CALLS" "$@"
FAKE
cat >"$fake/apt-get" <<'FAKE'
#!/bin/sh
echo "DEBIAN_FRONTEND=${DEBIAN_FRONTEND:-unset} $*" >>"$APT_CALLS"
if [ "${FAKE_APT_FAILS:-0}" = 1 ]; then
  echo "Reading package lists..."
  echo "E: Failed to fetch the package index"
  echo "E: Some index files failed to download."
  exit 100
fi
FAKE
printf '#!/bin/sh\nexit 1\n' >"$fake/dpkg-query"
chmod +x "$fake"/*

# install_packages with the fakes; stderr goes to $scratch/err, apt-get calls to $APT_CALLS.
export APT_CALLS="$scratch/apt.calls"
install_with_fakes() {
  rm -f "$APT_CALLS"
  PATH="$fake:$PATH" installer install_packages </dev/null >/dev/null 2>"$scratch/err"
}
one_line_saying() { [ "$(wc -l <"$scratch/err")" -eq 1 ] && grep -q "$1" "$scratch/err"; }
apt_never_ran() { [ ! -e "$APT_CALLS" ]; }
apt_never_asks() { [ -s "$APT_CALLS" ] && ! grep -v '^DEBIAN_FRONTEND=noninteractive ' "$APT_CALLS"; }

FAKE_SUDO_PROBE=1 expect no "without root, sudo that wants a password and no terminal" install_with_fakes
expect yes "... fails in one line" one_line_saying "sudo wants a password"
expect yes "... and never runs apt-get" apt_never_ran

FAKE_SUDO_PROBE=0 expect yes "without root, with sudo that needs no password" install_with_fakes
expect yes "... apt-get runs non-interactively under sudo" apt_never_asks

FAKE_UID=0 expect yes "as root" install_with_fakes
expect yes "... apt-get runs non-interactively" apt_never_asks

FAKE_UID=0 FAKE_APT_FAILS=1 expect no "as root, when apt-get update fails" install_with_fakes
expect yes "... fails in one line with apt-get's last error" one_line_saying "E: Some index files"

echo "$failures failed"
[ "$failures" -eq 0 ]
