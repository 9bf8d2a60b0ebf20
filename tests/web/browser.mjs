// What the browser tests share: the site served on a free local port, Debian's chromium started
// by puppeteer-core (no browser of its own is downloaded) with a fresh profile folder, and a
// page emulating a phone: 540×960 CSS pixels at pixel ratio 2, with touch.
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { execFileSync } from 'node:child_process';
import puppeteer from 'puppeteer-core';
import { startServer } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
export const checkout = resolve(here, '..', '..');
export const siteFolder = process.env.HARROWMARK_SITE || join(checkout, 'build', 'web', 'site');

export const PHONE = { width: 540, height: 960, deviceScaleFactor: 2, isMobile: true, hasTouch: true };

// chromium from $HARROWMARK_CHROMIUM, else the first of PATH's chromium names.
export function findChromium() {
  if (process.env.HARROWMARK_CHROMIUM) return process.env.HARROWMARK_CHROMIUM;
  for (const name of ['chromium', 'chromium-browser', 'google-chrome']) {
    try {
      return execFileSync('sh', ['-c', `command -v ${name}`], { encoding: 'utf8' }).trim();
    } catch {
      // not on PATH; try the next name
    }
  }
  throw new Error('no chromium on PATH (scripts/setup web-test installs Debian\'s); or name one in HARROWMARK_CHROMIUM');
}

// A browser with its own empty profile folder: its storage starts empty, like a first visit.
export async function launchBrowser() {
  const userDataDir = mkdtempSync(join(tmpdir(), 'harrowmark-chromium-'));
  const args = [
    '--disable-gpu',
    '--use-angle=swiftshader',
    '--enable-unsafe-swiftshader',
    '--disable-quic',
    '--no-first-run',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--autoplay-policy=user-gesture-required',
  ];
  // Chromium refuses to start as root inside its sandbox; as any other user it keeps it.
  if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({
    executablePath: findChromium(),
    headless: true,
    userDataDir,
    args,
    protocolTimeout: 120000,
  });
  const close = async () => {
    await browser.close();
    rmSync(userDataDir, { recursive: true, force: true });
  };
  return { browser, close };
}

export async function serveSite() {
  const server = await startServer(siteFolder, 0, '127.0.0.1');
  const url = `http://127.0.0.1:${server.address().port}/`;
  return { server, url, close: () => new Promise((done) => server.close(done)) };
}

// A phone-shaped page whose console lines are kept (and shown when a test fails).
export async function openPhonePage(browser) {
  const page = await browser.newPage();
  await page.emulate({
    viewport: PHONE,
    userAgent:
      'Mozilla/5.0 (Linux; Android 14; Pixel 8) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/126.0 Mobile Safari/537.36',
  });
  const consoleLines = [];
  page.on('console', (message) => consoleLines.push(message.text()));
  page.on('pageerror', (error) => consoleLines.push('page error: ' + error.message));
  page.consoleLines = consoleLines;
  return page;
}

// Opens the game and waits for its first frame (event-driven: the page resolves a promise when
// the game has drawn one); a stepped run ("step" in the query) draws only when stepped, so for
// it the wait ends when the game has started.
export async function openGame(page, url, query = '') {
  await page.goto(url + query, { waitUntil: 'load' });
  await page.waitForFunction(() => window.harrowmark !== undefined, { timeout: 60000 });
  await page.evaluate(() => window.harrowmark.started);
  if (!new URLSearchParams(query).has('step')) await page.evaluate(() => window.harrowmark.firstFrameDrawn);
}
