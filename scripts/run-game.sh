#!/bin/sh
# Installs what is missing, builds the game and starts it.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh
cmake --preset release >/dev/null
# Only the program and what it needs (its data files); the test command builds the rest.
cmake --build --preset release --target trevanta
exec build/release/bin/trevanta
