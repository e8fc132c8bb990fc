#!/usr/bin/env bash
# The attendee list with the list showing; see benchmarks/attendees/main.cpp.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
exec "$root/build/bin/attendees" change
