#!/bin/sh
# Installs the web edition's npm packages (the page's MIDI synthesizer and the
# Chromium driver of its tests) from web/package-lock.json. Does nothing, and
# needs no network, when node_modules already matches the lock file.
set -eu

WEB_DIR="$(cd "$(dirname "$0")/../web" && pwd)"
STAMP="$WEB_DIR/node_modules/.installed-lock"

if [ -f "$STAMP" ] && cmp -s "$STAMP" "$WEB_DIR/package-lock.json"; then
    exit 0
fi

if ! command -v npm >/dev/null 2>&1; then
    echo "install-npm.sh: npm is missing (scripts/install-deps.sh installs it)" >&2
    exit 1
fi

cd "$WEB_DIR"
npm ci --no-audit --no-fund --loglevel=error
cp package-lock.json "$STAMP"
