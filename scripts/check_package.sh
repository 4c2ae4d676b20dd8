#!/usr/bin/env bash
# Builds the Debian package and checks it as Debian's tools do: the desktop entry and the AppStream
# metainfo validate, lintian reports no error, the contents are exactly the program's files, the icons
# are what they claim, and the packaged program started as a menu starts it (Exec= run in Path=) opens
# the demo dialog with its picture, its windows of the class the entry names (StartupWMClass, the
# entry's id). Also checks that `cmake --install` honours DESTDIR.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/private_xvfb.sh
source_dir=$PWD

bash scripts/deps.sh desktop-file-utils appstream lintian dpkg-dev
cmake --preset default >/dev/null
cmake --build --preset default -j "$(nproc)"

app_pid=""
private_session app_pid
fail() { echo "FAIL: $*" >&2; exit 1; }
app_id=org.ondavel.ondavel

echo "== cmake --install with DESTDIR"
DESTDIR="$work/destdir" cmake --install build --prefix /opt/ondavel >/dev/null
[ -x "$work/destdir/opt/ondavel/bin/ondavel" ] || fail "DESTDIR install has no program"
for line in Exec=/opt/ondavel/bin/ondavel Path=/opt/ondavel/share/ondavel; do
  grep -qx "$line" "$work/destdir/opt/ondavel/share/applications/$app_id.desktop" ||
    fail "the desktop entry's ${line%%=*}= does not follow the prefix"
done

echo "== cpack"
(cd build && cpack -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/ondavel_*_*.deb)
version=$(dpkg-deb -f "$deb" Version)
sed -n 's/^ *PRODUCTVERSION *//p' res/Ondavel.rc | tr -d ' \r' | tr , . | grep -qx "$version" ||
  fail "package version $version is not the resource script's"
[ "$(basename "$deb")" = "ondavel_${version}_$(dpkg --print-architecture).deb" ] || fail "named $(basename "$deb")"
dpkg-deb -f "$deb" Depends | grep -q "fonts-dejavu-core" || fail "no dependency on the fallback font"
dpkg-deb -f "$deb" Recommends | grep -q "fonts-wine" || fail "the dialog font is not recommended"
dpkg-deb -f "$deb" Depends | grep -q "libsdl2-2.0-0" || fail "dependencies were not computed from the binary"
root="$work/root"
dpkg-deb -x "$deb" "$root"

echo "== contents"
expected="./usr/bin/ondavel
./usr/share/applications/$app_id.desktop
./usr/share/doc/ondavel/changelog.gz
./usr/share/doc/ondavel/copyright
./usr/share/man/man1/ondavel.1.gz
./usr/share/metainfo/$app_id.metainfo.xml
./usr/share/ondavel/JellyFish.jpg"
for size in 16 24 32 48 64 128 256; do
  expected+=$'\n'"./usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
done
actual=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print "  " $3 "\t" $6}'
diff <(echo "$expected" | sort) <(echo "$actual") || fail "the package holds other files than the program's"
if grep -rl --binary-files=text -e "$source_dir" "$root/usr/share"; then
  fail "files above name the build machine's source folder"
fi
desktop="$root/usr/share/applications/$app_id.desktop"
grep -qx "Icon=$app_id" "$desktop" || fail "Icon= is not the application id"
grep -qx "Path=/usr/share/ondavel" "$desktop" || fail "Path= is not the data folder"
grep -qx "Exec=/usr/bin/ondavel" "$desktop" || fail "Exec= is not the program"
grep -qx "StartupWMClass=$app_id" "$desktop" || fail "StartupWMClass= is not the application id"

echo "== icons"
for size in 16 24 32 48 64 128 256; do
  icon="$root/usr/share/icons/hicolor/${size}x$size/apps/$app_id.png"
  [ "$(identify -format '%wx%h' "$icon")" = "${size}x$size" ] || fail "the $size px icon has another size"
done
for pair in "32 0" "16 1"; do
  set -- $pair
  differ=$(compare -metric AE "res/Ondavel.ico[$2]" "$root/usr/share/icons/hicolor/${1}x$1/apps/$app_id.png" \
    null: 2>&1 || true)
  [ "$differ" = "0" ] || fail "the $1 px icon differs from the .ico's in $differ pixels"
done

echo "== desktop-file-validate"
desktop-file-validate "$desktop" | tee "$work/dfv.txt"
[ ! -s "$work/dfv.txt" ] || fail "desktop-file-validate reported the above"

echo "== appstreamcli validate --no-net"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/$app_id.metainfo.xml" 2>&1 |
  grep -v "root privileges" | tee "$work/as.txt"
grep -qx "✔ Validation was successful." "$work/as.txt" || fail "appstreamcli reported the above"

echo "== lintian"
lintian --allow-root "$deb" | tee "$work/lintian.txt" || true
grep -q "^E:" "$work/lintian.txt" && fail "lintian reported errors"

echo "== started as the menu starts it"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
path_line=$(sed -n 's/^Path=//p' "$desktop")
program="$root${exec_line%% *}" # the extracted program
start_private_xvfb "$work" 1024x768x24 "$work/xvfb.log"
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
xdotool mousemove 0 0
(cd "$root$path_line" && exec "$program") >"$work/app.log" 2>&1 &
app_pid=$!
wait_window() {
  for _ in $(seq 400); do
    id=$(xdotool search --all --onlyvisible --pid "$app_pid" --name "$1" 2>/dev/null | tail -n1 || true)
    [ -n "$id" ] && return 0
    sleep 0.05
  done
  fail "no window titled '$1'"
}
wait_window '^Ondavel$'
# Shells find the menu entry of a window by its class: the entry's StartupWMClass, and its id.
class=$(xprop -id "$id" WM_CLASS | sed -n 's/^WM_CLASS(STRING) = //p')
[ "$class" = "\"$app_id\", \"$app_id\"" ] || fail "the window's class is $class, not the application id"
eval "$(xdotool getwindowgeometry --shell "$id")"
xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Tab sleep 0.05 key Tab sleep 0.05 key space
wait_window '^Dialog$'
sleep 0.5
[ "$(xdotool search --all --onlyvisible --pid "$app_pid" --name . | wc -l)" = 2 ] ||
  fail "a message box came up: the picture was not found"
eval "$(xdotool getwindowgeometry --shell "$id")"
import -window root "$work/demo.png"
convert res/JellyFish.jpg -flip -crop 200x100+0+0 +repage "$work/expected.png"
convert "$work/demo.png" -crop "200x100+$X+$Y" +repage "$work/shown.png"
differ=$(compare -metric AE -fuzz 3% "$work/shown.png" "$work/expected.png" null: 2>&1 || true)
[ "${differ%% *}" -lt 2000 ] || fail "the demo dialog does not show the picture ($differ pixels differ)"
xdotool mousemove $((X + 4)) $((Y + HEIGHT - 4)) sleep 0.1 key Escape sleep 0.3 key Escape
for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.05; done
status=0
wait "$app_pid" || status=$?
app_pid=""
[ "$status" = 2 ] || fail "the program ended with $status, expected 2 (Esc)"
echo "PASS: package $(basename "$deb")"
