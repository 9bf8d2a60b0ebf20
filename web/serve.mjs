// Serves the web build's site folder the way a static web host does: each file with its type,
// gzip-compressed for a browser that accepts it, and revalidated (not cached blindly) so that a
// new build reaches the page; the offline copy is the service worker's job.
//   node web/serve.mjs SITE_FOLDER [PORT] [HOST]      (default 8080 on 127.0.0.1)
// Also a module: startServer(folder, port, host) resolves with the running server (port 0
// picks a free port; server.address().port tells which).
import { createReadStream, existsSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { pathToFileURL } from 'node:url';
import { createGzip } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.css': 'text/css; charset=utf-8',
};

// The file a request names inside the folder, or null (nothing outside the folder is served).
export function fileFor(folder, url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, 'http://host').pathname);
  } catch {
    return null;
  }
  const root = resolve(folder);
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) return null;
  if (existsSync(file) && statSync(file).isDirectory()) file = join(file, 'index.html');
  return existsSync(file) && statSync(file).isFile() ? file : null;
}

export function startServer(folder, port = 8080, host = '127.0.0.1') {
  const server = createServer((request, response) => {
    const file = request.method === 'GET' || request.method === 'HEAD' ? fileFor(folder, request.url) : null;
    if (!file) {
      response.writeHead(404, { 'Content-Type': 'text/plain' });
      response.end('not found\n');
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
    };
    const gzip = /\bgzip\b/.test(request.headers['accept-encoding'] || '');
    if (gzip) headers['Content-Encoding'] = 'gzip';
    else headers['Content-Length'] = statSync(file).size;
    response.writeHead(200, headers);
    if (request.method === 'HEAD') {
      response.end();
      return;
    }
    const body = createReadStream(file);
    (gzip ? body.pipe(createGzip({ level: 6 })) : body).pipe(response);
  });
  return new Promise((resolveServer, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolveServer(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1] || '').href) {
  const [folder, port = '8080', host = '127.0.0.1'] = process.argv.slice(2);
  if (!folder || !existsSync(join(folder, 'index.html'))) {
    console.error('usage: node web/serve.mjs SITE_FOLDER [PORT] [HOST]  (the folder make web writes: build/web/site)');
    process.exit(2);
  }
  const server = await startServer(folder, Number(port), host);
  const { port: bound } = server.address();
  console.log(`Harrowmark is served at http://${host === '0.0.0.0' ? 'localhost' : host}:${bound}/ (Ctrl+C stops it)`);
}
