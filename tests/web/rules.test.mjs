// 遊び方 on the page reads what design/rules.json says, which the desktop's
// rules window reads too: the same title, button, note, headings and
// paragraphs, in the same order, and the panel is named by its title.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { serve, launch, openGame, repoRoot, siteDir, siteBuilt, until } from './harness.mjs';

const skip = !siteBuilt() && `no page built in ${siteDir}`;

test('遊び方 reads the rules source, piece by piece', { skip, timeout: 60000 }, async (t) => {
  const server = await serve(siteDir);
  const browser = await launch();
  t.after(async () => { await browser.close(); await server.close(); });
  const rules = JSON.parse(fs.readFileSync(path.join(repoRoot, 'design/rules.json'), 'utf8'));
  const expected = [['H2', rules.title], ['BUTTON', rules.close], ['P', rules.note]];
  for (const section of rules.sections) expected.push(['H3', section.heading], ['P', section.text]);

  const { page, seen } = await openGame(browser, server.url);
  await page.click('#rules-link');
  await until(page, () => !document.getElementById('rules').hidden);
  const read = await page.$eval('#rules', (panel) => [...panel.children].map((el) => [el.tagName, el.textContent]));
  assert.deepEqual(read, expected);
  // As a screen reader finds it: the dialog its title names.
  const dialog = await page.$(`::-p-aria([name="${rules.title}"][role="dialog"])`);
  assert.equal(await dialog?.evaluate((el) => el.id), 'rules');
  assert.deepEqual([...seen.errors, ...seen.console, ...seen.failed], []);
});
