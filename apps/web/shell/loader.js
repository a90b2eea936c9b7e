'use strict';
// Downloads the game's code and data with a loading bar, then starts it; registers the service
// worker that keeps the build for offline play.
(function () {
  const build = window.popdomeBuild;
  const loading = document.getElementById('loading');
  const bar = loading.querySelector('.bar');
  const progress = document.getElementById('progress');
  const statusLine = document.getElementById('status');
  const received = { wasm: 0, data: 0 };
  let failed = false;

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
    statusLine.textContent = 'The game cannot start: ' + reason;
  }

  // The body read piece by piece, so the bar moves while it arrives.
  async function download(url, key) {
    const response = await fetch(url);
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

  function startGame(wasm, data) {
    statusLine.textContent = 'Starting…';
    window.Module = {
      canvas: document.getElementById('canvas'),
      wasmBinary: wasm,
      getPreloadedPackage: () => data,
      print: (text) => console.log(text),
      printErr: (text) => console.error(text),
      onGameError: fail,
      onAbort: (what) => fail(String(what)),
      onFirstFrame: () => {
        performance.mark('popdome-first-frame');
        loading.classList.add('done');
        registerServiceWorker();
      },
    };
    const script = document.createElement('script');
    script.src = 'popdome.js';
    script.onerror = () => fail('popdome.js did not load');
    document.body.appendChild(script);
  }

  function registerServiceWorker() {
    if (!('serviceWorker' in navigator)) return;
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('offline play is not available: ' + e));
  }

  // Touches belong to the game: no page scroll, pinch or double-tap zoom around the canvas.
  for (const type of ['touchmove', 'gesturestart', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  Promise.all([download('popdome.wasm', 'wasm'), download('popdome.data', 'data')])
    .then(([wasm, data]) => startGame(wasm, data))
    .catch((e) => fail(e.message || String(e)));
})();
