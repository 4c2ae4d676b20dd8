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
# TIFF: convert keeps the source's 16 bits a sample unless told -depth 8 (or 1 for bilevel).
convert "$src" -monochrome -depth 1 -compress Group4 "$out/bilevel.tif"
convert "$src" -type Palette -colors 16 -compress LZW "$out/palette4.tif"
convert "$src" -type Palette -colors 200 -compress Zip "$out/palette8.tif"
convert "$src" -colorspace Gray -depth 4 "$out/grey4.tif"
convert "$src" -colorspace Gray -depth 8 -compress RLE "$out/grey8.tif"
convert "$src" -depth 8 -type TrueColor -compress LZW "$out/rgb.tif"
convert "$src" -depth 8 -type TrueColor -define tiff:tile-geometry=16x16 -compress Zip "$out/tiled.tif"
convert "$src" -depth 8 -type TrueColor -interlace Plane "$out/planar.tif"
convert "$src" -depth 8 -alpha set -channel A -evaluate set 50% +channel -define tiff:alpha=unassociated "$out/rgba.tif"
convert "$src" -depth 8 -alpha set -channel A -evaluate set 50% +channel -define tiff:alpha=associated "$out/rgba-premultiplied.tif"
convert "$src" -depth 16 "$out/rgb16.tif"
convert "$src" -depth 8 -compress JPEG -quality 80 "$out/jpeg.tif"
convert "$src" -depth 8 -colorspace CMYK "$out/cmyk.tif"
convert "$src" -depth 8 \( "$src" -flip \) "$out/two-pages.tif"
# ICO: BMP entries at 16 and 32, a palette one, and a PNG entry (convert writes one at 256).
convert "$src" -resize 16x16! \( "$src" -resize 32x32! \) "$out/two-sizes.ico"
convert "$src" -colors 16 -resize 16x16! "$out/palette.ico"
convert "$src" -resize 64x64! -colors 64 \( "$src" -resize 256x256! -colors 16 \) "$out/png-entry.ico"
rm "$src"
