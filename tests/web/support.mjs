// What the browser tests share: the built site on a local server, Debian's Chromium through
// playwright-core, and the page's probes into the running game.
import { accessSync, constants, existsSync } from 'node:fs';
import { delimiter, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { after, before } from 'node:test';
import { inflateSync } from 'node:zlib';

import { chromium } from 'playwright-core';

import { startServer } from '../../tools/serve-web.mjs';
import { launchFirefox } from './firefox.mjs';

const here = fileURLToPath(new URL('.', import.meta.url));
export const siteDir = resolve(process.env.POPDOME_WEB_SITE || join(here, '../../build/web/site'));

// POPDOME_CHROMIUM names the browser; otherwise the first Chromium on the PATH.
export function chromiumPath() {
  if (process.env.POPDOME_CHROMIUM) return process.env.POPDOME_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const file = join(dir, name);
      try {
        accessSync(file, constants.X_OK);
        return file;
      } catch {
        // not here
      }
    }
  }
  throw new Error('no Chromium on the PATH (Debian: apt-get install chromium), nor in POPDOME_CHROMIUM');
}

export async function startSite() {
  if (!existsSync(join(siteDir, 'index.html'))) throw new Error(`no web build in ${siteDir} (cmake --preset web && cmake --build --preset web)`);
  return startServer({ root: siteDir, port: 0 });
}

// The browser engine the tests run in: POPDOME_BROWSER=firefox for Debian's Firefox ESR
// (under Xvfb), Chromium otherwise.
export const engine = process.env.POPDOME_BROWSER === 'firefox' ? 'firefox' : 'chromium';

// Chromium's sandbox cannot start as root; anyone else keeps it.
export function launchBrowser() {
  if (engine === 'firefox') return launchFirefox();
  const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  // Names resolve to nothing but this machine: the game's links never leave it in a test.
  const localOnly = '--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1';
  return chromium.launch({ executablePath: chromiumPath(), chromiumSandbox: !isRoot, args: [localOnly] });
}

// The site and the browser for one test file: started before its tests, closed after them.
export function siteAndBrowser() {
  const shared = {};
  before(async () => {
    shared.site = await startSite();
    shared.browser = await launchBrowser();
  });
  after(async () => {
    await shared.browser?.close();
    shared.site?.server.close();
  });
  return shared;
}

export const PORTRAIT = { width: 390, height: 844 };
export const LANDSCAPE = { width: 844, height: 390 };

export function phone(browser, { scale = 2, ...options } = {}) {
  return browser.newContext({ viewport: PORTRAIT, deviceScaleFactor: scale, isMobile: true, hasTouch: true, ...options });
}

// The page helpers, installed before the page's own scripts run.
function installProbes() {
  const call = (fn, arg) => JSON.parse(Module.UTF8ToString(Module.ccall(fn, 'number', arg === undefined ? [] : ['string'], arg === undefined ? [] : [arg])));
  window.popdome = {
    started: () => performance.getEntriesByName('popdome-first-frame').length > 0,
    probe: (name) => call('popdome_probe', name),
    find: (text) => call('popdome_find', text),
    stats: () => call('popdome_stats'),
    moveOnto: (name, target) => JSON.parse(Module.UTF8ToString(Module.ccall('popdome_move_onto', 'number', ['string', 'string'], [name, target]))),
    pref: (key) => localStorage.getItem('popdome.' + key),
  };
}

// Opens the game and waits for its first picture; console lines are kept on the page object.
export async function openGame(context, url) {
  const page = await context.newPage();
  page.consoleLines = [];
  page.on('console', (m) => page.consoleLines.push(m.text()));
  page.on('pageerror', (e) => page.consoleLines.push('page error: ' + e.message));
  await page.addInitScript(installProbes);
  await page.goto(url);
  await waitForStart(page);
  return page;
}

export async function waitForStart(page) {
  await page.waitForFunction(() => window.popdome.started(), null, { timeout: 30000 });
}

export const probe = (page, name) => page.evaluate((n) => window.popdome.probe(n), name);
export const find = (page, text) => page.evaluate((t) => window.popdome.find(t), text);
export const stats = (page) => page.evaluate(() => window.popdome.stats());
export const pref = (page, key) => page.evaluate((k) => window.popdome.pref(k), key);

// Waits until the named object's probe passes `test` (a function of the probe, run in the page).
export async function waitForObject(page, name, test, timeout = 15000) {
  const handle = await page.waitForFunction(
    ([n, source]) => {
      const p = window.popdome.probe(n);
      return new Function('p', 'return (' + source + ')(p)')(p) ? p : null;
    },
    [name, test.toString()],
    { timeout, polling: 50 });
  return handle.jsonValue();
}

export async function waitForPref(page, key, stored, timeout = 15000) {
  await page.waitForFunction(([k, v]) => window.popdome.pref(k) === v, [key, stored], { timeout, polling: 50 });
}

// A finger on the named object's screen point, once the object takes presses and has stopped
// moving (buttons slide in for a while after a screen change; a tap on a moving one may miss).
export async function tapObject(page, name) {
  const ready = (o) => o.found && o.active && o.pressable && o.screen;
  let p = await waitForObject(page, name, ready);
  for (let i = 0; i < 40; ++i) {
    await page.waitForTimeout(50);
    const now = await waitForObject(page, name, ready);
    const still = Math.hypot(now.screen[0] - p.screen[0], now.screen[1] - p.screen[1]) < 0.5;
    p = now;
    if (still) break;
  }
  const box = await page.locator('#canvas').boundingBox();
  await page.touchscreen.tap(box.x + p.screen[0], box.y + p.screen[1]);
  return p;
}

// Start, then the first touch on the water: a game is running.
export async function toRunScreen(page) {
  await tapObject(page, 'btStart');
  await waitForPref(page, 'game_status', 's:onHelp');
  await tapObject(page, 'btPanel');
  await waitForPref(page, 'game_status', 's:onRun');
}

// The page as seen, decoded: { width, height, at(x, y) -> [r, g, b] } in screenshot pixels.
export async function screenshot(page, path) {
  return decodePng(await page.screenshot({ path }));
}

export function decodePng(buffer) {
  let at = 8;
  let width = 0, height = 0, channels = 0;
  const data = [];
  while (at < buffer.length) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('ascii', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('only 8-bit, non-interlaced PNGs are read here');
      channels = { 2: 3, 6: 4 }[body[9]];
      if (!channels) throw new Error('only RGB and RGBA PNGs are read here');
    } else if (type === 'IDAT') {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const corner = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      let v = line[i];
      if (filter === 1) v += left;
      else if (filter === 2) v += up;
      else if (filter === 3) v += (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - corner;
        const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - corner);
        v += pa <= pb && pa <= pc ? left : pb <= pc ? up : corner;
      }
      pixels[y * stride + i] = v & 255;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = (Math.round(y) * width + Math.round(x)) * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// The share of pixels in a square around a CSS point (of a page shot at `scale`) that pass `test`.
export function shareAround(image, point, scale, test, radius = 12) {
  let hits = 0, all = 0;
  for (let dy = -radius; dy <= radius; dy += 2) {
    for (let dx = -radius; dx <= radius; dx += 2) {
      all += 1;
      if (test(image.at((point[0] + dx) * scale, (point[1] + dy) * scale))) hits += 1;
    }
  }
  return hits / all;
}
