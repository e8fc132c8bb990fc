#!/usr/bin/env bash
# Time to draw page 1 of the review deck 1920 pixels wide from a fresh
# renderer, over pdftoppm drawing the same page of the PDF. Target: at most 0.5.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/build/bin/slide-page" "$root/tests/data/slides/review.swf" "$root/tests/data/slides/review.pdf"
