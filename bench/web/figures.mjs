// The web build's figures, measured in one run on this machine (`make bench` runs it):
//  1. the simulation's cost in the web build (its engine under Node, WebAssembly) beside the
//     desktop build, headless on the same replay: forest 50's stored proof (goal: at most 2×),
//     and the same in a fresh Node, its optimiser still catching up;
//  2. from a page load to the menu's first frame in headless chromium served from localhost,
//     the first visit (nothing cached) and a later one (the service worker's copy) (goal: 3 s);
//  3. the site's download size, compressed as the web server sends it (goal: at most 8 MB);
//  4. the frame time in chromium at 540×960 CSS pixels, pixel ratio 2 (software WebGL here).
//   node bench/web/figures.mjs NATIVE_GAME [WEB_BUILD_FOLDER]
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, relative } from 'node:path';
import { gzipSync } from 'node:zlib';
import { checkout, launchBrowser, openGame, openPhonePage, serveSite } from '../../tests/web/browser.mjs';

const [nativeGame, webFolder = join(checkout, 'build', 'web')] = process.argv.slice(2);
if (!nativeGame) {
  console.error('usage: node bench/web/figures.mjs NATIVE_GAME [WEB_BUILD_FOLDER]');
  process.exit(2);
}
process.env.HARROWMARK_SITE = join(webFolder, 'site');
const webEngine = join(webFolder, 'node', 'harrowmark.js');
const scratch = mkdtempSync(join(tmpdir(), 'harrowmark-web-bench-'));
const REPEATS = 5;

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
const round = (value, digits = 2) => Number(value.toFixed(digits));

// The --stats line of a headless replay of forest 50's proof: the simulation's mean per step.
function simulationMs(command, args, run) {
  const report = JSON.parse(readFileSync(join(checkout, 'tests/levels/solutions/forest_50.report.json'), 'utf8'));
  const profile = join(scratch, `bench-${run}.sqlite`);
  rmSync(profile, { force: true });
  const output = execFileSync(command, [...args, '--headless', '--stats', '--seed', String(report.seed), '--frames', String(report.frames),
    '--profile', profile, '--scene-file', report.level, '--input', join(checkout, 'tests/levels/solutions/forest_50.json'),
    '--assets', join(checkout, 'assets')], { cwd: checkout, encoding: 'utf8' });
  const lines = output.trim().split('\n').map((line) => JSON.parse(line));
  const summary = lines.find((line) => line.outcome !== undefined);
  const stats = lines.find((line) => line.stats !== undefined).stats;
  if (summary.outcome !== 'won') throw new Error(`the replay did not win: ${JSON.stringify(summary)}`);
  return stats.simulation_ms.mean;
}

// V8 first runs a module's functions as its baseline compiler made them and optimises each one
// only once it has run hot, on background threads. This proof plays in a fraction of a second,
// so in a fresh Node much of it runs the baseline code, for as long as the machine's load keeps
// the optimiser waiting. The figure set against the desktop build (compiled ahead of time)
// therefore runs the code V8's optimiser makes, compiled whole before the game starts: the code
// a browser runs once the player has played a moment (and, where it keeps compiled code, from
// the start of a later visit). The fresh Node's figure is given beside it.
const OPTIMISED_AHEAD = ['--no-liftoff', '--no-wasm-lazy-compilation'];

function simulationCost() {
  const native = [];
  const web = [];
  const fresh = [];
  // Side by side: each repeat runs all three, so a busy moment of the machine costs each alike.
  for (let i = 0; i < REPEATS; i++) {
    native.push(simulationMs(nativeGame, [], `native-${i}`));
    web.push(simulationMs('node', [...OPTIMISED_AHEAD, webEngine], `web-${i}`));
    fresh.push(simulationMs('node', [webEngine], `fresh-${i}`));
  }
  const nativeMs = median(native);
  const webMs = median(web);
  const freshMs = median(fresh);
  return { replay: 'forest_50', native_ms_per_step: round(nativeMs, 4), wasm_ms_per_step: round(webMs, 4), ratio: round(webMs / nativeMs), goal: 2,
    fresh_node: { wasm_ms_per_step: round(freshMs, 4), ratio: round(freshMs / nativeMs) } };
}

function siteSize() {
  const site = join(webFolder, 'site');
  const files = [];
  const walk = (folder) => {
    for (const name of readdirSync(folder)) {
      const path = join(folder, name);
      if (statSync(path).isDirectory()) walk(path);
      else files.push(path);
    }
  };
  walk(site);
  let raw = 0;
  let compressed = 0;
  const largest = [];
  for (const file of files) {
    const bytes = readFileSync(file);
    const sent = gzipSync(bytes, { level: 6 }).length;
    raw += bytes.length;
    compressed += sent;
    largest.push([relative(site, file), sent]);
  }
  largest.sort((a, b) => b[1] - a[1]);
  const mb = (bytes) => round(bytes / 1e6);
  return { files: files.length, raw_mb: mb(raw), gzip_mb: mb(compressed), goal_mb: 8,
    largest_gzip_mb: Object.fromEntries(largest.slice(0, 3).map(([name, bytes]) => [name, mb(bytes)])) };
}

// Milliseconds from the navigation's start to the menu's first frame, as the page's own clock
// tells them.
async function timeToMenu(page, url) {
  await openGame(page, url);
  const [ms, scene] = await page.evaluate(() => [window.harrowmark.firstFrameMs, window.harrowmark.summary().scene]);
  if (scene !== 'MainMenu') throw new Error('the menu did not show: ' + scene);
  return ms;
}

async function browserFigures() {
  const site = await serveSite();
  const browser = await launchBrowser();
  try {
    const page = await openPhonePage(browser.browser);
    // A first visit trains: the visits measured are a player's who has.
    await openGame(page, site.url);
    const trained = await page.evaluate(() => window.harrowmark.summary().scene);
    if (trained !== 'Training') throw new Error('a first visit trains, not ' + trained);
    await page.evaluate(() => navigator.serviceWorker.ready);

    const fresh = await openPhonePage(browser.browser);
    const cdp = await fresh.createCDPSession();
    await cdp.send('Network.setCacheDisabled', { cacheDisabled: true });
    await cdp.send('Network.setBypassServiceWorker', { bypass: true });
    const network = [];
    for (let i = 0; i < 3; i++) network.push(await timeToMenu(fresh, site.url));
    await fresh.close();

    const cached = [];
    for (let i = 0; i < 3; i++) cached.push(await timeToMenu(page, site.url));

    // Frame times: the menu, then port level 1, each for a few hundred display frames.
    const frameTimes = {};
    for (const [name, query] of [['menu', ''], ['port_01', '?scene=1']]) {
      await openGame(page, site.url, query);
      // The display frames the page shows a second: the GPU's part (SwiftShader here) runs
      // after the game's frame returns, so the game's own frame time does not tell it.
      const displayed = await page.evaluate(() => new Promise((done) => {
        const start = window.harrowmark.framesDrawn;
        const began = performance.now();
        const wait = () => {
          const drawn = window.harrowmark.framesDrawn - start;
          if (drawn >= 120) done((drawn * 1000) / (performance.now() - began));
          else requestAnimationFrame(wait);
        };
        wait();
      }));
      const stats = await page.evaluate(() => JSON.parse(window.harrowmark.module.UTF8ToString(window.harrowmark.module._harrowmark_stats())).stats);
      frameTimes[name] = { frames: stats.frames, frames_per_second_shown: round(displayed, 1), frame_ms: stats.frame_ms,
        simulation_ms: stats.simulation_ms, render_ms: stats.render_ms };
    }
    return {
      page_load_to_menu_ms: { network: round(median(network), 0), offline_copy: round(median(cached), 0), goal: 3000 },
      frame_time_540x960_x2: frameTimes,
    };
  } finally {
    await browser.close();
    await site.close();
  }
}

try {
  const figures = { simulation: simulationCost(), download: siteSize(), ...(await browserFigures()) };
  console.log(JSON.stringify({ web_figures: figures }, null, 2));
} finally {
  rmSync(scratch, { recursive: true, force: true });
}
