# shellcheck shell=bash
# Picture files that the demo dialog cannot show as they are: missing, not a picture, unusable, cut short.

# demo_without_picture DIR: the message box, then a demo dialog with only its buttons.
demo_without_picture() {
  start_app "$1"
  local main
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  local box
  box=$(wait_window '^$')
  geometry "$box"
  note "message box ${WIDTH}x$HEIGHT"
  box_text_is "" "Failed to find image file: JellyFish.jpg in the executable's path."
  shot "$work/message_box.png"
  park_pointer "$box"
  xdotool key Return
  wait_gone "$box"
  local demo
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  sleep 0.3
  shot "$work/empty_demo.png"
  crop "$work/empty_demo.png" "$work/empty_top.png" "$X" "$Y" "$WIDTH" $((HEIGHT * 3 / 4))
  local colours
  colours=$(convert "$work/empty_top.png" -unique-colors -format "%w" info:)
  [ "$colours" = "1" ] || fail "the demo dialog without a picture is not plain ($colours colours)"
  close_demo_and_main "$demo" "$main"
}

case_missing_picture() {
  start_x
  # The picture lies beside the program, but the program is started elsewhere: it is not found.
  [ -f "$bin_dir/JellyFish.jpg" ] || fail "the build did not put JellyFish.jpg beside the program"
  mkdir -p "$work/elsewhere"
  demo_without_picture "$work/elsewhere"
}

case_not_a_picture() {
  start_x
  mkdir -p "$work/text"
  echo "this is not a picture" >"$work/text/JellyFish.jpg"
  demo_without_picture "$work/text"
}

# png_claiming WIDTH HEIGHT: a PNG whose header claims that size, with a few rows' worth of data.
png_claiming() {
  python3 -c '
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
width, height = int(sys.argv[1]), int(sys.argv[2])
sys.stdout.buffer.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                        + chunk(b"IDAT", zlib.compress(bytes(4 * (3 * width + 1)))) + chunk(b"IEND", b""))' "$1" "$2"
}

# Files named "JellyFish.jpg" that are no picture the program can show: each gives the message box and
# the demo dialog without a picture.
case_unusable_pictures() {
  start_x
  local kind
  for kind in empty_file directory png_of_60000x60000; do
    note "$kind"
    mkdir -p "$work/$kind"
    case $kind in
    empty_file) : >"$work/$kind/JellyFish.jpg" ;;
    directory) mkdir -p "$work/$kind/JellyFish.jpg" ;;
    png_of_60000x60000) png_claiming 60000 60000 >"$work/$kind/JellyFish.jpg" ;;
    esac
    demo_without_picture "$work/$kind"
  done
}

# A JPEG cut short is still a picture: the rows it has, and the decoder's filling for the rest.
case_truncated_picture() {
  start_x
  local full=$ONDAVEL_SOURCE_DIR/res/JellyFish.jpg
  mkdir -p "$work/cut"
  # Four fifths of the file hold the picture's first 600 rows or so (of 768).
  head -c $(($(stat -c %s "$full") * 4 / 5)) "$full" >"$work/cut/JellyFish.jpg"
  convert "$full" -flip "$work/jelly_expected.png"
  start_app "$work/cut"
  local main demo
  main=$(wait_window '^Ondavel$')
  open_demo "$main"
  demo=$(wait_window '^Dialog$')
  geometry "$demo"
  sleep 0.3
  shot "$work/demo.png"
  # Upside down, the client area's top 291 rows are the picture's last: the missing ones come first.
  crop "$work/demo.png" "$work/missing.png" "$X" "$Y" 200 140
  local colours diff
  colours=$(convert "$work/missing.png" -unique-colors -format "%w" info:)
  [ "$colours" = "1" ] || fail "the rows the file lacks are not filled plainly ($colours colours)"
  crop "$work/demo.png" "$work/present.png" "$X" $((Y + 180)) 200 100
  crop "$work/jelly_expected.png" "$work/present_expected.png" 0 180 200 100
  diff=$(differing "$work/present.png" "$work/present_expected.png" 3%)
  [ "$diff" -lt 100 ] || fail "the rows the file has differ in $diff of 20000 pixels"
  close_demo_and_main "$demo" "$main"
}
