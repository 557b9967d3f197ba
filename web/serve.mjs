// Serves a folder on 127.0.0.1 only, for the browser page:
//   node web/serve.mjs DIR [PORT]     (PORT 0 or none: a free port)
// prints the address to open. The Playwright test starts it the same way.
// Only GET and HEAD are answered, and only with files whose real path,
// symbolic links followed, lies inside DIR.
import { createServer } from 'node:http';
import { readFile, realpath, stat } from 'node:fs/promises';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

const inside = (root, file) => file === root || file.startsWith(root + sep);

// Resolves to the server and its address once it listens; rejects when
// DIR is not a folder.
export async function serve(dir, port = 0) {
  if (!(await stat(dir)).isDirectory()) throw new Error('not a folder');
  const root = await realpath(dir);
  const server = createServer(async (request, response) => {
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405, { Allow: 'GET, HEAD', 'Content-Type': 'text/plain' }).end('GET and HEAD only\n');
      return;
    }
    let path;
    try {
      path = decodeURIComponent(new URL(request.url, 'http://127.0.0.1').pathname);
    } catch {
      response.writeHead(400).end();
      return;
    }
    const asked = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    let body;
    try {
      // The path as asked and as it really is (links followed) both stay inside.
      const file = inside(root, asked) ? await realpath(asked) : null;
      if (!file || !inside(root, file)) {
        response.writeHead(403, { 'Content-Type': 'text/plain' }).end('forbidden\n');
        return;
      }
      body = await readFile(file);
    } catch {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
      return;
    }
    response.writeHead(200, {
      'Content-Type': TYPES[extname(asked)] || 'application/octet-stream',
      'Content-Length': body.length,
      'Cache-Control': 'no-cache',
    });
    response.end(request.method === 'HEAD' ? undefined : body);
  });
  return new Promise((done, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => done({ server, url: `http://127.0.0.1:${server.address().port}/` }));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [dir, port] = process.argv.slice(2);
  if (!dir) {
    console.error('usage: node serve.mjs DIR [PORT]');
    process.exit(2);
  }
  serve(dir, Number(port || 0)).then(
    ({ url }) => console.log(`velmoran is served at ${url}  (Ctrl+C stops the server)`),
    error => {
      const why = error.code === 'ENOENT' ? 'no such folder' : error.code === 'ENOTDIR' ? 'not a folder' : error.message;
      console.error(`velmoran: cannot serve ${JSON.stringify(dir)}: ${why}`);
      process.exit(1);
    });
}
