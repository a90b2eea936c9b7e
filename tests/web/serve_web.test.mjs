// The local web server: a file it cannot read fails that request only, and it keeps serving.
import assert from 'node:assert/strict';
import { spawn } from 'node:child_process';
import { chmodSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { fileURLToPath } from 'node:url';

const script = fileURLToPath(new URL('../../tools/serve-web.mjs', import.meta.url));
let root, server, url;

// Root reads every file whatever its mode: the server then runs as nobody.
function serve(dir) {
  const isRoot = typeof process.getuid === 'function' && process.getuid() === 0;
  const command = isRoot ? ['setpriv', '--reuid=nobody', '--regid=nogroup', '--clear-groups', process.execPath]
    : [process.execPath];
  const child = spawn(command[0], [...command.slice(1), script, '--root', dir, '--port', '0'], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((resolve, reject) => {
    let out = '';
    child.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/http:\/\/127\.0\.0\.1:\d+\//);
      if (m) resolve({ child, url: m[0] });
    });
    child.on('exit', (code) => reject(new Error(`the server exited with ${code}: ${out}`)));
  });
}

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'popdome-serve-'));
  chmodSync(root, 0o755);
  writeFileSync(join(root, 'index.html'), '<p>Pop Dome</p>');
  writeFileSync(join(root, 'game.js'), 'unreadable');
  chmodSync(join(root, 'game.js'), 0o000);
  ({ child: server, url } = await serve(root));
});
after(() => {
  server?.kill();
  rmSync(root, { recursive: true, force: true });
});

test('answers 500 for a file it cannot read and goes on serving', async () => {
  for (const encoding of ['gzip', 'identity']) {
    const r = await fetch(url + 'game.js', { headers: { 'Accept-Encoding': encoding } });
    assert.equal(r.status, 500, encoding);
  }
  assert.equal((await fetch(url + 'gone.js')).status, 404);
  const page = await fetch(url);
  assert.equal(page.status, 200);
  assert.equal(await page.text(), '<p>Pop Dome</p>');
  assert.equal(server.exitCode, null, 'the server still runs');
});
