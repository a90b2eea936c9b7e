'use strict';
// Says so when the browser cannot draw the game (the page has asked it), takes in the game's code
// and data with a loading bar (the page has asked for them), then starts it; keeps the build for
// offline play and brings a new build in at the next load.
(function () {
  const build = window.popdomeBuild;
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const progress = document.getElementById('progress');
  const statusLine = document.getElementById('status');
  const received = { wasm: 0, data: 0 };
  let failed = false;

  // The page's words in each language, from assets/strings, written in when the site is built:
  // this page speaks before the game has loaded its own.
  const words = @SHELL_WORDS@;

  // The language the game will speak: ?lang=CODE, then the browser's list; "de-AT" means "de",
  // any Portuguese "pt-BR", English when none.
  function pickLanguage() {
    const wishes = [new URLSearchParams(location.search).get('lang'), ...(navigator.languages || [navigator.language])];
    for (const wish of wishes) {
      if (!wish) continue;
      const tag = wish.split(/[.@]/)[0].toLowerCase().replace(/_/g, '-');
      const code = Object.keys(words).find((c) => c.toLowerCase() === tag || c.toLowerCase().split('-')[0] === tag.split('-')[0]);
      if (code) return code;
    }
    return 'en';
  }
  const language = pickLanguage();

  // An English text in the player's language, "{1}" in it replaced by `detail`.
  function say(english, detail) {
    return words[language][english].replace('{1}', () => detail);
  }
  document.documentElement.lang = language;
  bar.setAttribute('aria-label', say("Loading"));
  statusLine.textContent = say("Loading…");

  function showProgress() {
    const share = Math.min(1, (received.wasm + received.data) / (build.wasmSize + build.dataSize));
    progress.style.width = (share * 100).toFixed(1) + '%';
    bar.setAttribute('aria-valuenow', String(Math.round(share * 100)));
  }

  function fail(reason) {
    if (failed) return;
    failed = true;
    loading.classList.remove('done');
    loading.classList.add('failed');
    statusLine.textContent = say("The game cannot start: {1}", reason);
  }

  function noWebGL2(reasons) {
    const why = reasons.length ? say(" (the browser says: {1})", reasons.join('; ')) : '';
    return say("this browser cannot draw it. The game needs WebGL 2, 3D drawing that this browser has turned off or lacks{1}. Try turning on hardware acceleration in the browser's settings, updating the browser, or another browser.", why);
  }

  // The body read piece by piece, so the bar moves while it arrives.
  async function download(url, key) {
    const response = await start[key];
    if (!response.ok) throw new Error(url + ': ' + response.status + ' ' + response.statusText);
    if (!response.body) {
      const whole = await response.arrayBuffer();
      received[key] = whole.byteLength;
      showProgress();
      return whole;
    }
    const reader = response.body.getReader();
    const parts = [];
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received[key] += value.byteLength;
      showProgress();
    }
    const bytes = new Uint8Array(received[key]);
    let at = 0;
    for (const p of parts) {
      bytes.set(p, at);
      at += p.byteLength;
    }
    return bytes.buffer;
  }

  function startGame(wasm, data, loaded) {
    statusLine.textContent = say("Starting…");
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onGameError: (reason) => fail(gameRefused.length ? noWebGL2(gameRefused) : reason),
      onAbort: (what) => fail(String(what)),
      onFirstFrame: () => {
        loaded();
        performance.mark('popdome-first-frame');
        loading.classList.add('done');
        lookForUpdate();
      },
    };
    const script = document.createElement('script');
    script.src = 'popdome.js';
    script.onerror = () => fail(say("{1} did not load", 'popdome.js'));
    document.body.appendChild(script);
  }

  // A new build installs beside the running one and takes over once its files are kept; this page
  // has its whole game by then, so a game in progress never changes under the player and the
  // next load plays the new build. The worker is registered under a script address keyed by the
  // build the server has now: a new key starts its install at once. (Chromium holds
  // registration.update() back for as long as a page draws every frame, that is for the whole
  // game.) Offline the question fails and the kept build goes on.
  async function lookForUpdate() {
    if (!('serviceWorker' in navigator)) return;
    let current = build.name;
    try {
      const response = await fetch('build.txt', { cache: 'no-store' });
      if (response.ok) current = (await response.text()).trim();
    } catch {
      // offline: the build this page has
    }
    navigator.serviceWorker.register('sw.js?build=' + encodeURIComponent(current), { updateViaCache: 'none' })
      .catch((e) => console.warn('offline play is not available: ' + e));
  }

  // A new build that takes over while this page is still loading (another tab of the game asked
  // for it) would hand it the rest of its files from the other build: load again, all from one.
  function loadAgainOnNewBuild() {
    if (!('serviceWorker' in navigator)) return () => {};
    const again = () => location.reload();
    if (navigator.serviceWorker.controller !== start.worker) again();
    navigator.serviceWorker.addEventListener('controllerchange', again);
    return () => navigator.serviceWorker.removeEventListener('controllerchange', again);
  }

  // Touches belong to the game: no page scroll, pinch or double-tap zoom around the canvas.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // The page has asked for WebGL 2 already, and downloads nothing on a browser that refuses it.
  const start = window.popdomeStart;
  if (start.refused) {
    fail(noWebGL2(start.refused));
    return;
  }
  const gameRefused = start.reasonsOf(document.getElementById('canvas'));
  const loaded = loadAgainOnNewBuild();
  Promise.all([download('popdome.wasm', 'wasm'), download('popdome.data', 'data')])
    .then(([wasm, data]) => startGame(wasm, data, loaded))
    .catch((e) => fail(e.message || String(e)));
})();
