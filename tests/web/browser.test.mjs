// The web build in a real browser: Debian's chromium through puppeteer-core, emulating a phone
// (540×960 CSS pixels at pixel ratio 2, touch). One visitor's story, in order, since each step
// finds the browser's storage as the one before left it: the first visit trains; port level 1
// is won by real touches (DevTools' Input.dispatchTouchEvent) following its stored solution; a
// reload keeps the win; the offline copy starts the game with the network cut; a second finger
// during an aim changes nothing; a damaged stored profile is set aside. Beside the story: two
// tabs on one profile, and a browser that refuses its storage. Screenshots of the menu, a level
// while aiming and the end panel go to docs/images/web_*.png.
//
// Waits are for events (the page's first frame, a save reaching IndexedDB, the service worker
// taking over), never for a length of time: a stepped run advances only when the test says.
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { checkout, launchBrowser, openGame, openPhonePage, serveSite, PHONE } from './browser.mjs';

const solutions = join(checkout, 'tests', 'levels', 'solutions');
const images = join(checkout, 'docs', 'images');
const PORT_1 = 1;

function storedProof(name) {
  return {
    script: JSON.parse(readFileSync(join(solutions, name + '.json'), 'utf8')),
    report: JSON.parse(readFileSync(join(solutions, name + '.report.json'), 'utf8')),
  };
}

// Fingers on the page's screen, sent as DevTools touch events (a touchStart or touchMove lists
// every finger down, as a touch screen reports them).
class Fingers {
  constructor(cdp) {
    this.cdp = cdp;
    this.down = new Map();
  }

  points() {
    return [...this.down.entries()].map(([id, at]) => ({ x: at.x, y: at.y, id, radiusX: 6, radiusY: 6, force: 1 }));
  }

  async press(id, at) {
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: this.points() });
  }

  async move(id, at) {
    this.down.set(id, at);
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: this.points() });
  }

  // A touchEnd names the fingers that lift; the others stay down.
  async lift(id) {
    const at = this.down.get(id);
    this.down.delete(id);
    const point = { x: at.x, y: at.y, id, radiusX: 6, radiusY: 6, force: 1 };
    await this.cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [point] });
  }
}

// A solution's point (screen pixels of a 540×960 screen from its lower-left corner) on the
// page's 540×960 CSS pixels from the upper-left.
const onPage = (event) => ({ x: event.x, y: PHONE.height - event.y });

// Plays a stored solution on a stepped page: the frames up to each touch of the script run, then
// the touch is sent, so it lands on the frame the script names. `touches` adds fingers of the
// test's own ({frame, action: 'press'|'move'|'lift', id, at}); `after[frame]` runs once that
// frame has run. Resolves with the run's summary after the last frame.
async function playSolution(page, script, frames, { touches = [], after: afterFrame = {} } = {}) {
  const actions = { down: 'press', drag: 'move', up: 'lift' };
  const events = script.map((event) => {
    if (!actions[event.type]) throw new Error('the browser test plays touches only, not ' + JSON.stringify(event));
    return { frame: event.frame, action: actions[event.type], id: event.pointer || 0, at: onPage(event) };
  });
  events.push(...touches);
  const stops = [...new Set([...events.map((e) => e.frame), ...Object.keys(afterFrame).map((f) => Number(f) + 1), frames + 1])]
    .filter((frame) => frame <= frames + 1)
    .sort((a, b) => a - b);
  const fingers = new Fingers(await page.createCDPSession());
  for (const stop of stops) {
    await stepTo(page, stop - 1);
    if (afterFrame[stop - 1]) await afterFrame[stop - 1]();
    if (stop > frames) break;
    for (const event of events.filter((e) => e.frame === stop)) await fingers[event.action](event.id, event.at);
  }
  return page.evaluate(() => window.harrowmark.summary());
}

// Runs a stepped page's frames until `frame` frames have run.
async function stepTo(page, frame) {
  const run = await page.evaluate((target) => window.harrowmark.step(target - window.harrowmark.framesRun), frame);
  assert.equal(await page.evaluate(() => window.harrowmark.framesRun), frame, `stepped ${run} frames`);
}

// A finger's tap on the node at this path (found where the game's input scripts find it), then
// `frames` frames for what it opens.
async function tap(page, fingers, path, frames) {
  const at = await page.evaluate((node) => window.harrowmark.pointOf(node), path);
  assert.ok(at, `${path} is on screen`);
  const start = await page.evaluate(() => window.harrowmark.framesRun);
  await fingers.press(0, { x: at[0], y: at[1] });
  await stepTo(page, start + 2);
  await fingers.lift(0);
  await stepTo(page, start + 2 + frames);
}

async function screenshot(page, name) {
  await page.screenshot({ path: join(images, name) });
}

const ending = (summary) => ({ outcome: summary.outcome, score: summary.score, stars: summary.stars, shots: summary.shots });

describe('the game on a phone in a browser', { concurrency: 1 }, () => {
  let site;
  let browser;
  let page;
  let won;
  let aimingDump;
  const proof = storedProof('port_01');
  // The frame at which port 1's solution is halfway through its first aim.
  const firstPress = proof.script.find((event) => event.type === 'down').frame;
  const firstRelease = proof.script.find((event) => event.type === 'up').frame;
  const midAim = Math.floor((firstPress + firstRelease) / 2);

  before(async () => {
    site = await serveSite();
    browser = await launchBrowser();
    page = await openPhonePage(browser.browser);
  });

  after(async () => {
    if (process.exitCode) console.log(page.consoleLines.join('\n'));
    await browser?.close();
    await site?.close();
  });

  test('a first visit goes to the training level and shows its first frame', async () => {
    await openGame(page, site.url);
    const summary = await page.evaluate(() => window.harrowmark.summary());
    assert.equal(summary.scene, 'Training');
    const canvas = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
    assert.deepEqual(canvas, { width: PHONE.width * 2, height: PHONE.height * 2 }, 'the canvas follows the pixel ratio');
    // The page's offline copy is ready before the story goes on.
    await page.evaluate(() => navigator.serviceWorker.ready);
  });

  test('port level 1 is won by touches following its stored solution', async () => {
    await openGame(page, site.url, `?scene=${PORT_1}&seed=${proof.report.seed}&step`);
    won = await playSolution(page, proof.script, proof.report.frames, {
      after: {
        [midAim]: async () => {
          aimingDump = await page.evaluate(() => window.harrowmark.dump());
          await screenshot(page, 'web_aiming.png');
        },
      },
    });
    assert.equal(won.outcome, 'won', JSON.stringify(won));
    assert.equal(won.score, proof.report.score);
    assert.equal(won.stars, proof.report.stars);
    assert.equal(won.frames, proof.report.frames);
    // The end panel, once its tweens have played.
    await page.evaluate(() => window.harrowmark.step(150));
    await screenshot(page, 'web_end.png');
  });

  test('a reload keeps the win: level 2 is open in the grid', async () => {
    await openGame(page, site.url, '?step');
    const fingers = new Fingers(await page.createCDPSession());
    // The menu's opening tweens have played by then.
    await stepTo(page, 90);
    const menu = await page.evaluate(() => window.harrowmark.summary());
    assert.equal(menu.scene, 'MainMenu', 'a trained player comes back to the menu');
    await screenshot(page, 'web_menu.png');
    await tap(page, fingers, 'Canvas/Main/Play', 40);
    await tap(page, fingers, 'Environments/ThePort/Model', 40);
    assert.equal((await page.evaluate(() => window.harrowmark.summary())).menu, 'LevelsPort');
    const buttons = (await page.evaluate(() => window.harrowmark.dump())).level_buttons;
    const level = (n) => buttons.find((button) => button.path === `Canvas/PortLevels/Level_${n}`);
    assert.equal(level(1).stars, proof.report.stars, 'level 1 shows its stars: ' + JSON.stringify(level(1)));
    assert.equal(level(2).locked, false, 'level 2 is open: ' + JSON.stringify(level(2)));
    assert.equal(level(3).locked, true, 'level 3 is still locked: ' + JSON.stringify(level(3)));
    await screenshot(page, 'web_levels.png');
  });

  test('with the network cut, a reload still starts the game', async () => {
    assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null), 'the offline copy serves the page');
    await page.setOfflineMode(true);
    try {
      await openGame(page, site.url);
      assert.ok(await page.evaluate(() => window.harrowmark.framesDrawn) >= 1);
    } finally {
      await page.setOfflineMode(false);
    }
  });

  test('a second finger during an aim changes nothing', async () => {
    await openGame(page, site.url, `?scene=${PORT_1}&seed=${proof.report.seed}&step`);
    let secondDump;
    // A second finger lands on the far side of the screen during the first aim, wanders and
    // lifts before the aim ends; the first finger's aim and shot must be as without it.
    const second = [
      { frame: firstPress + 2, action: 'press', id: 7, at: { x: 60, y: 150 } },
      { frame: midAim - 1, action: 'move', id: 7, at: { x: 480, y: 860 } },
      { frame: firstRelease - 2, action: 'lift', id: 7 },
    ];
    const replay = await playSolution(page, proof.script, proof.report.frames, {
      touches: second,
      after: { [midAim]: async () => (secondDump = await page.evaluate(() => window.harrowmark.dump())) },
    });
    assert.deepEqual(ending(replay), ending(won));
    assert.deepEqual(findAim(secondDump), findAim(aimingDump), 'the aim at its midpoint');
  });

  test('a damaged stored profile is set aside and a fresh one begins', async () => {
    await openGame(page, site.url);
    await page.evaluate(async () => {
      const { module, storage } = window.harrowmark;
      module.FS.writeFile('/profile/profile.sqlite', 'this is not a profile '.repeat(200));
      storage.saveIfChanged();
      await storage.settled();
    });
    await openGame(page, site.url);
    const summary = await page.evaluate(() => window.harrowmark.summary());
    assert.equal(summary.scene, 'Training', 'a fresh profile trains first');
    const files = await page.evaluate(() => window.harrowmark.module.FS.readdir('/profile'));
    assert.ok(files.some((name) => name.startsWith('profile.sqlite.corrupt-')), 'the damaged file is kept aside: ' + files);
    assert.ok(page.consoleLines.some((line) => line.includes('is damaged')), 'one line says why');
  });
});

// The player's aim in a dump: the joystick's drag, the player's state and aim direction, and
// the path preview's points.
function findAim(dump) {
  const found = [];
  const visit = (node) => {
    for (const component of node.components || []) {
      const kind = component.component;
      if (kind === 'FloatingJoystick') found.push([node.path, component.LastDragHorizontal, component.LastDragVertical]);
      if (kind === 'PlayerController') found.push([node.path, component.state, component.lastAimDirection, node.worldPosition]);
      if (kind === 'LineRenderer') found.push([node.path, component.positions]);
    }
    for (const child of node.children || []) visit(child);
  };
  for (const node of dump.nodes || []) visit(node);
  assert.equal(found.length, 3, 'the dump holds the joystick, the player and the path preview');
  return found;
}

describe('one profile, two tabs, and a browser that keeps nothing', { concurrency: 1 }, () => {
  let site;
  let browser;

  before(async () => {
    site = await serveSite();
    browser = await launchBrowser();
  });

  after(async () => {
    await browser?.close();
    await site?.close();
  });

  test('a second tab says in one line that it plays without saving', async () => {
    const first = await openPhonePage(browser.browser);
    await openGame(first, site.url);
    // The first tab's first visit has reached the browser's storage (its first-run defaults).
    await first.waitForFunction(() => window.harrowmark.storage.saves > 0 && !window.harrowmark.storage.saving, { polling: 'raf' });
    const second = await openPhonePage(browser.browser);
    await openGame(second, site.url);
    assert.equal(await first.evaluate(() => window.harrowmark.storage.mode), 'owner');
    assert.equal(await second.evaluate(() => window.harrowmark.storage.mode), 'reader');
    const lines = await second.evaluate(() => window.harrowmark.lines);
    assert.deepEqual(lines, ['Harrowmark is open in another tab: this one plays without saving.']);
    assert.deepEqual(await first.evaluate(() => window.harrowmark.lines), []);
    // The second tab read what the first one saved (its first visit is over: the menu shows),
    // and plays on without writing to it.
    assert.equal((await second.evaluate(() => window.harrowmark.summary())).scene, 'MainMenu');
    assert.ok((await second.evaluate(() => window.harrowmark.storage.saves)) === 0);
    await second.close();
    await first.close();
  });

  test('storage refused: one line, and the game plays from memory', async () => {
    const context = await browser.browser.createBrowserContext();
    const page = await openPhonePage(context);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, 'indexedDB', { get: () => undefined });
    });
    await openGame(page, site.url);
    assert.equal(await page.evaluate(() => window.harrowmark.storage.mode), 'memory');
    const lines = await page.evaluate(() => window.harrowmark.lines);
    assert.equal(lines.length, 1);
    assert.match(lines[0], /keeps no saved games here/);
    assert.equal((await page.evaluate(() => window.harrowmark.summary())).scene, 'Training');
    await context.close();
  });
});
