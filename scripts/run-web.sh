#!/bin/sh
# Installs what is missing, builds the web edition and serves it on this
# machine only. Usage: sh scripts/run-web.sh [PORT]   (default 8000)
set -eu
cd "$(dirname "$0")/.."
PORT="${1:-8000}"
sh scripts/install-deps.sh
sh scripts/install-npm.sh
cmake --preset web >/dev/null
cmake --build --preset web
echo "トレヴァンタ！ is served at http://127.0.0.1:$PORT/ (Ctrl+C stops the server)"
exec python3 scripts/serve-site.py build/web/site "$PORT"
