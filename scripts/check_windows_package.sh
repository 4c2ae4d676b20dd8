#!/usr/bin/env bash
# Makes the Windows packages (cpack in build-windows/, which it builds when needed) and
# checks them under wine, in a fresh prefix of their own (build-windows/package-check/) on an Xvfb of
# its own:
#   - the zip holds one folder with the program, its picture, the readme and the copyright, and the
#     program unpacked there opens the demo dialog with its picture;
#   - the setup program, run silently, installs those files into the 32-bit Program Files, a Start-menu
#     shortcut that starts the program in its own folder (read from the .lnk), and an uninstall entry
#     with name, version, publisher and icon; run again, it leaves one installation and one entry;
#   - the installed program, started as the shortcut starts it, opens the demo dialog with its picture
#     and ends with the main dialog's result (the end-to-end case demo_dialog);
#   - the silent uninstaller (and the restart after which its own running copy is gone) leaves drive_c,
#     the Start menu with it, and the registry's HKLM and HKCU Software keys as they were before the
#     installation.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/private_xvfb.sh"
build=$root/build-windows
check=$build/package-check
fail() { echo "FAIL: $*" >&2; exit 1; }
note() { echo "-- $*"; }

bash "$root/scripts/deps_windows.sh"
cmake --preset windows >/dev/null
cmake --build --preset windows -j "$(nproc)" >/dev/null
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || fail "no configured Windows build in $build"
sed -n 's/^ *PRODUCTVERSION *//p' "$root/res/Ondavel.rc" | tr -d ' \r' | tr , . | grep -qx "$version" ||
  fail "version $version is not the resource script's"
zip=$build/Ondavel-$version-win32.zip
setup=$build/Ondavel-$version-setup.exe

echo "== cpack"
rm -f "$zip" "$setup"
(cd "$build" && cpack >/dev/null)
for file in "$zip" "$setup"; do
  [ -f "$file" ] || fail "cpack made no $(basename "$file")"
  note "$(basename "$file"): $(stat -c %s "$file") bytes"
done
package_files="JellyFish.jpg Ondavel.exe README.txt copyright.txt"
listed=$(unzip -Z1 "$zip" | sort | tr '\n' ' ')
expected=$(for f in $package_files; do echo "Ondavel-$version-win32/$f"; done | sort | tr '\n' ' ')
[ "$listed" = "$expected" ] || fail "the zip holds: $listed"

rm -rf "$check"
mkdir -p "$check"
xvfb_pid=""
cleanup() {
  [ -n "${WINEPREFIX:-}" ] && wineserver -k 2>/dev/null || true # this prefix's processes only
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT
start_private_xvfb "$check" 1024x768x24 "$check/xvfb.log" || fail "no Xvfb"
ONDAVEL_WINE_BUILD=$check ONDAVEL_WINE_DISPLAY=$DISPLAY source "$root/scripts/wine_env.sh"
# No menu entries on the host for the shortcuts made in the prefix.
export WINEDLLOVERRIDES="$WINEDLLOVERRIDES;winemenubuilder.exe=d"
drive_c=$WINEPREFIX/drive_c
# Waits until every program of this prefix has ended (the uninstaller goes on in a copy of itself).
settle() { timeout 60 wineserver -w || fail "wine programs still running after 60 s"; }

# run_demo EXE: the end-to-end case demo_dialog against that Ondavel.exe, started in its own folder.
run_demo() {
  if ! ONDAVEL=$1 WINDOW_TEXT=$build/tests/e2e/window_text.exe E2E_DRIVER=$root/tests/e2e/wine.sh \
    ONDAVEL_WINE_BUILD=$check WM_CLOSE=$check/wm_close ONDAVEL_SOURCE_DIR=$root E2E_WORK=$check/e2e \
    bash "$root/tests/e2e/e2e.sh" demo_dialog | sed 's/^/   /'; then
    fail "the demo dialog case failed for $1"
  fi
}

echo "== the zip, unpacked"
unzip -q "$zip" -d "$check/unpacked copy"
run_demo "$check/unpacked copy/Ondavel-$version-win32/Ondavel.exe"
settle

# snapshot NAME: every path under drive_c, and the registry's Software keys as text.
snapshot() {
  (cd "$drive_c" && find . | LC_ALL=C sort) >"$check/$1.files"
  : >"$check/$1.reg"
  for key in 'HKLM\Software' 'HKCU\Software'; do
    wine reg export "$key" "$check/export.reg" /y >/dev/null
    iconv -f UTF-16 -t UTF-8 "$check/export.reg" | tr -d '\r' >>"$check/$1.reg"
  done
}
snapshot before

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
# The 32-bit registry view: where a 32-bit setup program writes on 64-bit Windows.
query() { wine reg query "$@" /reg:32 2>/dev/null | tr -d '\r'; }
value() { query "$1" /v "$2" | sed -n "s/^ *$2 *REG_[A-Z_]* *//p"; }
program_files=$(value 'HKLM\Software\Microsoft\Windows\CurrentVersion' ProgramFilesDir)
install_dir="$program_files\\Ondavel"
install_path=$(winepath -u "$install_dir" 2>/dev/null)
note "Program Files (32-bit): $program_files"

check_installation() {
  local found
  found=$(cd "$install_path" && find . -mindepth 1 | sed 's|^\./||' | LC_ALL=C sort | tr '\n' ' ')
  [ "$found" = "$(echo $package_files Uninstall.exe | tr ' ' '\n' | LC_ALL=C sort | tr '\n' ' ')" ] ||
    fail "$install_dir holds: $found"
  unzip -p "$zip" "Ondavel-$version-win32/Ondavel.exe" | cmp -s - "$install_path/Ondavel.exe" ||
    fail "the installed Ondavel.exe is not the zip's"

  local shortcuts
  shortcuts=$(cd "$drive_c" && find . -name Ondavel.lnk)
  [ "$shortcuts" = "./ProgramData/Microsoft/Windows/Start Menu/Programs/Ondavel/Ondavel.lnk" ] ||
    fail "shortcuts: $shortcuts"
  shortcut=$drive_c/${shortcuts#./}
  python3 "$root/scripts/read_shortcut.py" "$shortcut" >"$check/shortcut.txt"
  target=$(sed -n 's/^target: //p' "$check/shortcut.txt")
  working_dir=$(sed -n 's/^working_dir: //p' "$check/shortcut.txt")
  [ "$target" = "$install_dir\\Ondavel.exe" ] || fail "the shortcut starts '$target'"
  [ "$working_dir" = "$install_dir" ] || fail "the shortcut starts it in '$working_dir'"

  [ "$(query "$uninstall_key" /s | grep -c '^ *DisplayName .*REG_SZ *Ondavel$')" = 1 ] ||
    fail "not exactly one uninstall entry named Ondavel"
  local entry="$uninstall_key\\Ondavel" name expected_value
  for name in DisplayName DisplayVersion Publisher DisplayIcon UninstallString; do
    case $name in
    DisplayName) expected_value=Ondavel ;;
    DisplayVersion) expected_value=$version ;;
    Publisher) expected_value="Ondavel developers" ;;
    DisplayIcon) expected_value="$install_dir\\Ondavel.exe" ;;
    UninstallString) expected_value="\"$install_dir\\Uninstall.exe\"" ;;
    esac
    [ "$(value "$entry" "$name")" = "$expected_value" ] ||
      fail "uninstall entry: $name is '$(value "$entry" "$name")', expected '$expected_value'"
  done
}

echo "== silent installation"
wine "$setup" /S
settle
check_installation
note "installed: $install_dir; shortcut: target $target, working folder $working_dir"

echo "== installed again, over the first"
wine "$setup" /S
settle
check_installation
note "one installation, one uninstall entry"

echo "== the installed program, started as the shortcut starts it"
[ "$working_dir\\Ondavel.exe" = "$target" ] || fail "the shortcut's working folder is not the program's"
run_demo "$(winepath -u "$target" 2>/dev/null)"
settle

echo "== silent uninstallation"
wine "$install_path/Uninstall.exe" /S
settle
# It leaves its running copy to be deleted at the next start of Windows, as any program that removes
# itself does.
wineboot -r
settle
snapshot after
if ! diff -u "$check/before.files" "$check/after.files" >"$check/files.diff"; then
  cat "$check/files.diff" >&2
  fail "uninstalling left drive_c changed"
fi
if ! diff -u "$check/before.reg" "$check/after.reg" >"$check/reg.diff"; then
  cat "$check/reg.diff" >&2
  fail "uninstalling left the registry changed"
fi
note "drive_c ($(wc -l <"$check/after.files") paths) and HKLM/HKCU Software ($(grep -c '^\[' "$check/after.reg") keys) are as before the installation"
echo "PASS"
