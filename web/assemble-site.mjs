// Completes the web build's site folder: copies the page's files (web/site) beside the game's
// harrowmark.{js,wasm,data}, and writes the service worker with the list of every file of the
// site and a cache name made of their digest, so that each build's offline copy is its own.
//   node web/assemble-site.mjs PAGE_FOLDER SITE_FOLDER
import { createHash } from 'node:crypto';
import { copyFileSync, mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from 'node:fs';
import { join, relative } from 'node:path';

const [pageFolder, siteFolder] = process.argv.slice(2);
if (!pageFolder || !siteFolder) {
  console.error('usage: node assemble-site.mjs PAGE_FOLDER SITE_FOLDER');
  process.exit(2);
}

function filesBelow(folder) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesBelow(path) : [path];
  });
}

for (const file of filesBelow(pageFolder)) {
  const target = join(siteFolder, relative(pageFolder, file));
  mkdirSync(join(target, '..'), { recursive: true });
  if (!file.endsWith('sw.js')) copyFileSync(file, target);
}

const siteFiles = filesBelow(siteFolder)
  .map((file) => relative(siteFolder, file).split('\\').join('/'))
  .filter((file) => file !== 'sw.js')
  .sort();
const digest = createHash('sha256');
for (const file of siteFiles) digest.update(file).update(readFileSync(join(siteFolder, file)));
const version = digest.digest('hex').slice(0, 16);
// The folder itself is what a visitor opens ("./"), and is cached as well as index.html.
const cached = ['./', ...siteFiles];
const worker = readFileSync(join(pageFolder, 'sw.js'), 'utf8')
  .replace('@VERSION@', version)
  .replace('@FILES@', JSON.stringify(cached, null, 2));
writeFileSync(join(siteFolder, 'sw.js'), worker);
console.log(`site: ${siteFiles.length + 1} files, offline copy harrowmark-${version}`);
