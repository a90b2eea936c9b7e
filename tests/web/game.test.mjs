// The web build in a real Chromium: a phone loads the game, taps its buttons, turns, reloads,
// goes offline, shares a result, and the browser's storage keeps what the game wrote.
import assert from 'node:assert/strict';
import { after, afterEach, before, beforeEach, describe, test } from 'node:test';
import { cpSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { mkdirSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';

import { startServer } from '../../tools/serve-web.mjs';
import {
  LANDSCAPE, decodePng, find, launchBrowser, siteDir, openGame, phone, pref, probe, screenshot, shareAround, startSite, stats, tapObject, toRunScreen,
  waitForObject, waitForPref, waitForStart,
} from './support.mjs';

const shots = process.env.POPDOME_WEB_SHOTS || fileURLToPath(new URL('../../build/web/shots', import.meta.url));
mkdirSync(shots, { recursive: true });

let site, browser;
before(async () => {
  site = await startSite();
  browser = await launchBrowser();
});
after(async () => {
  await browser?.close();
  site?.server.close();
});

// Faces of the begin screen as the renderer shades them: green start, red close, orange
// buttons; and the water.
const startGreen = ([r, g, b]) => g > r + 40 && g > b + 40;
const closeRed = ([r, g, b]) => r > g + 60 && r > b + 60;
const buttonOrange = ([r, g, b]) => r > b + 100 && g > b + 60;
const waterBlue = ([r, g, b]) => b > r + 60;

async function canvasPoint(page, object) {
  const box = await page.locator('#canvas').boundingBox();
  return [box.x + object.screen[0], box.y + object.screen[1]];
}

// The bubbles of the field, by position, in a stable order.
async function bubbleField(page) {
  const { objects } = await find(page, '(Bubs)');
  return objects.map((o) => o.position.map((v) => Math.round(v * 100) / 100)).sort((a, b) => a[0] - b[0] || a[2] - b[2]);
}

describe('a phone', () => {
  test('loads the game onto the begin screen, drawn at the screen\'s own pixels, with no close face', async () => {
    const context = await phone(browser, { scale: 3 });
    const page = await openGame(context, site.url);
    await waitForPref(page, 'game_status', 's:onBegin');
    const s = await stats(page);
    assert.equal(s.webBuild, true);
    assert.deepEqual([s.width, s.height], [390 * 3, 844 * 3]);
    assert.equal(await page.locator('#loading').getAttribute('class'), 'done');
    assert.equal(await page.locator('.bar').getAttribute('aria-valuenow'), '100');

    const start = await waitForObject(page, 'btStartCapture', (p) => p.active && p.screen);
    const close = await probe(page, 'btCloseCapture');
    assert.equal(close.visible, false, 'the web build shows no close face');
    const image = await screenshot(page, join(shots, 'begin-portrait.png'));
    assert.ok(shareAround(image, await canvasPoint(page, start), 3, startGreen) > 0.4, 'the start face is drawn at its screen point');
    if (close.screen) assert.equal(shareAround(image, await canvasPoint(page, close), 3, closeRed), 0, 'no close face is drawn');
    await context.close();
  });

  test('draws the diagnostic label only when its address asks for it', async () => {
    for (const [query, shown] of [['', false], ['?diagnostics', true]]) {
      const context = await phone(browser);
      const page = await openGame(context, site.url + query);
      await waitForPref(page, 'game_status', 's:onBegin');
      const info = await waitForObject(page, 'txtAdsInfo', (p) => p.text && p.text.startsWith('Directional Light.enabled'));
      assert.equal(info.visible, shown, query || 'no query');
      await context.close();
    }
  });

  test('taps start: the help screen, then a game whose timer counts down from 0:15', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await toRunScreen(page);
    await waitForObject(page, 'txtTime', (p) => p.text === '0:15');
    await waitForObject(page, 'txtTime', (p) => p.text === '0:14', 3000);
    // The taps moved neither the page nor its zoom.
    const view = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport.scale]);
    assert.deepEqual(view, [0, 0, 1]);
    await context.close();
  });

  test('stays in the game when the close button is pressed: a page has nothing to quit to', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await tapObject(page, 'btClose');
    const before = (await stats(page)).gameTime;
    await page.waitForTimeout(500);
    const after = await stats(page);
    assert.ok(after.running && after.gameTime > before, 'frames go on');
    assert.equal(await pref(page, 'game_status'), 's:onBegin');
    await context.close();
  });

  test('opens its sound at the first touch, in time for the click that touch makes', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    // The title's sound, 1.7 s in, comes before any gesture: it is skipped, not kept for later.
    await page.waitForTimeout(2500);
    assert.equal(await page.evaluate(() => typeof AL === 'undefined' || !AL.currentCtx), true, 'no sound before a gesture');
    await tapObject(page, 'btScore');
    await waitForPref(page, 'game_status', 's:onHighScores');
    // The scores button's click went to a source of the context that touch opened.
    await page.waitForFunction(() => Object.values(AL.currentCtx.sources).some((s) => s.bufQueue.some((b) => b.id)), null, { timeout: 5000 });
    await context.close();
  });

  test('starts its sound again with a touch whenever the browser holds it back', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    const sound = () => page.evaluate(() => AL.currentCtx.audioCtx.state);
    await tapObject(page, 'btStart');
    await waitForPref(page, 'game_status', 's:onHelp');
    // The browser's own click after the tap comes late; let it land before holding the sound back.
    await page.waitForTimeout(500);
    await page.evaluate(() => AL.currentCtx.audioCtx.suspend());
    assert.equal(await sound(), 'suspended');
    const box = await page.locator('#canvas').boundingBox();
    await page.touchscreen.tap(box.x + 10, box.y + box.height - 10);
    await page.waitForFunction(() => AL.currentCtx.audioCtx.state === 'running', null, { timeout: 5000 });
    assert.equal(await page.evaluate(() => navigator.userActivation.hasBeenActive), true);
    await context.close();
  });

  test('turned to landscape moves the camera to the landscape viewpoint and redraws at the new size', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await waitForPref(page, 'game_status', 's:onBegin');
    await page.setViewportSize(LANDSCAPE);
    await waitForPref(page, 'ScreenOrientation', 's:Landscape');
    const camera = await waitForObject(page, 'Main Camera', (p) => p.position[0] === 477);
    assert.deepEqual(camera.position, [477, 333, 668]);
    const s = await stats(page);
    assert.deepEqual([s.width, s.height], [844 * 2, 390 * 2]);
    // A phone's layout may settle a while after the turn, with no event of its own.
    await page.evaluate(() => { document.getElementById('stage').style.bottom = '40px'; });
    await page.waitForFunction(() => window.popdome.stats().height === (390 - 40) * 2, null, { timeout: 5000 });
    await page.evaluate(() => { document.getElementById('stage').style.bottom = ''; });
    await page.waitForFunction(() => window.popdome.stats().height === 390 * 2, null, { timeout: 5000 });

    const start = await waitForObject(page, 'btStartCapture', (p) => p.active && p.screen);
    const image = await screenshot(page, join(shots, 'begin-landscape.png'));
    assert.equal(image.width, 844 * 2);
    assert.ok(shareAround(image, await canvasPoint(page, start), 2, startGreen) > 0.4, 'the start face is drawn at its new screen point');
    await context.close();
  });

  test('at rest at 2x lays its kept picture over the canvas\'s small water, and drops it for the next screen', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await waitForPref(page, 'game_status', 's:onBegin');
    const start = await waitForObject(page, 'btStartCapture', (p) => p.active && p.screen);
    const sound = await probe(page, 'btSoundCapture');
    // The layer's pixels, and its box on the page in device pixels.
    const layers = () => page.evaluate(() => {
      const canvas = document.getElementById('canvas'), kept = document.getElementById('kept-picture');
      const shown = kept && getComputedStyle(kept).display !== 'none';
      const box = kept.getBoundingClientRect();
      const onPage = [box.width, box.height].map((v) => v * devicePixelRatio);
      return { canvas: [canvas.width, canvas.height], kept: shown ? [kept.width, kept.height] : null, onPage };
    });
    await page.waitForFunction(() => document.getElementById('canvas').width === 390, null, { timeout: 10000 });
    const shown = await layers();
    assert.deepEqual(shown.canvas, [390, 844]);
    // Only the box of the picture that shows anything, drawn pixel for pixel: the title and
    // buttons lie in the middle of the screen.
    assert.deepEqual(shown.onPage, shown.kept, 'the layer is shown pixel for pixel');
    assert.ok(shown.kept[0] * shown.kept[1] < 0.5 * 780 * 1688, `the layer covers less than half the screen: ${shown.kept}`);
    const image = await screenshot(page, join(shots, 'begin-at-rest.png'));
    // The layer's opaque pixels are on the screen as they are, where they are: not moved by a
    // pixel, nor blurred.
    const opaque = await page.evaluate(() => {
      const kept = document.getElementById('kept-picture'), box = kept.getBoundingClientRect();
      const data = kept.getContext('2d').getImageData(0, 0, kept.width, kept.height).data;
      const found = [];
      for (let y = 0; y < kept.height; y += 5)
        for (let x = 0; x < kept.width; x += 7) {
          const i = (y * kept.width + x) * 4;
          if (data[i + 3] === 255) found.push({ at: [box.left * devicePixelRatio + x, box.top * devicePixelRatio + y], rgb: [data[i], data[i + 1], data[i + 2]] });
        }
      return found;
    });
    assert.ok(opaque.length > 1000, `the title and buttons are opaque: ${opaque.length}`);
    const moved = opaque.filter(({ at, rgb }) => image.at(...at).some((c, i) => Math.abs(c - rgb[i]) > 1));
    assert.deepEqual(moved.slice(0, 3), [], `${moved.length} of ${opaque.length} opaque pixels differ on the screen`);
    assert.ok(shareAround(image, await canvasPoint(page, start), 2, startGreen) > 0.4, 'the start face is drawn at its screen point');
    assert.ok(shareAround(image, await canvasPoint(page, sound), 2, buttonOrange) > 0.4, 'the sound face is drawn at its screen point');
    assert.ok(shareAround(image, [195, 800], 2, waterBlue) > 0.9, 'the water shows below the buttons');

    await tapObject(page, 'btStart');
    await waitForPref(page, 'game_status', 's:onHelp');
    await page.waitForTimeout(1000);
    const help = await screenshot(page);
    assert.equal(shareAround(help, await canvasPoint(page, sound), 2, buttonOrange), 0, 'no begin screen is left over the help screen');
    assert.ok(shareAround(help, await canvasPoint(page, sound), 2, waterBlue) > 0.9, 'the help screen\'s water is there');
    // A run changes its picture every frame: drawn whole, at the screen's pixels, nothing over it.
    await tapObject(page, 'btPanel');
    await waitForPref(page, 'game_status', 's:onRun');
    await page.waitForFunction(() => {
      const canvas = document.getElementById('canvas'), kept = document.getElementById('kept-picture');
      return canvas.width === 780 && getComputedStyle(kept).display === 'none';
    }, null, { timeout: 5000 });
    await context.close();
  });

  test('keeps its settings and records in localStorage across a reload', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await tapObject(page, 'btSound');
    await waitForPref(page, 'SoundOnOff', 's:Off');
    await toRunScreen(page);
    // The timer runs out: the game over writes the records. A wave the fly clears by chance gives
    // it 15 s more, and a loaded machine draws slower frames, so allow for both.
    await waitForPref(page, 'game_status', 's:onGameOver', 60000);
    const records = await page.evaluate(() => Object.entries(localStorage).filter(([k]) => k.startsWith('popdome.HighDay')));
    assert.ok(records.length > 0, 'the game over wrote records');

    await page.reload();
    await waitForStart(page);
    await waitForPref(page, 'game_status', 's:onBegin');
    for (const [key, value] of records) assert.equal(await page.evaluate((k) => localStorage.getItem(k), key), value, key);
    assert.equal(await pref(page, 'SoundOnOff'), 's:Off');
    const sound = await waitForObject(page, 'btSoundCapture', (p) => p.material === 'Materials/btns/mute');
    assert.equal(sound.material, 'Materials/btns/mute', 'the game read the setting back');
    await context.close();
  });

  test('paused, then reloaded: the pause screen rebuilds the same field of bubbles', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await toRunScreen(page);
    await page.waitForFunction(() => window.popdome.find('(Bubs)').count > 0, null, { timeout: 10000 });
    await tapObject(page, 'btPause');
    await waitForPref(page, 'game_status', 's:onPause');
    const field = await bubbleField(page);
    assert.ok(field.length > 0);

    await page.reload();
    await waitForStart(page);
    assert.equal(await pref(page, 'game_status'), 's:onPause');
    await page.waitForFunction((n) => window.popdome.find('(Bubs)').count === n, field.length, { timeout: 5000 });
    assert.deepEqual(await bubbleField(page), field);
    await context.close();
  });

  test('plays offline once it has loaded', async () => {
    // A server of its own, stopped once the worker keeps the game: every request then fails as
    // it does offline.
    const own = await startServer({ root: siteDir, port: 0 });
    const context = await phone(browser);
    const page = await openGame(context, own.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 10000 });
    own.server.close();
    own.server.closeAllConnections();
    await page.reload();
    await waitForStart(page);
    await waitForPref(page, 'game_status', 's:onBegin');
    await context.close();
  });
});

describe('leaving and coming back', () => {
  // The page as the browser hides it; headless Chromium never hides a page by itself.
  const hide = (page, event) => page.evaluate((type) => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    (type === 'pagehide' ? window : document).dispatchEvent(new Event(type));
  }, event);
  const show = (page) => page.evaluate(() => {
    delete document.visibilityState;
    delete document.hidden;
    document.dispatchEvent(new Event('visibilitychange'));
  });

  for (const event of ['visibilitychange', 'pagehide']) {
    test(`a game is paused by ${event}, its snapshot stored, and the pause screen waits on return`, async () => {
      const context = await phone(browser);
      const page = await openGame(context, site.url);
      await toRunScreen(page);
      await page.waitForFunction(() => window.popdome.find('(Bubs)').count > 0, null, { timeout: 10000 });
      await hide(page, event);
      assert.equal(await pref(page, 'game_status'), 's:onPause');
      assert.equal(await pref(page, 'paused'), 's:true');
      const bubbles = (await find(page, '(Bubs)')).count;
      const snapshot = await pref(page, 'sostoyanie_bubs_arr');
      assert.equal(snapshot.slice(2).split('_').length - 1, bubbles, snapshot);

      await show(page);
      await waitForObject(page, 'btResume', (p) => p.active && p.pressable && p.screen);
      const time = await probe(page, 'txtTime');
      await page.waitForTimeout(1200);
      assert.equal((await probe(page, 'txtTime')).text, time.text, 'the clock stands still');
      await tapObject(page, 'btResume');
      await waitForPref(page, 'game_status', 's:onRun');
      await context.close();
    });
  }

  test('a lost GL context pauses the game; once restored the game is drawn again', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await toRunScreen(page);
    // The help screen has left: a pause freezes whatever is still moving.
    await page.waitForTimeout(1500);
    await page.evaluate(() => {
      window.lostContext = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
      window.lostContext.loseContext();
    });
    await page.waitForFunction(() => !window.popdome.stats().drawing, null, { timeout: 5000 });
    assert.equal(await pref(page, 'game_status'), 's:onPause');
    assert.equal(await pref(page, 'paused'), 's:true');

    await page.evaluate(() => window.lostContext.restoreContext());
    await page.waitForFunction(() => window.popdome.stats().drawing, null, { timeout: 10000 });
    const resume = await waitForObject(page, 'btResume', (p) => p.active && p.pressable && p.screen);
    await page.waitForTimeout(300);
    const image = await screenshot(page, join(shots, 'context-restored.png'));
    assert.ok(shareAround(image, await canvasPoint(page, resume), 2, startGreen) > 0.4, 'the green resume face is drawn');
    assert.deepEqual(page.consoleLines.filter((l) => /error/i.test(l)), []);
    await context.close();
  });
});

describe('a new build', () => {
  // A copy of the site for each test to publish a new build into: every file the same but the
  // build's name and a mark in the page.
  let copy, server;
  beforeEach(async () => {
    copy = mkdtempSync(join(tmpdir(), 'popdome-site-'));
    cpSync(siteDir, copy, { recursive: true });
    server = await startServer({ root: copy, port: 0 });
  });
  afterEach(() => {
    server?.server.close();
    rmSync(copy, { recursive: true, force: true });
  });
  function publish() {
    const edit = (file, change) => writeFileSync(join(copy, file), change(readFileSync(join(copy, file), 'utf8')));
    edit('sw.js', (t) => t.replace(/const BUILD = '([^']*)'/, "const BUILD = '$1-next'"));
    edit('build.txt', (t) => t.trim() + '-next\n');
    edit('index.html', (t) => t.replace(/name: "([^"]*)"/, 'name: "$1-next"').replace('<head>', '<head>\n<meta name="popdome-test-build" content="next">'));
  }
  // The new build's worker is registered under the address keyed by its name.
  async function waitForNewBuildKept(page) {
    for (let i = 0; i < 150; ++i) {
      if (await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => !!r?.active?.scriptURL.includes('-next')))) return;
      await page.waitForTimeout(100);
    }
    throw new Error('the new build was not kept');
  }
  const isNext = (page) => page.evaluate(() => document.querySelector('meta[name=popdome-test-build]') !== null);
  // A load may find the new build taking over and load once more before the game starts; each
  // look is bounded, as a page that is loading again cannot answer.
  async function load(page) {
    await page.reload();
    await untilStarted(page);
  }
  async function untilStarted(page) {
    const look = () => Promise.race([page.evaluate(() => performance.getEntriesByName('popdome-first-frame').length > 0), new Promise((resolve) => setTimeout(() => resolve(false), 2000))]);
    for (let i = 0; i < 60; ++i) {
      try {
        if (await look()) return;
      } catch {
        // the page is loading again
      }
      await page.waitForTimeout(100);
    }
    throw new Error('the game did not start');
  }

  test('reaches a returning player by the second or third load, never during a game', async () => {
    const context = await phone(browser);
    const page = await openGame(context, server.url);
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });

    publish();
    await load(page);
    if (!(await isNext(page))) {
      // This page plays the old build: a game on it goes on while the new build is kept.
      await page.evaluate(() => { window.sameDocument = true; });
      await toRunScreen(page);
      await waitForNewBuildKept(page);
      await page.waitForTimeout(1000);
      assert.equal(await page.evaluate(() => window.sameDocument), true, 'the page was not reloaded');
      assert.equal(await pref(page, 'game_status'), 's:onRun');
      assert.equal(await isNext(page), false);
      // Left by the next load, the game is paused and comes back on the new build.
      await load(page);
      assert.equal(await isNext(page), true, 'the third load plays the new build');
      assert.equal(await pref(page, 'game_status'), 's:onPause');
    }
    await context.close();
  });

  test('a page still loading when the new build takes over loads again, all of it from the new build', async () => {
    const context = await phone(browser);
    const playing = await openGame(context, server.url);
    await playing.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 15000 });
    // A second tab whose first load holds its download of the game until a new build takes over.
    const loading = await context.newPage();
    await loading.addInitScript(() => {
      if (sessionStorage.getItem('held')) return;
      sessionStorage.setItem('held', 'yes');
      const realFetch = window.fetch;
      const takenOver = new Promise((resolve) => {
        navigator.serviceWorker.addEventListener('controllerchange', resolve);
        setTimeout(resolve, 20000);
      });
      window.fetch = (url, ...rest) => (/popdome\.(wasm|data)$/.test(String(url)) ? takenOver : Promise.resolve()).then(() => realFetch(url, ...rest));
    });
    await loading.goto(server.url);
    await loading.waitForFunction(() => navigator.serviceWorker.controller !== null);
    publish();
    await load(playing);
    await untilStarted(loading);
    assert.equal(await isNext(loading), true, 'the tab that was loading plays the new build');
    await context.close();
  });
});

describe('a browser without WebGL2', () => {
  test('is told so in plain words before the game\'s code and data are downloaded', async () => {
    const context = await phone(browser);
    await context.addInitScript(() => {
      const real = HTMLCanvasElement.prototype.getContext;
      HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
        if (kind !== 'webgl2') return real.call(this, kind, ...rest);
        const e = new Event('webglcontextcreationerror');
        e.statusMessage = 'WebGL2 is blocked on this machine';
        this.dispatchEvent(e);
        return null;
      };
    });
    const page = await context.newPage();
    const requested = [];
    page.on('request', (r) => requested.push(new URL(r.url()).pathname));
    await page.goto(site.url);
    await page.waitForSelector('#loading.failed');
    const message = await page.locator('#status').textContent();
    assert.match(message, /needs WebGL 2/);
    assert.match(message, /\(the browser says: WebGL2 is blocked on this machine\)/);
    assert.match(message, /Try /);
    assert.equal(await page.locator('.bar').isVisible(), false, 'no loading bar');
    assert.deepEqual(requested.filter((p) => p === '/popdome.wasm' || p === '/popdome.data'), []);
    const bytes = await page.evaluate(() => [...performance.getEntriesByType('navigation'), ...performance.getEntriesByType('resource')]
      .reduce((sum, e) => sum + e.transferSize, 0));
    assert.ok(bytes > 0 && bytes < 100 * 1024, `${bytes} bytes downloaded`);
    await context.close();
  });
});

// A game start asks for the ads; back on the begin screen the AD button shows the loaded one.
async function showInterstitial(page) {
  await toRunScreen(page);
  return interstitialAfterTheRun(page);
}

async function interstitialAfterTheRun(page) {
  await tapObject(page, 'btPause');
  await tapObject(page, 'btBack');
  await waitForPref(page, 'game_status', 's:onBegin');
  await page.waitForTimeout(1200);
  await tapObject(page, 'cubeAds');
  await page.waitForFunction(() => window.popdome.stats().ads.interstitial !== null, null, { timeout: 5000 });
  return (await stats(page)).ads.interstitial;
}

// Brings every bubble to the fly's body until the waves have grown to `wave` bubbles. The wave
// is read in the same breath as the bubbles are moved, so no bubble of that wave is.
async function clearWavesTo(page, wave) {
  const reached = (target) => page.evaluate((t) => {
    if (Number(localStorage.getItem('popdome.bubbles_are_present').slice(2)) >= t) return true;
    for (const o of window.popdome.find('(Bubs)').objects) window.popdome.moveOnto(o.name, 'buratos');
    return false;
  }, target);
  for (let i = 0; i < 600 && !(await reached(wave)); ++i) await page.waitForTimeout(50);
  assert.equal(await pref(page, 'bubbles_are_present'), 'i:' + wave);
}

describe('the house ads', () => {
  test('cover the game with an interstitial whose click opens its link in a new tab', async () => {
    const context = await phone(browser);
    await context.route('https://example.com/**', (route) => route.fulfill({ contentType: 'text/html', body: '<p>ad</p>' }));
    const page = await openGame(context, site.url);
    const interstitial = await showInterstitial(page);
    await screenshot(page, join(shots, 'interstitial.png'));

    const box = await page.locator('#canvas').boundingBox();
    const c = interstitial.creative;
    const [popup] = await Promise.all([
      context.waitForEvent('page'),
      page.touchscreen.tap(box.x + c.x + c.width / 2, box.y + c.y + c.height / 2),
    ]);
    await popup.waitForLoadState();
    assert.equal(popup.url(), interstitial.link);
    await waitForPref(page, 'ClickedOnAds', 's:yes');
    await context.close();
  });
});

describe('the house ads in CSS pixels', () => {
  const css = (r) => Object.fromEntries(Object.entries(r).map(([k, v]) => [k, Math.round(v * 100) / 100]));
  for (const scale of [1, 2, 3]) {
    test(`give a phone a banner 50 CSS px tall from wave 10 on and the interstitial a close button of at least 44 CSS px at ${scale} pixels per CSS px`, async () => {
      const context = await phone(browser, { scale });
      const page = await openGame(context, site.url);
      await toRunScreen(page);
      await clearWavesTo(page, 10);
      const banner = await (await page.waitForFunction(() => window.popdome.stats().ads.banner, null, { timeout: 5000 })).jsonValue();
      assert.deepEqual(css(banner.rect), { x: 0, y: 0, width: 390, height: 50 });
      if (scale === 3) await screenshot(page, join(shots, 'banner-dpr3.png'));
      const { close } = await interstitialAfterTheRun(page);
      assert.ok(close.width >= 44 && close.height >= 44, JSON.stringify(close));
      assert.ok(close.x + close.width <= 390 && close.y >= 0, 'on screen');
      if (scale === 3) await screenshot(page, join(shots, 'interstitial-dpr3.png'));
      await context.close();
    });
  }
});

describe('the page', () => {
  test('can be added to a home screen and is described: a manifest with its icons, a description and a favicon', async () => {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(site.url);
    const href = await page.locator('link[rel=manifest]').getAttribute('href');
    const manifest = await (await page.request.get(new URL(href, site.url).href)).json();
    assert.equal(manifest.name, 'Pop Dome');
    assert.equal(manifest.display, 'fullscreen');
    const sizes = new Set();
    for (const icon of manifest.icons) {
      const response = await page.request.get(new URL(icon.src, site.url).href);
      assert.equal(response.status(), 200, icon.src);
      const png = await response.body();
      const [w, h] = [png.readUInt32BE(16), png.readUInt32BE(20)];
      assert.equal(`${w}x${h}`, icon.sizes, icon.src);
      sizes.add(icon.sizes);
    }
    assert.ok(sizes.has('192x192') && sizes.has('512x512'));

    assert.match(await page.locator('meta[name=description]').getAttribute('content'), /fly .* bubbles/);
    const favicon = await page.request.get(new URL('/favicon.ico', site.url).href);
    assert.equal(favicon.status(), 200);
    assert.deepEqual([...(await favicon.body()).subarray(0, 4)], [0, 0, 1, 0], 'an icon file');
    await context.close();
  });
});

describe('a failed download', () => {
  test('says why in place of the loading bar', async () => {
    const context = await phone(browser);
    await context.route('**/popdome.data', (route) => route.fulfill({ status: 404, body: 'gone' }));
    const page = await context.newPage();
    await page.goto(site.url);
    await page.waitForSelector('#loading.failed');
    assert.match(await page.locator('#status').textContent(), /cannot start: .*popdome\.data: 404/);
    await context.close();
  });
});

describe('the downloads', () => {
  test('are asked for before loader.js has arrived, and the game then starts', async () => {
    const context = await phone(browser);
    // loader.js is held back until the page has asked for both downloads: it never comes if only
    // it asks for them.
    let bothAsked;
    const asked = new Set(), held = new Promise((resolve) => { bothAsked = resolve; });
    const loader = readFileSync(join(siteDir, 'loader.js'), 'utf8');
    await context.route('**/loader.js', async (route) => {
      await held;
      route.fulfill({ contentType: 'text/javascript', body: loader });
    });
    const page = await context.newPage();
    page.on('request', (r) => {
      const path = new URL(r.url()).pathname;
      if (path === '/popdome.wasm' || path === '/popdome.data') asked.add(path);
      if (asked.size === 2) bothAsked();
    });
    await page.goto(site.url);
    await page.waitForFunction(() => performance.getEntriesByName('popdome-first-frame').length > 0);
    assert.deepEqual([...asked].sort(), ['/popdome.data', '/popdome.wasm']);
    await context.close();
  });
});

describe('a damaged store', () => {
  test('is read around: entries that do not decode are left out and written afresh', async () => {
    const context = await phone(browser);
    await context.addInitScript(() => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', 'yes');
      for (const [k, v] of [['SoundOnOff', 'Off'], ['myLevelName', 'x:Night'], ['bubbles_are_present', 'i:12abc'],
        ['bug_x', 'f:nan'], ['paused', 's']]) localStorage.setItem('popdome.' + k, v);
    });
    const page = await openGame(context, site.url);
    await waitForPref(page, 'game_status', 's:onBegin');
    assert.equal(await pref(page, 'SoundOnOff'), 's:On');
    assert.equal(await pref(page, 'myLevelName'), 's:Day');
    await context.close();
  });
});

describe('a store shared with other writers', () => {
  // The player's own data, written by an earlier visit.
  const own = [['SoundOnOff', 's:Off'], ['myLevelName', 's:Night'], ['ClickedOnAds', 's:yes'],
    ['HighDayScore1', 'i:80'], ['HighDayScore1DoneCount', 'i:2'], ['HighDayScore', 'i:80']];

  test('keeps the player\'s data whatever foreign entries sit beside it', async () => {
    const context = await phone(browser);
    await context.addInitScript((entries) => {
      if (sessionStorage.getItem('seeded')) return;
      sessionStorage.setItem('seeded', 'yes');
      for (const [k, v] of entries) localStorage.setItem('popdome.' + k, v);
      // Text no UTF-8 can hold: lone halves of surrogate pairs, in a value and in a key.
      localStorage.setItem('popdome.note', 's:\uD800');
      localStorage.setItem('popdome.\uDC00', 'i:1');
      localStorage.setItem('other.site', '\uD800\uDC00\uD800');
    }, own);
    const page = await openGame(context, site.url);
    await waitForPref(page, 'game_status', 's:onBegin');
    for (const [key, value] of own) assert.equal(await pref(page, key), value, key);
    const sound = await waitForObject(page, 'btSoundCapture', (p) => p.material === 'Materials/btns/mute');
    assert.equal(sound.material, 'Materials/btns/mute', 'the game read the setting back');
    assert.equal(await pref(page, 'note'), 's:\uD800', 'a foreign entry is left as it is');
    assert.equal(page.consoleLines.filter((l) => l.includes('refuses storage')).length, 0, page.consoleLines.join('\n'));
    await context.close();
  });

  test('writes nothing in a visit whose storage cannot be read', async () => {
    const context = await phone(browser);
    await context.addInitScript((entries) => {
      for (const [k, v] of entries) localStorage.setItem('popdome.' + k, v);
      // Reading the entries fails; writing would still work.
      Storage.prototype.key = () => {
        throw new DOMException('the entries cannot be listed', 'SecurityError');
      };
    }, own);
    const page = await openGame(context, site.url);
    await tapObject(page, 'btSound');
    await tapObject(page, 'btStart');
    await waitForObject(page, 'btPanel', (p) => p.pressable);
    const stored = await page.evaluate(() => Object.keys(localStorage).filter((k) => k.startsWith('popdome.')).sort());
    assert.deepEqual(stored, own.map(([k]) => 'popdome.' + k).sort(), 'no entry was added');
    for (const [key, value] of own) assert.equal(await pref(page, key), value, key);
    assert.equal(page.consoleLines.filter((l) => l.includes('refuses storage')).length, 1, page.consoleLines.join('\n'));
    await context.close();
  });
});

describe('a browser that refuses storage', () => {
  test('still runs the game, saying so once on the console', async () => {
    const context = await phone(browser);
    await context.addInitScript(() => {
      Object.defineProperty(window, 'localStorage', {
        get() {
          throw new DOMException('storage is disabled', 'SecurityError');
        },
      });
    });
    const page = await openGame(context, site.url);
    await tapObject(page, 'btStart');
    await waitForObject(page, 'btPanel', (p) => p.pressable);
    const refusals = page.consoleLines.filter((l) => l.includes('refuses storage'));
    assert.equal(refusals.length, 1, page.consoleLines.join('\n'));
    await context.close();
  });
});

// Sharing a result: the Web Share API gets the text and a PNG picture of the result; where the
// browser offers no sharing, the text goes to the clipboard and the game says so.
// A player whose best on Day is wave 37, with one bronze wreath.
function seedRecords() {
  if (sessionStorage.getItem('seeded')) return;
  sessionStorage.setItem('seeded', 'yes');
  for (const [k, v] of [['HighDayScore', 'i:37'], ['HighDayScore3', 'i:37'], ['HighDayScore3DoneCount', 'i:1']])
    localStorage.setItem('popdome.' + k, v);
}

// What a share sheet would be handed: the text, and each file's name, type and bytes.
function stubShare() {
  window.sharedWith = null;
  navigator.canShare = () => true;
  navigator.share = async (data) => {
    const files = await Promise.all((data.files || []).map(async (f) => ({
      name: f.name, type: f.type, bytes: Array.from(new Uint8Array(await f.arrayBuffer())),
    })));
    window.sharedWith = { text: data.text, files };
  };
}

async function saidLine(page, test) {
  await page.waitForFunction((source) => new Function('t', 'return (' + source + ')(t)')(window.popdome.probe('txtShareSaid').text),
    test.toString(), { timeout: 15000, polling: 50 });
  return (await probe(page, 'txtShareSaid')).text;
}

describe('sharing', () => {
  test('hands the Web Share API the best\'s text and a PNG picture of it from the high-score screen',
    async () => {
    const context = await phone(browser);
    await context.addInitScript(seedRecords);
    await context.addInitScript(stubShare);
    const page = await openGame(context, site.url);
    await tapObject(page, 'btScore');
    await waitForPref(page, 'game_status', 's:onHighScores');
    await tapObject(page, 'btShareHighScores');
    const shared = (await page.waitForFunction(() => window.sharedWith, null, { timeout: 15000 })).jsonValue();
    const { text, files } = await shared;
    assert.equal(text, 'I reached wave 37 on the Day level of Pop Dome and won the bronze wreath.');
    assert.equal(files.length, 1);
    assert.equal(files[0].type, 'image/png');
    const picture = decodePng(Buffer.from(files[0].bytes));
    assert.deepEqual([picture.width, picture.height], [600, 315]);
    assert.equal(await saidLine(page, (t) => t === 'shared'), 'shared');
    await context.close();
  });

  test('without the Web Share API copies the text of the game just over to the clipboard and says so', async () => {
    const context = await phone(browser);
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: site.url });
    await context.addInitScript(() => {
      delete Navigator.prototype.share;
      delete Navigator.prototype.canShare;
    });
    const page = await openGame(context, site.url);
    await toRunScreen(page);
    // The timer runs out; a wave cleared by chance or a loaded machine can make it longer.
    await waitForPref(page, 'game_status', 's:onGameOver', 60000);
    const wave = Number((await page.evaluate(() => localStorage.getItem('popdome.bubbles_are_present'))).slice(2));
    await tapObject(page, 'btShareGameOver');
    const line = await saidLine(page, (t) => t.includes('clipboard'));
    assert.equal(line, 'no sharing here: the text is copied to the clipboard');
    assert.equal(await page.evaluate(() => navigator.clipboard.readText()), `I reached wave ${wave} on the Day level of Pop Dome.`);
    await context.close();
  });
});

describe('a best run', () => {
  test('is kept in its own storage entry once a game raises the best, and watched after a reload', async () => {
    const context = await phone(browser);
    const page = await openGame(context, site.url);
    await toRunScreen(page);
    await waitForPref(page, 'game_status', 's:onGameOver', 60000);
    await page.waitForFunction(() => localStorage.getItem('popdome-best-run.Day'), null, { timeout: 5000 });
    const kept = await page.evaluate(() => localStorage.getItem('popdome-best-run.Day'));
    assert.match(kept, /^popdome-replay 1\nversion \S+\nseed \d+\n/);

    await page.reload();
    await waitForStart(page);
    await tapObject(page, 'btScore');
    await waitForPref(page, 'game_status', 's:onHighScores');
    await tapObject(page, 'btWatchBestRun');
    await waitForObject(page, 'txtWatchCaption', (p) => p.text === 'best run');
    await tapObject(page, 'btWatchSkip');
    await tapObject(page, 'btWatchBack');
    await waitForObject(page, 'btWatchBack', (p) => !p.found || !p.active);
    assert.equal(await pref(page, 'game_status'), 's:onHighScores');
    assert.equal(await page.evaluate(() => localStorage.getItem('popdome-best-run.Day')), kept);
    await context.close();
  });
});
