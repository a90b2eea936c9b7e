#!/usr/bin/env node
// Measures the web build against its budgets, in Debian's Chromium on this machine:
//   - the bytes a first visit transfers for the page, script, wasm and data (gzip), aim < 1 MB;
//   - the time from navigation to the first frame of the begin screen, aim < 1.5 s;
//   - the frame time with a wave of 120 bubbles in play.
// Build first (cmake --preset web && cmake --build --preset web); needs tests/web's packages
// (npm ci in tests/web).  tools/web-budget.mjs [--runs N] [--check]   (--check: exit 1 when over)
import { readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  LANDSCAPE, PORTRAIT, find, launchBrowser, openGame, phone, siteDir, startSite, tapObject, waitForPref,
} from '../tests/web/support.mjs';

const PAGE_FILES = ['index.html', 'style.css', 'loader.js', 'popdome.js', 'popdome.wasm', 'popdome.data'];
const BUDGET = { bytes: 1000 * 1000, firstFrameMs: 1500 };
const WAVE = 120;

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1]) || 5;
const check = args.includes('--check');

function kb(bytes) {
  return (bytes / 1000).toFixed(1) + ' kB';
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function sizes() {
  const rows = PAGE_FILES.map((f) => {
    const raw = readFileSync(join(siteDir, f));
    return { file: f, raw: statSync(join(siteDir, f)).size, gzip: gzipSync(raw, { level: 9 }).length };
  });
  return { rows, raw: rows.reduce((n, r) => n + r.raw, 0), gzip: rows.reduce((n, r) => n + r.gzip, 0) };
}

// What the browser itself counted on the wire for a first visit (the server gzips).
async function transferred(browser, url) {
  const context = await phone(browser);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  await cdp.send('Network.enable');
  const byId = new Map();
  cdp.on('Network.responseReceived', (e) => byId.set(e.requestId, e.response.url));
  let total = 0;
  cdp.on('Network.loadingFinished', (e) => {
    const name = (byId.get(e.requestId) || '').replace(url, '') || 'index.html';
    if (PAGE_FILES.includes(name)) total += e.encodedDataLength;
  });
  await page.goto(url);
  await page.waitForFunction(() => performance.getEntriesByName('popdome-first-frame').length > 0, null, { timeout: 30000 });
  await page.waitForTimeout(200);
  await context.close();
  return total;
}

// Navigation start to the first frame, on a cold visit (nothing cached) and on a reload.
async function firstFrame(browser, url) {
  const cold = [], warm = [];
  const mark = (page) => page.evaluate(() => performance.getEntriesByName('popdome-first-frame')[0].startTime);
  for (let i = 0; i < runs; ++i) {
    const context = await phone(browser);
    const page = await openGame(context, url);
    cold.push(await mark(page));
    await page.reload();
    await page.waitForFunction(() => performance.getEntriesByName('popdome-first-frame').length > 0, null, { timeout: 30000 });
    warm.push(await mark(page));
    await context.close();
  }
  return { cold, warm };
}

// A paused game whose field holds `count` bubbles on a sunflower spiral around the arena's centre.
function pausedWave(count) {
  const records = [];
  for (let i = 0; i < count; ++i) {
    const r = 38 * Math.sqrt((i + 0.5) / count), a = i * 2.39996323;
    const x = 480 + r * Math.cos(a), z = 668 + r * Math.sin(a);
    records.push(`${r.toFixed(3)} 3.5 ${x.toFixed(3)}#0#${z.toFixed(3)}# _`);
  }
  return {
    paused: 's:true',
    sostoyanie_bubs_arr: 's:' + records.join(''),
    sostoyanie_figure_bubbles: 's:no',
    sostoyanie_CurrentBubbleType: 's:Bubble',
    sostoyanie_bubbles_are_present: 'i:' + count,
    sostoyanie_count_bubble: 'i:0',
    sostoyanie_timeCount: 'i:15',
    sostoyanie_time_for_play: 'i:15',
  };
}

// Frames with the wave in play: the game's own work per frame (engine and GL calls) and the
// browser's frame interval (which includes SwiftShader drawing the pixels).
async function waveFrames(browser, url, scale, viewport) {
  const context = await phone(browser, { scale, viewport });
  const page = await openGame(context, url);
  await page.evaluate((entries) => {
    for (const [k, v] of Object.entries(entries)) localStorage.setItem('popdome.' + k, v);
  }, pausedWave(WAVE));
  await page.reload();
  await page.waitForFunction(() => window.popdome.started(), null, { timeout: 30000 });
  await waitForPref(page, 'game_status', 's:onPause');
  await tapObject(page, 'btResume');
  await waitForPref(page, 'game_status', 's:onRun');
  await page.waitForTimeout(500);
  const bubbles = (await find(page, '(Bubs)')).count;
  // Three seconds of frames, well inside the wave's 15 s timer even at a few frames a second.
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [], work = [];
    const step = (t) => {
      times.push(t);
      work.push(window.popdome.stats().frameMs.last);
      if (t - times[0] < 3000) requestAnimationFrame(step);
      else done({ interval: times.slice(1).map((v, i) => v - times[i]), work: work.slice(1) });
    };
    requestAnimationFrame(step);
  }));
  await context.close();
  const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
  return {
    scale, viewport, bubbles,
    workMean: mean(frames.work), workMax: Math.max(...frames.work),
    intervalMean: mean(frames.interval), intervalMax: Math.max(...frames.interval),
  };
}

const site = await startSite();
const browser = await launchBrowser();
try {
  const size = sizes();
  console.log('Download (first visit), gzip -9:');
  for (const r of size.rows) console.log(`  ${r.file.padEnd(14)} ${kb(r.raw).padStart(10)} raw  ${kb(r.gzip).padStart(10)} gzip`);
  const wire = await transferred(browser, site.url);
  console.log(`  total          ${kb(size.raw).padStart(10)} raw  ${kb(size.gzip).padStart(10)} gzip  (${kb(wire)} on the wire)  budget ${kb(BUDGET.bytes)}`);

  const ff = await firstFrame(browser, site.url);
  const fmt = (v) => v.map((x) => x.toFixed(0)).join(', ');
  console.log(`First frame of the begin screen, ms after navigation (${runs} runs, 390x844 at 2x):`);
  console.log(`  first visit   median ${median(ff.cold).toFixed(0)}  [${fmt(ff.cold)}]  budget ${BUDGET.firstFrameMs}`);
  console.log(`  reload        median ${median(ff.warm).toFixed(0)}  [${fmt(ff.warm)}]`);

  console.log(`Frame time with a wave of ${WAVE} bubbles in play (ms):`);
  for (const [scale, viewport] of [[1, PORTRAIT], [2, PORTRAIT], [3, PORTRAIT], [2, LANDSCAPE]]) {
    const w = await waveFrames(browser, site.url, scale, viewport);
    console.log(`  ${viewport.width}x${viewport.height} at ${scale}x: ${w.bubbles} bubbles; game work mean ${w.workMean.toFixed(2)}, max ${w.workMax.toFixed(2)}; ` +
      `browser frame interval mean ${w.intervalMean.toFixed(1)}, max ${w.intervalMax.toFixed(1)}`);
  }

  const over = [];
  if (size.gzip > BUDGET.bytes) over.push('download size');
  if (median(ff.cold) > BUDGET.firstFrameMs) over.push('time to first frame');
  console.log(over.length ? `OVER BUDGET: ${over.join(', ')}` : 'within budget');
  if (check && over.length) process.exitCode = 1;
} finally {
  await browser.close();
  site.server.close();
}
