#!/bin/sh
# Lighthouse reports on the page already built in build/web/site (this
# builds nothing): mobile and desktop runs in Debian's chromium, printing
# the scores for performance, accessibility, best practices and SEO, then
# the bytes the page transfers before its title window appears. Reported
# by hand, never part of the tests.
#
#   sh tools/lighthouse/run.sh [site folder]
# Needs this folder's npm packages: PUPPETEER_SKIP_DOWNLOAD=1 npm ci
set -eu

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
site="$(cd "${1:-$repo/build/web/site}" && pwd)"
[ -f "$site/index.html" ] || { echo "run.sh: no page built in $site" >&2; exit 1; }
[ -x "$here/node_modules/.bin/lighthouse" ] || { echo "run.sh: run 'PUPPETEER_SKIP_DOWNLOAD=1 npm ci' in $here first" >&2; exit 1; }

work="$(mktemp -d)"
port=$((20000 + $$ % 20000))
python3 "$repo/tools/serve-site.py" "$site" "$port" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT INT TERM
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; do
    sleep 0.2
done

for form in mobile desktop; do
    preset=""
    [ "$form" = desktop ] && preset="--preset=desktop"
    CHROME_PATH=/usr/bin/chromium "$here/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" $preset \
        --chrome-flags="--headless=new --no-sandbox --disable-gpu" --only-categories=performance,accessibility,best-practices,seo \
        --output=json --output-path="$work/$form.json" --quiet
    node -e '
        const report = require(process.argv[1]);
        const score = (id) => Math.round(100 * report.categories[id].score);
        console.log(`${process.argv[2]}: performance ${score("performance")}, accessibility ${score("accessibility")}, `
          + `best practices ${score("best-practices")}, SEO ${score("seo")}`);
    ' "$work/$form.json" "$form"
done

# The bytes before the title, from the page measurements (no processor pairs).
node "$repo/tools/measure-web-page.mjs" "$site" 1 0 | grep '^bytes before the title'
