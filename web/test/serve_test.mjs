// The page's server: GET and HEAD only, nothing outside its folder (not
// even through a symbolic link), and a missing folder is an error at start.
//   node web/test/serve_test.mjs
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { mkdtempSync, mkdirSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { serve } from '../serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
// No test may hang: the whole run is bounded.
setTimeout(() => { console.error('serve_test: timed out'); process.exit(1); }, 30000).unref();

const scratch = mkdtempSync(join(tmpdir(), 'velmoran-serve-'));
const site = join(scratch, 'site');
mkdirSync(site);
writeFileSync(join(site, 'index.html'), '<p>velmoran</p>');
writeFileSync(join(scratch, 'secret.txt'), 'outside the site');
symlinkSync(join(scratch, 'secret.txt'), join(site, 'out.txt'));
symlinkSync(scratch, join(site, 'up'));
symlinkSync('index.html', join(site, 'same.html'));

// One request as a raw path, so nothing normalises it on the way.
function ask(url, method, path) {
  return new Promise((done, fail) => {
    const { port } = new URL(url);
    const req = request({ host: '127.0.0.1', port, method, path }, res => {
      let body = '';
      res.on('data', chunk => { body += chunk; });
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body }));
    });
    req.on('error', fail);
    req.end();
  });
}

const { server, url } = await serve(site);
try {
  const cases = [
    ['GET', '/', 200, '<p>velmoran</p>'],
    ['HEAD', '/', 200, ''],
    ['GET', '/same.html', 200, '<p>velmoran</p>'],  // a link that stays inside
    ['POST', '/', 405, 'GET and HEAD only\n'],
    ['PUT', '/index.html', 405, 'GET and HEAD only\n'],
    ['DELETE', '/index.html', 405, 'GET and HEAD only\n'],
    ['GET', '/out.txt', 403, 'forbidden\n'],
    ['GET', '/up/secret.txt', 403, 'forbidden\n'],
    ['GET', '/../secret.txt', 404, 'not found\n'],  // the address itself cannot climb out
    ['GET', '/%2e%2e/secret.txt', 404, 'not found\n'],
    ['GET', '/up%2fsecret.txt', 403, 'forbidden\n'],
    ['GET', '/..%2fsecret.txt', 403, 'forbidden\n'],
    ['GET', '/nothing.js', 404, 'not found\n'],
  ];
  for (const [method, path, status, body] of cases) {
    const got = await ask(url, method, path);
    assert.equal(got.status, status, `${method} ${path}`);
    assert.equal(got.body, body, `${method} ${path}`);
    if (status === 405) assert.equal(got.headers.allow, 'GET, HEAD');
  }
  assert.equal((await ask(url, 'HEAD', '/')).headers['content-length'], '15');

  // A folder that is not there: an error at start, status 1, one line.
  await assert.rejects(serve(join(scratch, 'missing')));
  const run = spawnSync(process.execPath, [join(here, '..', 'serve.mjs'), join(scratch, 'missing')],
    { encoding: 'utf8', timeout: 10000 });
  assert.equal(run.status, 1, run.stderr);
  assert.match(run.stderr, /^velmoran: cannot serve ".*missing": no such folder\n$/);
  await assert.rejects(serve(join(site, 'index.html')));
  console.log('serve_test: all passed');
} finally {
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}
