#!/bin/sh
# Installs what is missing, builds everything and runs every test: first the
# release build (with the fuzz run, the soak and the package check), then the
# whole suite again under AddressSanitizer and UndefinedBehaviorSanitizer.
set -eu
cd "$(dirname "$0")/.."
sh scripts/install-deps.sh

# Files that git neither tracks nor ignores, before and after: a test must
# leave nothing in the checkout.
untracked() { git ls-files --others --exclude-standard 2>/dev/null | sort; }
mkdir -p build
untracked >build/untracked-before-tests.txt

cmake --preset release
cmake --build --preset release
ctest --preset release -j2

# The web edition, with the data generator and the native simulator of the
# release build above.
sh scripts/install-npm.sh
cmake --preset web -DTREVANTA_HOST_BUILD="$PWD/build/release"
cmake --build --preset web
ctest --preset web -j2

cmake --preset asan
cmake --build --preset asan
# The fuzz targets are sanitized builds of their own, the soak builds its own
# debug tree, and a package of a sanitized build is of no use to anyone.
ctest --preset asan -j2 -LE 'fuzz|soak|package'

left=$(untracked | comm -13 build/untracked-before-tests.txt -)
if [ -n "$left" ]; then
    echo "The tests left files in the checkout:" >&2
    echo "$left" >&2
    exit 1
fi
