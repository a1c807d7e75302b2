#!/bin/sh
# Lighthouse reports on the page already built in build/web/site (this
# builds nothing): mobile and desktop runs in Debian's chromium, each RUNS
# times (default 3), printing for each run the machine's load average before
# and after it, the four categories' scores, the metrics, the element of the
# largest contentful paint (measure/lighthouse/summary.mjs), then the bytes the
# page transfers before its title window appears. The performance score
# follows the processor: on a shared machine read it beside the load and the
# benchmark index. Reported by hand, never part of the tests.
#
#   RUNS=3 KEEP=/tmp/reports NICE=-10 sh measure/lighthouse/run.sh [site folder]
# KEEP, if set, is where the JSON reports and traces stay. NICE, if set,
# runs Lighthouse and its browser at that niceness (below 0 needs root):
# ahead of other work on the machine, so that the score shows the page
# rather than the machine's load.
# Needs this folder's npm packages: PUPPETEER_SKIP_DOWNLOAD=1 npm ci
set -eu

here="$(cd "$(dirname "$0")" && pwd)"
repo="$(cd "$here/../.." && pwd)"
site="$(cd "${1:-$repo/build/web/site}" && pwd)"
runs="${RUNS:-3}"
[ -f "$site/index.html" ] || { echo "run.sh: no page built in $site" >&2; exit 1; }
[ -x "$here/node_modules/.bin/lighthouse" ] || { echo "run.sh: run 'PUPPETEER_SKIP_DOWNLOAD=1 npm ci' in $here first" >&2; exit 1; }

work="$(mktemp -d)"
out="${KEEP:-$work}"
mkdir -p "$out"
port=$((20000 + $$ % 20000))
python3 "$repo/scripts/serve-site.py" "$site" "$port" >"$work/server.log" 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null; rm -rf "$work"' EXIT INT TERM
until python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/')" 2>/dev/null; do
    sleep 0.2
done

load() { cut -d' ' -f1-3 /proc/loadavg; }

for form in mobile desktop; do
    preset=""
    [ "$form" = desktop ] && preset="--preset=desktop"
    run=1
    while [ "$run" -le "$runs" ]; do
        before="$(load)"
        CHROME_PATH=/usr/bin/chromium nice -n "${NICE:-0}" "$here/node_modules/.bin/lighthouse" "http://127.0.0.1:$port/" $preset \
            --chrome-flags="--headless=new --no-sandbox --disable-gpu" \
            --only-categories=performance,accessibility,best-practices,seo \
            --output=json --output-path="$out/$form-$run.json" --save-assets --quiet
        echo "$form run $run (niceness ${NICE:-0}; load average before: $before, after: $(load)):"
        node "$here/summary.mjs" "$out/$form-$run.json" "$out/$form-$run-0.trace.json" "  "
        run=$((run + 1))
    done
done

# The bytes before the title, from the page measurements (no processor pairs).
node "$repo/measure/measure-web-page.mjs" "$site" 1 0 | grep '^bytes before the title'
