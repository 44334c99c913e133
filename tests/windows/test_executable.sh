# shellcheck shell=bash
# velkora.exe as Explorer shows it, read from the zip's copy: a 64-bit Windows program with
# no console window, the game's icon, its version in its properties, a manifest for UTF-8
# paths, and no DLL to ship beside it (every import is one of Windows' own).
set -euo pipefail
exe="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }
headers=$(x86_64-w64-mingw32-objdump -p "$exe")

grep -q 'PE32+' <<<"$headers" || fail "velkora.exe is not a 64-bit program"
grep -q 'Subsystem.*(Windows GUI)' <<<"$headers" || fail "velkora.exe would open a console window"

windows_dlls='^(advapi32|gdi32|imm32|kernel32|msvcrt|ole32|oleaut32|opengl32|setupapi|shell32|user32|version|winmm)\.dll$'
imports=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$headers" | tr 'A-Z' 'a-z')
others=$(grep -v -E "$windows_dlls" <<<"$imports" || true)
[ -z "$others" ] || fail "velkora.exe needs DLLs that Windows does not have: $others"

# Resource types in the top table: 3 an icon, 14 the icon group Explorer shows, 16 the version,
# 24 the manifest.
types=$(sed -n '/The .rsrc Resource Directory section/,$p' <<<"$headers" | grep -E '^[0-9a-f]+   Entry: ID' || true)
for type in 000003 00000e 000010 000018; do
  grep -q "Entry: ID: 0x$type," <<<"$types" || fail "velkora.exe has no resource of type 0x$type"
done
# The manifest has Windows give the program's narrow calls UTF-8 paths, and never elevate it.
manifest=$(strings -n 8 "$exe" | sed -n '/<assembly /,/<\/assembly>/p')
grep -q '<activeCodePage[^>]*>UTF-8</activeCodePage>' <<<"$manifest" ||
  fail "velkora.exe's manifest does not ask for UTF-8 paths"
grep -q 'requestedExecutionLevel level="asInvoker"' <<<"$manifest" ||
  fail "velkora.exe's manifest does not run it as the player who starts it"
# The zip's folder, velkora-<version>-windows, names the version.
want=$(basename "$(dirname "$exe")" | sed -n 's/^velkora-\(.*\)-windows$/\1/p')
version=$(strings -el "$exe" | grep -A1 -x 'ProductVersion' | tail -n 1)
[ "$version" = "$want" ] || fail "the version in velkora.exe's properties is '$version', not $want"
echo "velkora.exe: 64-bit, no console, icon, version $version, UTF-8 manifest, imports: $(tr '\n' ' ' <<<"$imports")"
echo "PASS"
