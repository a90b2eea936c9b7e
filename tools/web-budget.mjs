#!/usr/bin/env node
// Measures the web build in Debian's Chromium on this machine, each figure beside its floor (the
// WebGL2 clear loop of bench/floors/, built by the same emscripten into build/web/floor):
//   - the bytes a first visit transfers (gzip), budget 350 kB;
//   - the time from navigation to the first frame, budget twice the floor's;
//   - when the house ads' pictures, drawn on the frames of the begin screen at rest, are whole,
//     and how long drawing them took;
//   - the real frame interval (requestAnimationFrame) with waves of 120 and 400 bubbles in play
//     at 390x844 and 844x390, device pixel ratio 2;
//   - the cores the whole browser (every Chromium process) uses on the idle begin screen.
// The waves and the idle screen are measured once the ads' pictures are whole (seconds after a load).
// Build first (cmake --preset web && cmake --build --preset web); needs tests/web's packages
// (npm ci in tests/web).  tools/web-budget.mjs [--runs N] [--check] [--start-only | --idle-only]
// (--check: exit 1 when over; --start-only: the download and the first frame alone; --idle-only:
// the idle begin screen alone, N times, its cores split by kind of browser process)
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';

import {
  LANDSCAPE, PORTRAIT, find, launchBrowser, openGame, phone, siteDir, startSite, tapObject, waitForPref,
} from '../tests/web/support.mjs';
import { startServer } from './serve-web.mjs';

const PAGE_FILES = ['index.html', 'style.css', 'loader.js', 'popdome.js', 'popdome.wasm', 'popdome.data'];
const FLOOR_FILES = ['index.html', 'floor.js', 'floor.wasm'];
const floorDir = join(siteDir, '../floor');
const BUDGET = { bytes: 350 * 1000, firstFrameOverFloor: 2 };
const WAVES = [120, 400];

const args = process.argv.slice(2);
const runs = Number(args[args.indexOf('--runs') + 1]) || 5;
const check = args.includes('--check');
const startOnly = args.includes('--start-only');
const idleOnly = args.includes('--idle-only');

function kb(bytes) {
  return (bytes / 1000).toFixed(1) + ' kB';
}

function median(values) {
  const s = [...values].sort((a, b) => a - b);
  return s[Math.floor(s.length / 2)];
}

function sizes(dir = siteDir, files = PAGE_FILES) {
  const rows = files.map((f) => {
    const raw = readFileSync(join(dir, f));
    return { file: f, raw: statSync(join(dir, f)).size, gzip: gzipSync(raw, { level: 9 }).length };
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

// Navigation start to the first frame (the page's performance mark `name`), on a cold visit
// (nothing cached) and on a reload.
async function firstFrame(browser, url, name) {
  const cold = [], warm = [];
  const shown = (page) => page.waitForFunction((n) => performance.getEntriesByName(n).length > 0, name, { timeout: 30000 });
  const mark = (page) => page.evaluate((n) => performance.getEntriesByName(n)[0].startTime, name);
  for (let i = 0; i < runs; ++i) {
    const context = await phone(browser);
    const page = await context.newPage();
    await page.goto(url);
    await shown(page);
    cold.push(await mark(page));
    await page.reload();
    await shown(page);
    warm.push(await mark(page));
    await context.close();
  }
  return { cold, warm };
}

// The begin screen left alone until the house ads' pictures are drawn: when each was whole (ms
// after the first frame), the ms its drawing took and in how many frames.
async function drawnPictures(browser, url) {
  const context = await phone(browser);
  const page = await openGame(context, url);
  const seen = await page.evaluate(() => new Promise((done) => {
    const whole = {};
    const first = performance.getEntriesByName('popdome-first-frame')[0].startTime;
    const step = () => {
      const pictures = window.popdome.stats().pictures;
      for (const p of pictures) if (p.whole && !(p.name in whole)) whole[p.name] = { ...p, at: performance.now() - first };
      if (pictures.length && pictures.every((p) => p.whole)) done(Object.values(whole));
      else requestAnimationFrame(step);
    };
    requestAnimationFrame(step);
  }));
  await context.close();
  return seen;
}

// Three seconds of animation frames: their intervals in ms.
function frameIntervals(page) {
  return page.evaluate(() => new Promise((done) => {
    const times = [];
    const step = (t) => {
      times.push(t);
      if (t - times[0] < 3000) requestAnimationFrame(step);
      else done(times.slice(1).map((v, i) => v - times[i]));
    };
    requestAnimationFrame(step);
  }));
}

// The kind of a browser process, from its command line: Chromium's --type=, or Firefox's
// -contentproc's last word (tab, gpu, rdd, ...); the browser itself has neither.
function processKind(pid) {
  let words;
  try {
    words = readFileSync(`/proc/${pid}/cmdline`, 'utf8').split(/[\0 ]/);
  } catch {
    return 'gone';
  }
  const type = words.find((w) => w.startsWith('--type='));
  if (type) return type.slice('--type='.length);
  const content = words.indexOf('-contentproc');
  if (content >= 0) return words.filter(Boolean).at(-1);
  return 'browser';
}

// User + system seconds of every process below this one (the browser and all its children), by
// kind of process.
function browserCpuSeconds() {
  const parentOf = new Map(), cpu = new Map();
  for (const pid of readdirSync('/proc').filter((d) => /^\d+$/.test(d))) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const f = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      parentOf.set(Number(pid), Number(f[1]));
      cpu.set(Number(pid), (Number(f[11]) + Number(f[12])) / 100);
    } catch { /* gone meanwhile */ }
  }
  const below = (pid) => {
    for (let p = parentOf.get(pid); p; p = parentOf.get(p)) if (p === process.pid) return true;
    return false;
  };
  const byKind = new Map();
  for (const [pid, seconds] of cpu) {
    if (!below(pid)) continue;
    const kind = processKind(pid);
    byKind.set(kind, (byKind.get(kind) || 0) + seconds);
  }
  return byKind;
}

// Cores the whole browser uses over five seconds on a page left alone `settle` ms after `open`
// has it ready: in all, and by kind of process (a process that ends meanwhile is not counted).
async function idleCores(browser, open, settle = 2000) {
  const context = await phone(browser);
  const page = await open(context);
  await page.waitForTimeout(settle);
  const cpu0 = browserCpuSeconds(), t0 = performance.now();
  await page.waitForTimeout(5000);
  const cpu1 = browserCpuSeconds(), seconds = (performance.now() - t0) / 1000;
  await context.close();
  const byKind = {};
  for (const [kind, s] of cpu1) byKind[kind] = Math.max(0, s - (cpu0.get(kind) || 0)) / seconds;
  return { cores: Object.values(byKind).reduce((a, b) => a + b, 0), byKind };
}

const split = ({ byKind }) => Object.entries(byKind).sort((a, b) => b[1] - a[1]).map(([k, c]) => `${k} ${c.toFixed(2)}`).join(', ');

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

const picturesWhole = () => window.popdome.stats().pictures.every((p) => p.whole);

// Frames with the wave in play: the game's own work per frame (engine and GL calls) and the
// browser's frame interval (which includes SwiftShader drawing the pixels).
async function waveFrames(browser, url, wave, scale, viewport) {
  const context = await phone(browser, { scale, viewport });
  const page = await openGame(context, url);
  await page.evaluate((entries) => {
    for (const [k, v] of Object.entries(entries)) localStorage.setItem('popdome.' + k, v);
  }, pausedWave(wave));
  await page.reload();
  await page.waitForFunction(() => window.popdome.started(), null, { timeout: 30000 });
  await waitForPref(page, 'game_status', 's:onPause');
  // The ads' pictures are drawn in the first seconds after a load (2 ms of a frame in play, more at
  // rest): the paused game rests until they are whole, and the wave is measured as it then plays.
  await page.waitForFunction(picturesWhole, null, { timeout: 30000 });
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
const floorSite = await startServer({ root: floorDir, port: 0 });
const floorUrl = `http://127.0.0.1:${floorSite.server.address().port}/`;
const browser = await launchBrowser();
const table = [];
const row = (figure, now, floor, unit, digits = 0) =>
  table.push(`| ${figure} | ${now.toFixed(digits)} ${unit} | ${floor.toFixed(digits)} ${unit} | ${(now / floor).toFixed(1)}× |`);
const mean = (v) => v.reduce((a, b) => a + b, 0) / v.length;
try {
  if (idleOnly) await idleFigures();
  else await allFigures();
} finally {
  await browser.close();
  site.server.close();
  floorSite.server.close();
}

// The idle begin screen and the floor, taken in turn `runs` times.
async function idleFigures() {
  const game = [], floor = [];
  for (let i = 0; i < runs; ++i) {
    game.push(await gameIdle());
    floor.push(await floorIdle());
    console.log(`Idle begin screen: ${game[i].cores.toFixed(2)} cores (${split(game[i])}); floor ${floor[i].cores.toFixed(2)} (${split(floor[i])})`);
  }
  const cores = (v) => median(v.map((r) => r.cores));
  console.log(`Idle begin screen, median of ${runs}: ${cores(game).toFixed(2)} cores; floor ${cores(floor).toFixed(2)}; ratio ${(cores(game) / cores(floor)).toFixed(1)}×`);
}

async function allFigures() {
  const size = sizes();
  console.log('Download (first visit), gzip -9:');
  for (const r of size.rows) console.log(`  ${r.file.padEnd(14)} ${kb(r.raw).padStart(10)} raw  ${kb(r.gzip).padStart(10)} gzip`);
  const wire = await transferred(browser, site.url);
  console.log(`  total          ${kb(size.raw).padStart(10)} raw  ${kb(size.gzip).padStart(10)} gzip  (${kb(wire)} on the wire)  budget ${kb(BUDGET.bytes)}`);
  const floorSize = sizes(floorDir, FLOOR_FILES);
  row('Web download, gzip -9 (floor: a GLFW + WebGL2 clear loop, same emscripten)', size.gzip / 1000, floorSize.gzip / 1000, 'kB', 1);

  const ff = await firstFrame(browser, site.url, 'popdome-first-frame');
  const floorFf = await firstFrame(browser, floorUrl, 'floor-first-frame');
  const fmt = (v) => v.map((x) => x.toFixed(0)).join(', ');
  console.log(`First frame, ms after navigation (${runs} runs, 390x844 at 2x):`);
  console.log(`  game, first visit   median ${median(ff.cold).toFixed(0)}  [${fmt(ff.cold)}]`);
  console.log(`  game, reload        median ${median(ff.warm).toFixed(0)}  [${fmt(ff.warm)}]`);
  console.log(`  floor, first visit  median ${median(floorFf.cold).toFixed(0)}  [${fmt(floorFf.cold)}]`);
  row(`Navigation to first frame, first visit, median of ${runs}`, median(ff.cold), median(floorFf.cold), 'ms');

  console.log('House ads\' pictures, drawn on the begin screen at rest (390x844 at 2x):');
  for (const p of await drawnPictures(browser, site.url))
    console.log(`  ${p.name.padEnd(8)} whole ${p.at.toFixed(0)} ms after the first frame; drawing took ${p.ms.toFixed(0)} ms in ${p.goes} frames`);

  if (!startOnly) await runningFigures();

  console.log('');
  console.log('| Figure | Now | Floor | Ratio |');
  console.log('|---|---|---|---|');
  for (const line of table) console.log(line);
  const over = [];
  if (size.gzip > BUDGET.bytes) over.push('download size');
  if (median(ff.cold) > BUDGET.firstFrameOverFloor * median(floorFf.cold)) over.push('time to first frame');
  console.log(over.length ? `OVER BUDGET: ${over.join(', ')}` : 'within budget');
  if (check && over.length) process.exitCode = 1;
}

// The frame intervals with waves in play and the idle begin screen, each beside the floor's.
async function runningFigures() {
  const floorPage = await (await phone(browser)).newPage();
  await floorPage.goto(floorUrl);
  await floorPage.waitForFunction(() => performance.getEntriesByName('floor-first-frame').length > 0);
  const floorInterval = mean(await frameIntervals(floorPage));
  await floorPage.context().close();
  console.log('Waves in play (ms):');
  for (const wave of WAVES) {
    for (const viewport of [PORTRAIT, LANDSCAPE]) {
      const w = await waveFrames(browser, site.url, wave, 2, viewport);
      const where = `${viewport.width}x${viewport.height} at 2x`;
      console.log(`  wave ${wave}, ${where}: ${w.bubbles} bubbles; game work mean ${w.workMean.toFixed(2)}, max ${w.workMax.toFixed(2)}; ` +
        `browser frame interval mean ${w.intervalMean.toFixed(1)} (${(1000 / w.intervalMean).toFixed(0)} fps), max ${w.intervalMax.toFixed(1)}`);
      row(`Web frame interval, wave ${wave}, ${where} (floor: the clear loop)`, w.intervalMean, floorInterval, 'ms', 1);
    }
  }

  const game = await gameIdle(), floor = await floorIdle();
  console.log(`Idle begin screen: ${game.cores.toFixed(2)} cores over all browser processes (${split(game)}); floor ${floor.cores.toFixed(2)} (${split(floor)})`);
  row('Web begin screen, idle, cores over all browser processes', game.cores, floor.cores, 'cores', 2);
}

// The begin screen left alone once the ads' pictures are whole.
function gameIdle() {
  return idleCores(browser, async (context) => {
    const page = await openGame(context, site.url);
    await page.waitForFunction(picturesWhole, null, { timeout: 30000 });
    return page;
  });
}

function floorIdle() {
  return idleCores(browser, async (context) => {
    const page = await context.newPage();
    await page.goto(floorUrl);
    await page.waitForFunction(() => performance.getEntriesByName('floor-first-frame').length > 0, null, { timeout: 30000 });
    return page;
  });
}
