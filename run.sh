#!/usr/bin/env bash
# Installs what is missing, builds the programs (not the tests), and starts
# varno234. Installing and building report on stderr, so that standard
# output carries the session alone.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh release programs >&2
exec build/varno234 "$@"
