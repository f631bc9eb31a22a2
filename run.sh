#!/usr/bin/env bash
# Installs missing packages, builds the release build when needed and runs
# the `quib` command line with the given arguments, e.g. ./run.sh host-check
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
quib_ensure_packages
build=${QUIB_RUN_BUILD:-build/release}
quib_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_TESTS=OFF
exec "$build/bin/quib" "$@"
