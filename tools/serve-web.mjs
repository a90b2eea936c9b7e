#!/usr/bin/env node
// Serves the web build as static files on this machine only (127.0.0.1), gzipped for browsers
// that take it, and prints its address.
//   tools/serve-web.mjs [--root DIR] [--port N]     (default build/web/site, port 8080; 0 = any free port)
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.ico': 'image/x-icon',
  '.txt': 'text/plain; charset=utf-8',
};
const COMPRESSIBLE = new Set(['.html', '.js', '.mjs', '.css', '.json', '.webmanifest', '.wasm', '.data', '.svg']);

// The file a request names, or null when it lies outside the root.
function fileFor(root, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://localhost').pathname);
  } catch {
    return null;
  }
  if (path.endsWith('/')) path += 'index.html';
  const file = resolve(root, '.' + path);
  return file === root || file.startsWith(root + sep) ? file : null;
}

export function startServer({ root = 'build/web/site', port = 8080, host = '127.0.0.1' } = {}) {
  const base = resolve(root);
  const gzipped = new Map();  // file -> { mtimeMs, body }, so each build is compressed once

  async function body(file, info, gzip) {
    const raw = () => readFile(file);
    if (!gzip) return raw();
    const hit = gzipped.get(file);
    if (hit && hit.mtimeMs === info.mtimeMs) return hit.body;
    const packed = gzipSync(await raw(), { level: 9 });
    gzipped.set(file, { mtimeMs: info.mtimeMs, body: packed });
    return packed;
  }

  const server = createServer(async (req, res) => {
    if (req.method !== 'GET' && req.method !== 'HEAD') {
      res.writeHead(405, { Allow: 'GET, HEAD' }).end();
      return;
    }
    const file = fileFor(base, req.url);
    let info = null;
    try {
      info = file && (await stat(file));
    } catch {
      info = null;
    }
    if (!info || !info.isFile()) {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    const ext = extname(file);
    const gzip = COMPRESSIBLE.has(ext) && /\bgzip\b/.test(req.headers['accept-encoding'] || '');
    const headers = {
      'Content-Type': TYPES[ext] || 'application/octet-stream',
      // Revalidated on every request, so a browser without the service worker gets a new build
      // at once (one kept by the worker gets it at a later load); an unchanged file costs a 304.
      'Cache-Control': 'no-cache',
      ETag: `"${info.size.toString(16)}-${Math.floor(info.mtimeMs).toString(16)}${gzip ? '-gz' : ''}"`,
      'X-Content-Type-Options': 'nosniff',
    };
    if (COMPRESSIBLE.has(ext)) headers.Vary = 'Accept-Encoding';
    if (req.headers['if-none-match'] === headers.ETag) {
      res.writeHead(304, headers).end();
      return;
    }
    let data;
    try {
      data = await body(file, info, gzip);
    } catch (e) {
      // Gone since the stat (a rebuild replacing it) or not readable: this request fails, the
      // server goes on.
      const missing = e.code === 'ENOENT' || e.code === 'ENOTDIR';
      res.writeHead(missing ? 404 : 500, { 'Content-Type': 'text/plain' }).end(missing ? 'not found\n' : 'cannot be read\n');
      return;
    }
    headers['Content-Length'] = data.length;
    if (gzip) headers['Content-Encoding'] = 'gzip';
    res.writeHead(200, headers);
    res.end(req.method === 'HEAD' ? undefined : data);
  });

  return new Promise((resolveStart, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => {
      const { port: bound } = server.address();
      resolveStart({ server, url: `http://${host}:${bound}/` });
    });
  });
}

function option(args, name, fallback) {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const args = process.argv.slice(2);
  const here = fileURLToPath(new URL('..', import.meta.url));
  const root = option(args, '--root', join(here, 'build/web/site'));
  const port = Number(option(args, '--port', '8080'));
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error('serve-web: --port wants a number from 0 to 65535');
    process.exit(2);
  }
  startServer({ root, port }).then(
    ({ url }) => console.log(`Pop Dome is served at ${url} (Ctrl+C stops it)`),
    (e) => {
      console.error(`serve-web: cannot listen on 127.0.0.1:${port}: ${e.message}`);
      process.exit(1);
    });
}
