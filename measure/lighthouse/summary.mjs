// Prints one line of a Lighthouse report (JSON) and, beside it, what the
// report's trace says painted the largest contentful paint: Lighthouse
// 12.2.3's own audit of that element fails on newer Chromium traces. When
// performance is short of 100, the metrics that lost points and the main
// thread's longest tasks follow, with the report's benchmark index (the
// machine's speed as Lighthouse measured it at the start of the run), so
// that a loaded machine can be told from a slow page.
//
//   node measure/lighthouse/summary.mjs report.json [trace.json] [label]
import fs from 'node:fs';

const [reportFile, traceFile, label = ''] = process.argv.slice(2);
const report = JSON.parse(fs.readFileSync(reportFile, 'utf8'));
const { audits } = report;
const score = (id) => (report.categories[id] ? Math.round(100 * report.categories[id].score) : '-');
const ms = (id) => Math.round(audits[id].numericValue);

function lcpElement() {
  if (!traceFile) return 'unknown';
  const trace = JSON.parse(fs.readFileSync(traceFile, 'utf8'));
  const events = trace.traceEvents || trace;
  const last = (name) => events.filter((e) => e.name === name).at(-1)?.args?.data;
  const lcp = last('largestContentfulPaint::Candidate');
  if (!lcp) return 'none';
  const image = last('LargestImagePaint::Candidate');
  const url = lcp.type === 'image' && image ? ` ${new URL(image.imageUrl).pathname}` : '';
  return `${lcp.nodeName}${url} (${lcp.type}, ${lcp.size} px²)`;
}

const observed = audits.metrics.details.items[0];
console.log(`${label}performance ${score('performance')}, accessibility ${score('accessibility')}, `
  + `best practices ${score('best-practices')}, SEO ${score('seo')}; `
  + `FCP ${ms('first-contentful-paint')} ms, LCP ${ms('largest-contentful-paint')} ms `
  + `(observed ${Math.round(observed.observedLargestContentfulPaint)} ms), TBT ${ms('total-blocking-time')} ms, `
  + `CLS ${audits['cumulative-layout-shift'].numericValue.toFixed(3)}, SI ${ms('speed-index')} ms; `
  + `benchmark index ${Math.round(report.environment.benchmarkIndex)}; LCP element ${lcpElement()}`);

if (report.categories.performance && report.categories.performance.score < 1) {
  const lost = report.categories.performance.auditRefs.filter((ref) => ref.weight > 0 && audits[ref.id].score < 1)
    .map((ref) => `${ref.id} ${audits[ref.id].displayValue} (score ${audits[ref.id].score})`);
  console.log(`  points lost on: ${lost.join(', ')}`);
  const tasks = (audits['long-tasks'].details?.items || []).slice(0, 5)
    .map((t) => `${Math.round(t.duration)} ms at ${Math.round(t.startTime)} (${t.url.replace(/^https?:\/\/[^/]+/, '')})`);
  console.log(`  longest main-thread tasks, as simulated: ${tasks.join('; ')}`);
}
for (const id of ['accessibility', 'best-practices', 'seo']) {
  const failing = (report.categories[id]?.auditRefs || [])
    .filter((ref) => ref.weight > 0 && audits[ref.id].score !== null && audits[ref.id].score < 1).map((ref) => ref.id);
  if (failing.length) console.log(`  ${id} fails: ${failing.join(', ')}`);
}
