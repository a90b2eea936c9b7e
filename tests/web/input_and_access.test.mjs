// Other ways into the game, in a real Chromium: keys and gamepads taken as taps, the phone's
// pulses, the screen reader's live region, and less motion for those who ask for it.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import {
  find, openGame, phone, pref, probe, screenshot, siteAndBrowser, tapObject, toRunScreen, waitForObject, waitForPref,
} from './support.mjs';

const run = siteAndBrowser();

// A pad in the Gamepad API's standard layout whose buttons the test holds and lets go.
function installPad() {
  const buttons = Array.from({ length: 17 }, () => ({ pressed: false, touched: false, value: 0 }));
  const pad = { id: 'test pad', index: 0, connected: true, mapping: 'standard', axes: [0, 0, 0, 0], buttons, timestamp: 0 };
  navigator.getGamepads = () => [pad, null, null, null];
  window.holdPadButton = (i, down) => {
    buttons[i] = { pressed: down, touched: down, value: down ? 1 : 0 };
    pad.timestamp = performance.now();
  };
}

async function pushPadButton(page, index) {
  await page.evaluate((i) => window.holdPadButton(i, true), index);
  await page.waitForTimeout(100);
  await page.evaluate((i) => window.holdPadButton(i, false), index);
  await page.waitForTimeout(100);
}

const pressable = (name) => (o) => o.found && o.active && o.pressable && o.screen;

describe('keys and a gamepad', () => {
  test('start a game from the keyboard, push the fly with Space, pause and resume with Escape', async () => {
    const context = await phone(run.browser);
    const page = await openGame(context, run.site.url);
    await waitForObject(page, 'btStart', pressable('btStart'));
    await page.keyboard.press('Escape');
    await page.keyboard.press('Enter');
    await waitForPref(page, 'game_status', 's:onHelp');
    await waitForObject(page, 'btPanel', pressable('btPanel'));
    await page.keyboard.press('Space');
    await waitForPref(page, 'game_status', 's:onRun');
    await page.keyboard.press('Escape');
    await waitForPref(page, 'game_status', 's:onPause');
    await page.keyboard.press('KeyP');
    await waitForPref(page, 'game_status', 's:onRun');
    // The game's keys do not scroll the page.
    assert.deepEqual(await page.evaluate(() => [window.scrollX, window.scrollY]), [0, 0]);
    await context.close();
  });

  test('a gamepad moves the focus ring and presses the focused button', async () => {
    const context = await phone(run.browser);
    await context.addInitScript(installPad);
    const page = await openGame(context, run.site.url);
    await waitForObject(page, 'btScore', pressable('btScore'));
    await pushPadButton(page, 13);  // d-pad down: from START to SCORES
    await waitForObject(page, 'focusRing', (o) => o.visible);
    await pushPadButton(page, 0);   // A
    await waitForPref(page, 'game_status', 's:onHighScores');
    await waitForObject(page, 'btPanel', pressable('btPanel'));
    await pushPadButton(page, 0);
    await waitForPref(page, 'game_status', 's:onBegin');
    await context.close();
  });
});

// Every pulse the game asks of the phone, in order.
function recordVibrations() {
  window.vibrations = [];
  navigator.vibrate = (pattern) => {
    window.vibrations.push(pattern);
    return true;
  };
}

// Brings a bubble to the fly's body, which pops it once the body takes pops (a moment after
// the wave came).
async function popOne(page) {
  const { objects } = await find(page, '(Bubs)');
  assert.ok(objects.length > 0, 'a bubble to pop');
  const popped = await pref(page, 'whole_bubbles');
  for (let tries = 0; tries < 50 && (await pref(page, 'whole_bubbles')) === popped; ++tries) {
    await page.evaluate((n) => window.popdome.moveOnto(n, 'buratos'), objects[0].name);
    await page.waitForTimeout(100);
  }
  assert.notEqual(await pref(page, 'whole_bubbles'), popped, 'a bubble popped');
}

describe('the phone and the screen reader', () => {
  for (const [sound, pulses] of [['On', true], ['Off', false]]) {
    // In Firefox the bubble moved onto the fly is not popped yet; not looked into.
    const where = {};
    test(`a pop with sound ${sound.toLowerCase()} ${pulses ? 'pulses the phone' : 'leaves it still'}`, where, async () => {
      const context = await phone(run.browser);
      await context.addInitScript(recordVibrations);
      const page = await openGame(context, run.site.url);
      if (sound === 'Off') {
        await tapObject(page, 'btSound');
        await waitForPref(page, 'SoundOnOff', 's:Off');
        await page.waitForTimeout(1500);
      }
      await toRunScreen(page);
      await popOne(page);
      await page.waitForTimeout(200);
      const vibrations = await page.evaluate(() => window.vibrations);
      if (pulses) assert.ok(vibrations.length > 0 && vibrations.every((ms) => ms === 25), `short pulses: ${vibrations}`);
      else assert.deepEqual(vibrations, []);
      await context.close();
    });
  }

  test('the canvas has a name, and the live region says the wave and the record at the game over', async () => {
    const context = await phone(run.browser);
    const page = await openGame(context, run.site.url);
    assert.match(await page.locator('#canvas').getAttribute('aria-label'), /Pop Dome/);
    const region = page.locator('#announcer');
    assert.equal(await region.getAttribute('aria-live'), 'polite');
    await page.waitForFunction(() => document.getElementById('announcer').textContent === 'POP DOME');
    await toRunScreen(page);
    await page.waitForFunction(() => document.getElementById('announcer').textContent === 'PLAY');
    // Untouched, the game runs out after its 15 seconds, the first record. The page's seed comes from
    // the clock, and an untouched fly now and then pops a bubble by drifting, so the wave may pass 3.
    await waitForPref(page, 'game_status', 's:onGameOver', 25000);
    assert.match(await region.textContent(), /^TIME UP!\. RECORD!\. WAVE REACHED (\d+)\. LEVEL BEST \1$/);
    await context.close();
  });
});

describe('less motion', () => {
  // The share of a grid of points whose colour changed between two pictures.
  function changed(a, b) {
    let n = 0, all = 0;
    for (let y = 5; y < a.height; y += 20)
      for (let x = 5; x < a.width; x += 20, ++all) {
        const [p, q] = [a.at(x, y), b.at(x, y)];
        if (Math.abs(p[0] - q[0]) + Math.abs(p[1] - q[1]) + Math.abs(p[2] - q[2]) > 6) ++n;
      }
    return n / all;
  }

  for (const reducedMotion of ['no-preference', 'reduce']) {
    test(`with ${reducedMotion} the water ${reducedMotion === 'reduce' ? 'stands still' : 'moves'}`, async () => {
      const context = await phone(run.browser, { scale: 1, reducedMotion });
      const page = await openGame(context, run.site.url);
      await waitForPref(page, 'game_status', 's:onBegin');
      await page.waitForTimeout(3000);  // the title has come in and rests
      const first = await screenshot(page);
      await page.waitForTimeout(1000);
      const share = changed(first, await screenshot(page));
      if (reducedMotion === 'reduce') assert.equal(share, 0);
      else assert.ok(share > 0.25, `moved: ${share}`);
      await context.close();
    });
  }
});

describe('languages', () => {
  test('?lang=de shows German words on the faces and labels, and names the page in German', async () => {
    const context = await phone(run.browser);
    const page = await openGame(context, run.site.url + '?lang=de');
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'de');
    assert.match(await page.locator('#canvas').getAttribute('aria-label'), /Tippe aufs Wasser/);
    assert.equal((await probe(page, 'txtGameOver')).text, 'ZEIT UM!');
    assert.equal((await probe(page, 'txtPause')).text, 'PAUSE');
    assert.equal((await probe(page, 'txtRezultBestCaption')).text, 'BESTE DER STUFE');
    assert.equal((await probe(page, 'txtTapGameOver')).text, 'TIPPEN ZUM WEITERMACHEN');
    // Texts that are no words stay as they are.
    await waitForObject(page, 'txtVersion', (o) => o.text.startsWith('ver '));
    await context.close();
  });

  test('?lang=de: the page says its loading words in German before the game runs', async () => {
    const context = await phone(run.browser);
    // Every line the loader shows, as it shows it.
    await context.addInitScript(() => {
      window.statusLines = [];
      new MutationObserver(() => {
        const line = document.getElementById('status')?.textContent;
        if (line && line !== window.statusLines.at(-1)) window.statusLines.push(line);
      }).observe(document, { subtree: true, childList: true, characterData: true });
    });
    const page = await openGame(context, run.site.url + '?lang=de');
    assert.deepEqual(await page.evaluate(() => window.statusLines), ['Wird geladen…', 'Wird gestartet…']);
    assert.equal(await page.locator('.bar').getAttribute('aria-label'), 'Laden');
    await context.close();
  });

  test('any Portuguese: a browser without WebGL2 is told so in Brazilian Portuguese', async () => {
    const context = await phone(run.browser);
    await context.addInitScript(() => {
      HTMLCanvasElement.prototype.getContext = () => null;
    });
    const page = await context.newPage();
    await page.goto(run.site.url + '?lang=pt-PT');
    await page.waitForSelector('#loading.failed');
    assert.match(await page.locator('#status').textContent(), /^O jogo não pode começar: este navegador não consegue desenhá-lo\. O jogo precisa de WebGL 2/);
    assert.equal(await page.evaluate(() => document.documentElement.lang), 'pt-BR');
    await context.close();
  });

  test('the browser\'s own language is taken when the address names none, English when the game has not got it', async () => {
    for (const [locale, lang, over] of [['ru-RU', 'ru', 'КОНЕЦ!'], ['ja-JP', 'en', 'TIME UP!']]) {
      const context = await phone(run.browser, { locale });
      const page = await openGame(context, run.site.url);
      assert.equal(await page.evaluate(() => document.documentElement.lang), lang);
      assert.equal((await probe(page, 'txtGameOver')).text, over);
      await context.close();
    }
  });
});
