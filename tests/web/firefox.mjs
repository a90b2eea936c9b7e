// Debian's Firefox ESR driven over WebDriver BiDi by puppeteer-core, behind the small part of
// Playwright's browser, context and page that the browser tests use, so one suite runs in both
// engines. Firefox needs a display here (its headless mode gets no WebGL2): run it under Xvfb.
import puppeteer from 'puppeteer-core';

const FIREFOX = process.env.POPDOME_FIREFOX || '/usr/bin/firefox-esr';

// A locator's few questions, answered on the element as it is when asked.
function locator(page, selector) {
  const on = (fn, ...args) => page.$eval(selector, fn, ...args);
  return {
    boundingBox: async () => (await page.$(selector)).boundingBox(),
    getAttribute: (name) => on((e, n) => e.getAttribute(n), name),
    textContent: () => on((e) => e.textContent),
    isVisible: async () => (await page.$(selector)) !== null && on((e) => e.checkVisibility()),
  };
}

function wrapPage(page, context) {
  const wrapped = {
    on: (event, handler) => page.on(event, handler),
    goto: (url) => page.goto(url),
    reload: () => page.reload(),
    // Routes do not reach a new tab over BiDi, so a link into the world ends on Firefox's error
    // page here; the address it went for is the one the tab is at.
    url: () => {
      const at = page.url();
      return at.startsWith('about:neterror') ? new URLSearchParams(at.slice(at.indexOf('?'))).get('u') : at;
    },
    evaluate: (fn, arg) => page.evaluate(fn, arg),
    addInitScript: (fn, arg) => page.evaluateOnNewDocument(fn, arg),
    waitForFunction: (fn, arg, { timeout = 30000, polling = 100 } = {}) => page.waitForFunction(fn, { timeout, polling }, arg),
    waitForSelector: (selector) => page.waitForSelector(selector),
    waitForTimeout: (ms) => new Promise((resolve) => setTimeout(resolve, ms)),
    // A new tab starts on about:blank before it heads for its link.
    waitForLoadState: async () => {
      for (let i = 0; i < 100 && page.url() === 'about:blank'; ++i) await new Promise((resolve) => setTimeout(resolve, 50));
    },
    locator: (selector) => locator(page, selector),
    screenshot: (options) => page.screenshot(options),
    setViewportSize: ({ width, height }) => page.setViewport({ ...page.viewport(), width, height }),
    touchscreen: { tap: (x, y) => page.touchscreen.tap(x, y) },
    keyboard: { press: (key) => page.keyboard.press(key) },
    // Requests from the test itself, as Playwright's page.request makes them.
    request: {
      get: async (url) => {
        const response = await fetch(url);
        const body = Buffer.from(await response.arrayBuffer());
        return { status: () => response.status, body: async () => body, json: async () => JSON.parse(body), text: async () => body.toString() };
      },
    },
    context: () => context,
  };
  return wrapped;
}

// Playwright's URL globs: ** for anything, * for anything but a slash.
function globToRegExp(glob) {
  const escaped = glob.replace(/[.+?^${}()|[\]\\]/g, '\\$&');
  return new RegExp('^' + escaped.replace(/\*\*/g, '\u0000').replace(/\*/g, '[^/]*').replace(/\u0000/g, '.*') + '$');
}

// Requests that match a route are answered by its handler, the rest go to the network.
async function applyRoutes(page, routes) {
  if (!routes.length) return;
  await page.setRequestInterception(true);
  page.on('request', (request) => {
    const route = routes.find((r) => r.pattern.test(request.url()));
    if (!route) return request.continue();
    return route.handler({
      fulfill: ({ status = 200, contentType = 'text/plain', body = '' }) => request.respond({ status, contentType, body }),
    });
  });
}

async function newContext(browser, { viewport, deviceScaleFactor = 1, isMobile = false, hasTouch = false } = {}) {
  const context = await browser.createBrowserContext();
  const initScripts = [];
  const routes = [];
  const pages = new Set();
  const wrapper = {
    async newPage() {
      const page = await context.newPage();
      if (viewport) await page.setViewport({ ...viewport, deviceScaleFactor, isMobile, hasTouch });
      for (const [fn, arg] of initScripts) await page.evaluateOnNewDocument(fn, arg);
      await applyRoutes(page, routes);
      const wrapped = wrapPage(page, wrapper);
      pages.add(wrapped);
      return wrapped;
    },
    async addInitScript(fn, arg) {
      initScripts.push([fn, arg]);
    },
    // For the pages opened after it, which is how the tests use it.
    async route(glob, handler) {
      routes.push({ pattern: globToRegExp(glob), handler });
    },
    // A new tab opened by a page of this context.
    async waitForEvent(event) {
      if (event !== 'page') throw new Error('only page events are waited for in Firefox');
      const known = new Set(context.targets());
      const target = await browser.waitForTarget((t) => t.browserContext() === context && t.type() === 'page' && !known.has(t));
      return wrapPage(await target.page(), wrapper);
    },
    // The launch's testing pref lets every page use the clipboard as if these were granted.
    async grantPermissions(permissions) {
      const byPref = ['clipboard-read', 'clipboard-write'];
      const others = permissions.filter((p) => !byPref.includes(p));
      if (others.length) throw new Error(`no way to grant ${others} in Firefox`);
    },
    close: () => context.close(),
  };
  return wrapper;
}

function launch(prefs) {
  return puppeteer.launch({
    browser: 'firefox',
    executablePath: FIREFOX,
    headless: false,
    extraPrefsFirefox: {
      // No sound card here: without the mock its audio context never runs.
      'media.cubeb.force_mock_context': true,
      // The clipboard without the paste prompt that Firefox shows a reading page.
      'dom.events.testing.asyncClipboard': true,
      ...prefs,
    },
  });
}

// What Playwright sets per context, Firefox takes only as a pref of the whole browser: a context
// that asks for such a condition opens in a browser of its own, launched with that pref.
function prefsFor({ reducedMotion, locale } = {}) {
  const prefs = {};
  if (reducedMotion === 'reduce') prefs['ui.prefersReducedMotion'] = 1;
  else if (reducedMotion && reducedMotion !== 'no-preference') throw new Error(`no pref in Firefox for reducedMotion ${reducedMotion}`);
  if (locale) prefs['intl.accept_languages'] = locale;
  return prefs;
}

export async function launchFirefox() {
  const browsers = new Map([['{}', launch({})]]);
  const browserFor = (prefs) => {
    const key = JSON.stringify(prefs);
    if (!browsers.has(key)) browsers.set(key, launch(prefs));
    return browsers.get(key);
  };
  await browserFor({});
  return {
    engine: 'firefox',
    newContext: async (options) => newContext(await browserFor(prefsFor(options)), options),
    close: async () => Promise.all([...browsers.values()].map(async (b) => (await b).close())),
  };
}
