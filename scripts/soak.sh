#!/usr/bin/env bash
# A request storm of N random requests (default 1000000) with seed SEED (default 1) through the
# controller of a game in the hall, in the normal build; then the checks of the saves and the game.
#   scripts/soak.sh [N] [SEED]
# Save folders go to /dev/shm when there is one (the storm then measures the game, not the disk).
set -euo pipefail
cd "$(dirname "$0")/.."
n=${1:-1000000} seed=${2:-1}
bash scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVARNO_WERROR=ON >/dev/null
cmake --build build -j"$(nproc)" --target soak_tests
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
VARNO_STORM_REQUESTS="$n" VARNO_STORM_SEED="$seed" VARNO_RES="$PWD/res" \
  build/tests/soak_tests --gtest_filter='StormTest.*'
