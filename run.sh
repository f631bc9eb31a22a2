#!/usr/bin/env bash
# Installs missing packages, builds the release build when needed and runs
# the `quib` command line with the given arguments, e.g. ./run.sh host-check
# The full system dictionary is built on first use (and again only when
# what it is made from changes) into the folder the configuration names.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
quib_ensure_packages
build=${QUIB_RUN_BUILD:-build/release}
quib_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUIB_TESTS=OFF
if [ ! -f "$build/dic/quib20.dic" ]; then
  echo "building the full system dictionary $build/dic/quib20.dic (once)" >&2
fi
quib_build_target "$build" full_dictionary
exec "$build/bin/quib" "$@"
