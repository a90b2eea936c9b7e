// The web bundle as a host gets it (tests/package/run): unpacked into a sub-folder of a static
// server, it plays from there, names its version everywhere, and asks for nothing outside it.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';

import { startServer } from '../../tools/serve-web.mjs';
import { launchBrowser, openGame, phone, probe } from './support.mjs';

const bundle = process.env.POPDOME_WEB_BUNDLE;
const version = process.env.POPDOME_VERSION;
const folder = 'games/popdome/';

let root, site, browser;
before(async () => {
  assert.ok(bundle && version, 'POPDOME_WEB_BUNDLE and POPDOME_VERSION name the bundle and its version');
  root = mkdtempSync(join(tmpdir(), 'popdome-bundle-'));
  mkdirSync(join(root, folder), { recursive: true });
  execFileSync('python3', ['-m', 'zipfile', '-e', bundle, join(root, folder)]);
  site = await startServer({ root, port: 0 });
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.server.close();
  if (root) rmSync(root, { recursive: true, force: true });
});

test('plays from a sub-folder with its version on the label, the manifest and the offline cache', async () => {
  const base = site.url + folder;
  const context = await phone(browser);
  const outside = [];
  context.on('request', (r) => {
    if (!r.url().startsWith(base) && !r.url().startsWith('data:') && !r.url().startsWith('blob:')) outside.push(r.url());
  });
  const page = await openGame(context, base);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
  assert.equal((await probe(page, 'txtVersion')).text, `ver ${version}`);
  const manifest = await page.evaluate(() => fetch(document.querySelector('link[rel=manifest]').href).then((r) => r.json()));
  assert.equal(manifest.version, version);
  const caches = await page.evaluate(() => window.caches.keys());
  assert.equal(caches.length, 1);
  assert.match(caches[0], new RegExp(`^popdome-${version.replaceAll('.', '\\.')}-[0-9a-f]{16}$`));
  assert.deepEqual(outside, [], 'every request stays inside the folder the bundle was unpacked into');
  await context.close();
});
