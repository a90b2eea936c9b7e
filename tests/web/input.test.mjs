// Keys and gamepads in a real Chromium: the page hears them and the game takes them as taps.
import assert from 'node:assert/strict';
import { describe, test } from 'node:test';

import { openGame, phone, siteAndBrowser, waitForObject, waitForPref } from './support.mjs';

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
