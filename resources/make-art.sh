#!/usr/bin/env bash
# Draws the program's artwork again from text and writes it next to this script:
#   wheel.svg     the wheel, the source of every icon (also installed as the scalable icon)
#   wheel-32.png  the window and application icon: 32x32, 16-colour (4-bit) palette PNG
#   tyre.jpg      the about picture: 130x130 progressive JPEG, JFIF 1.01, three components,
#                 a black-and-white line drawing of a tyre seen from the side
# Needs rsvg-convert (Debian: librsvg2-bin) and ImageMagick's convert (Debian: imagemagick).
# Neither is part of the build or test set-up: the results are committed, so only whoever
# changes the artwork needs them.
set -euo pipefail
# Numbers in the SVGs are written with a point whatever the caller's locale.
export LC_ALL=C
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=${1:-$here}

missing=()
command -v rsvg-convert >/dev/null || missing+=("rsvg-convert (apt-get install librsvg2-bin)")
# Prefer the real ImageMagick binary over any wrapper of the same name on PATH.
convert=/usr/bin/convert
[[ -x $convert ]] || convert=$(command -v convert || true)
[[ -n $convert ]] || missing+=("convert (apt-get install imagemagick)")
if ((${#missing[@]})); then
  printf 'make-art: missing tool: %s\n' "${missing[@]}" >&2
  exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Prints a point on a circle: polar CX CY R DEGREES (0 = up, clockwise), to two decimals.
polar() {
  awk -v cx="$1" -v cy="$2" -v r="$3" -v a="$4" 'BEGIN {
    t = a * atan2(0, -1) / 180
    printf "%.2f %.2f\n", cx + r * sin(t), cy - r * cos(t)
  }'
}

# Prints an SVG line from radius R1 to R2 at angle A around (CX, CY).
radial() {
  local x1 y1 x2 y2
  read -r x1 y1 < <(polar "$1" "$2" "$3" "$5")
  read -r x2 y2 < <(polar "$1" "$2" "$4" "$5")
  printf '    <line x1="%s" y1="%s" x2="%s" y2="%s"/>\n' "$x1" "$y1" "$x2" "$y2"
}

# --- The wheel: drawn on a 32-unit grid so that the 32x32 icon lands on whole pixels.
# Few shapes and strong contrast: at icon size the tread reads as notches in the tyre,
# the rim as a light ring, the five spokes and the hub as white.
{
  cat <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="32" height="32" viewBox="0 0 32 32">
  <title>Wheel</title>
  <rect width="32" height="32" fill="#000000"/>
  <!-- tyre -->
  <circle cx="16" cy="16" r="13" fill="none" stroke="#555555" stroke-width="5"/>
  <!-- tread: notches cut into the tyre's outer edge -->
  <circle cx="16" cy="16" r="15" fill="none" stroke="#000000" stroke-width="1.6" stroke-dasharray="2.618 2.618"/>
  <!-- sidewall highlight -->
  <circle cx="16" cy="16" r="12.6" fill="none" stroke="#808080" stroke-width="0.8"/>
  <!-- rim -->
  <circle cx="16" cy="16" r="9.75" fill="#262626" stroke="#c0c0c0" stroke-width="1.5"/>
  <!-- spokes -->
  <g stroke="#ffffff" stroke-width="1.7" stroke-linecap="round">
EOF
  for a in 0 72 144 216 288; do radial 16 16 3 8.6 "$a"; done
  cat <<'EOF'
  </g>
  <!-- hub -->
  <circle cx="16" cy="16" r="3" fill="#ffffff"/>
  <circle cx="16" cy="16" r="1.1" fill="#555555"/>
</svg>
EOF
} >"$out/wheel.svg"

# --- The about picture: a line drawing in black on white, 130 units square.
{
  cat <<'EOF'
<?xml version="1.0" encoding="UTF-8"?>
<svg xmlns="http://www.w3.org/2000/svg" width="130" height="130" viewBox="0 0 130 130">
  <rect width="130" height="130" fill="#ffffff"/>
  <g fill="none" stroke="#000000" stroke-width="1.6">
    <!-- tread surface and the base of the tread blocks -->
    <circle cx="65" cy="65" r="62"/>
    <circle cx="65" cy="65" r="55"/>
    <!-- sidewall with its moulded band -->
    <circle cx="65" cy="65" r="49" stroke-width="0.8"/>
    <circle cx="65" cy="65" r="46" stroke-width="0.8"/>
    <!-- rim flange and rim well -->
    <circle cx="65" cy="65" r="41"/>
    <circle cx="65" cy="65" r="37"/>
    <!-- hub, centre bore -->
    <circle cx="65" cy="65" r="14"/>
    <circle cx="65" cy="65" r="5"/>
  </g>
  <!-- tread blocks: grooves across the tread -->
  <g stroke="#000000" stroke-width="1.6">
EOF
  for ((i = 0; i < 36; i++)); do radial 65 65 55 62 $((i * 10)); done
  cat <<'EOF'
  </g>
  <!-- spokes: five, each drawn as its two edges from the hub to the rim well -->
  <g stroke="#000000" stroke-width="1.6" stroke-linecap="round">
EOF
  for ((i = 0; i < 5; i++)); do
    a=$((i * 72))
    radial 65 65 14 37 $((a - 9))
    radial 65 65 14 37 $((a + 9))
  done
  cat <<'EOF'
  </g>
  <!-- wheel bolts -->
  <g fill="none" stroke="#000000" stroke-width="1.2">
EOF
  for ((i = 0; i < 5; i++)); do
    read -r x y < <(polar 65 65 9.5 $((i * 72 + 36)))
    printf '    <circle cx="%s" cy="%s" r="1.8"/>\n' "$x" "$y"
  done
  cat <<'EOF'
  </g>
</svg>
EOF
} >"$work/tyre.svg"

# Icon: rasterise, then quantise to a 16-colour palette written as a 4-bit indexed PNG.
# The picture is only greys, so without -type Palette and colour type 3 ImageMagick would
# write a greyscale PNG instead of a palette one. -strip and no time chunks keep the file
# the same from run to run.
rsvg-convert -w 32 -h 32 -b '#000000' -o "$work/wheel-32-rgb.png" "$out/wheel.svg"
"$convert" "$work/wheel-32-rgb.png" -alpha off -dither None -colors 16 -type Palette \
  -define png:bit-depth=4 -define png:color-type=3 -define png:exclude-chunks=date,time \
  -strip "PNG8:$out/wheel-32.png"

# About picture: three components (a grey picture would otherwise be written with one),
# progressive, JFIF header version 1.01 as libjpeg writes it.
rsvg-convert -w 130 -h 130 -b '#ffffff' -o "$work/tyre.png" "$work/tyre.svg"
"$convert" "$work/tyre.png" -alpha off -colorspace sRGB -type TrueColor \
  -interlace JPEG -quality 90 -sampling-factor 1x1 -strip "$out/tyre.jpg"

echo "make-art: wrote $out/wheel.svg, $out/wheel-32.png, $out/tyre.jpg"
