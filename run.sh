#!/usr/bin/env bash
# Installs missing packages, builds the release build when needed and runs
# the `quib` command line with the given arguments, e.g. ./run.sh convert かな
# The full system dictionary is built on first use (and again only when
# what it is made from changes) into the folder the configuration names.
set -euo pipefail
cd "$(dirname "$0")"
. tools/setup.sh
build=${QUIB_RUN_BUILD:-build/release}
# A build made by this script leaves a stamp; while no source is newer than
# it, quib starts at once, without checking the packages or asking ninja.
stamp="$build/.quib-run-stamp"
if [ -f "$stamp" ] && [ -x "$build/bin/quib" ] && ! quib_sources_newer "$stamp"; then
  exec "$build/bin/quib" "$@"
fi
quib_ensure_packages
quib_build "$build" "${QUIB_RELEASE_OPTIONS[@]}"
if [ ! -f "$build/dic/quib20.dic" ]; then
  echo "building the full system dictionary $build/dic/quib20.dic (once)" >&2
fi
quib_build_target "$build" full_dictionary
# The core's warm list, profiled over the full dictionary (tools/mkwarm).
quib_build_target "$build" code_warming
touch "$stamp"
exec "$build/bin/quib" "$@"
