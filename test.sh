#!/usr/bin/env bash
# Installs missing packages, builds the sanitizer test build and runs every
# test. Extra arguments go to ctest (for example -R history).
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
quib_ensure_packages
build=${QUIB_TEST_BUILD:-build/test}
quib_build "$build" -DCMAKE_BUILD_TYPE=Debug -DQUIB_SANITIZE=ON -DQUIB_WERROR=ON
# A test that hangs fails after five minutes instead of holding the run.
ctest --test-dir "$build" --output-on-failure --timeout 300 -j "$(nproc)" "$@"
