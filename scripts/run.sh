#!/usr/bin/env bash
# Sets up, builds and starts tuvo. With no processor plugged in, the tool runs against its
# virtual processor (demo mode); arguments are passed to the tool.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
exec ./build/tuvo "$@"
