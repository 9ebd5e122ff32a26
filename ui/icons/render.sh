#!/usr/bin/env bash
# Renders the application icon's PNG sizes from its one source picture.
# Needs ImageMagick; the PNGs are committed, so the build does not.
set -euo pipefail
cd "$(dirname "$0")"
for size in 32 48 64 128 256; do
  convert -background none -density 96 psr-designer.svg -resize "${size}x${size}" "PNG32:psr-designer-${size}.png"
done
