#!/bin/sh
# Writes a seed corpus of small pictures for picture_fuzz into $1 (made here with ImageMagick,
# plus the PNG conformance pictures in tests/data).
set -eu
out=${1:?usage: make_seeds.sh DIR}
root=$(cd "$(dirname "$0")/../.." && pwd)
mkdir -p "$out"
cp "$root"/tests/data/pngsuite/primary/*.png "$root"/tests/data/pngsuite/16bit/*.png "$out"/
src="$out/src.ppm"
convert -size 24x17 gradient:red-blue -swirl 90 "$src"
convert "$src" -quality 85 "$out/colour.jpg"
convert "$src" -quality 70 -interlace JPEG "$out/progressive.jpg"
convert "$src" -colorspace Gray -quality 80 "$out/grey.jpg"
convert "$src" -colorspace CMYK -quality 80 "$out/cmyk.jpg"
convert "$src" -sampling-factor 2x2 -quality 50 "$out/subsampled.jpg"
convert "$src" -colors 200 "$out/colours.gif"
convert "$src" -monochrome "$out/mono.gif"
convert "$src" -transparent white -colors 16 "$out/transparent.gif"
convert "$src" -type Palette -colors 2 -compress None BMP3:"$out/bmp1.bmp"
convert "$src" -type Palette -colors 16 -compress None BMP3:"$out/bmp4.bmp"
convert "$src" -type Palette -colors 256 -compress None BMP3:"$out/bmp8.bmp"
convert "$src" -type Palette -colors 100 BMP3:"$out/bmp8rle.bmp"
convert "$src" -type TrueColor BMP3:"$out/bmp24.bmp"
convert "$src" -alpha on -type TrueColorAlpha BMP:"$out/bmp32.bmp"
rm "$src"
