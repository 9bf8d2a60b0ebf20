// The page around the game: starts the game's module on the canvas, keeps the profile in the
// browser's storage, gives the game the browser's device services, and keeps the browser's own
// gestures off the game. Tests and a curious player reach the run through window.harrowmark.
//
// The address may carry the game's options: ?scene=N (a build index), ?seed=N, ?dev (every
// level open), ?step (frames run only on harrowmark.step(), for the tests).
'use strict';

const PROFILE_FOLDER = '/profile';
const PROFILE_FILE = PROFILE_FOLDER + '/profile.sqlite';
const PROFILE_LOCK = 'harrowmark-profile';

// One short line over the top of the page, for what the player must know (a profile that will
// not be kept). The game itself never shows an error; these lines are the page's.
class PageLines {
  constructor(element) {
    this.element = element;
    this.lines = [];
  }

  show(text) {
    console.warn('harrowmark: ' + text);
    this.lines.push(text);
    const line = document.createElement('div');
    line.className = 'line';
    line.textContent = text;
    this.element.appendChild(line);
    setTimeout(() => line.classList.add('gone'), 8000);
  }
}

// The profile's folder in IndexedDB (Emscripten's IDBFS). Loaded once before the game starts;
// after a frame that wrote any file of the folder, the whole folder is stored in one IndexedDB
// transaction, and the game's next frame waits for it (see web_shell.hpp).
//   owner:  this tab saves;
//   reader: another tab holds the profile: this one reads it and saves nothing;
//   memory: the browser refused its storage: a fresh profile, kept in memory.
class ProfileStorage {
  constructor(lines) {
    this.lines = lines;
    this.mode = 'owner';
    this.saving = false;
    this.changed = false;
    this.saves = 0;
    this.lastStamp = 0;
    this.waiters = [];
  }

  // Marks the folder changed whenever the game writes, renames, truncates or removes a file
  // in it: the file system's own calls, so nothing in the game has to tell.
  watchWrites(FS) {
    const inFolder = (path) => typeof path === 'string' && path.startsWith(PROFILE_FOLDER + '/');
    const mark = (path) => {
      if (inFolder(path)) this.changed = true;
    };
    const wrap = (name, pathOf) => {
      const original = FS[name];
      FS[name] = function (...args) {
        mark(pathOf(...args));
        return original.apply(this, args);
      };
    };
    wrap('write', (stream) => stream && stream.path);
    wrap('ftruncate', (fd) => (FS.getStream(fd) || {}).path);
    wrap('truncate', (path) => path);
    wrap('unlink', (path) => path);
    wrap('rename', (from, to) => (inFolder(from) ? from : to));
    wrap('rmdir', (path) => path);
  }

  async load(FS, IDBFS, lockHeld) {
    this.FS = FS;
    FS.mkdir(PROFILE_FOLDER);
    try {
      // Without IndexedDB at all, IDBFS would stop the whole module: the folder stays in memory.
      if (typeof indexedDB === 'undefined' || !indexedDB) throw new Error('no IndexedDB');
      FS.mount(IDBFS, {}, PROFILE_FOLDER);
      await this.sync(true);
    } catch (error) {
      this.mode = 'memory';
      this.lines.show('This browser keeps no saved games here (' + describe(error) + '): your progress lasts until the page closes.');
      return;
    }
    this.watchWrites(FS);
    if (!lockHeld) {
      this.mode = 'reader';
      this.lines.show('Harrowmark is open in another tab: this one plays without saving.');
      // Read-only files: the game's profile store reads them and keeps this run in memory.
      for (const name of FS.readdir(PROFILE_FOLDER)) {
        if (name !== '.' && name !== '..') FS.chmod(PROFILE_FOLDER + '/' + name, 0o444);
      }
      FS.chmod(PROFILE_FOLDER, 0o555);
    }
  }

  sync(populate) {
    return new Promise((resolve, reject) => this.FS.syncfs(populate, (error) => (error ? reject(error) : resolve())));
  }

  // Called after every frame; true when a save began.
  saveIfChanged() {
    if (this.mode !== 'owner' || !this.changed || this.saving) return false;
    this.changed = false;
    this.saving = true;
    this.restamp();
    this.sync(false)
      .then(() => {
        this.saves += 1;
      })
      .catch((error) => {
        this.mode = 'memory';
        this.lines.show('Your progress can no longer be saved in this browser (' + describe(error) + '): it lasts until the page closes.');
      })
      .finally(() => {
        this.saving = false;
        const waiters = this.waiters;
        this.waiters = [];
        for (const resolve of waiters) resolve();
      });
    return true;
  }

  // IDBFS stores a file whose time differs from the stored one; two writes in the same
  // millisecond would share a time, so every file gets a time later than the last save's.
  restamp() {
    const stamp = Math.max(Date.now(), this.lastStamp + 1);
    this.lastStamp = stamp;
    for (const name of this.FS.readdir(PROFILE_FOLDER)) {
      const path = PROFILE_FOLDER + '/' + name;
      if (name !== '.' && name !== '..' && this.FS.isFile(this.FS.stat(path).mode)) this.FS.utime(path, stamp, stamp);
    }
  }

  // Resolves once no save is on its way.
  settled() {
    return this.saving ? new Promise((resolve) => this.waiters.push(resolve)) : Promise.resolve();
  }
}

function describe(error) {
  if (!error) return 'no reason given';
  if (error.name && error.name !== 'Error') return error.name;
  return error.message || String(error);
}

// The browser's share sheet, clipboard and notifications, for web_services.cpp.
class DeviceServices {
  constructor() {
    this.requests = new Map();
    this.nextRequest = 1;
    this.wantsPermission = false;
  }

  canShare() {
    return typeof navigator.share === 'function';
  }

  share(subject, text) {
    const request = this.nextRequest++;
    this.requests.set(request, 0);
    navigator
      .share({ title: subject, text })
      .then(() => this.requests.set(request, 1))
      .catch(() => this.requests.set(request, 2));
    return request;
  }

  shareResult(request) {
    const result = this.requests.get(request) || 0;
    if (result !== 0) this.requests.delete(request);
    return result;
  }

  // The asynchronous clipboard where the page may use it; else a selected text copied the old
  // way. True when the browser took the text or is taking it.
  copy(text) {
    if (navigator.clipboard && window.isSecureContext) {
      navigator.clipboard.writeText(text).catch((error) => console.warn('harrowmark: the clipboard refused the text: ' + describe(error)));
      return true;
    }
    const field = document.createElement('textarea');
    field.value = text;
    field.setAttribute('readonly', '');
    field.style.position = 'fixed';
    field.style.opacity = '0';
    document.body.appendChild(field);
    field.select();
    let copied = false;
    try {
      copied = document.execCommand('copy');
    } catch (error) {
      copied = false;
    }
    field.remove();
    return copied;
  }

  notify(title, text) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return false;
    new Notification(title, { body: text, icon: 'icons/harrowmark-192.png' });
    return true;
  }

  // A browser asks the player only from inside a touch or a click.
  askForNotifications() {
    if (typeof Notification === 'undefined' || Notification.permission !== 'default') return;
    this.wantsPermission = true;
  }

  onGesture() {
    if (!this.wantsPermission) return;
    this.wantsPermission = false;
    Notification.requestPermission().catch(() => {});
  }
}

// The AudioContexts the game's OpenAL opens. Browsers start them suspended until the player
// touches the page; a touch's end, a click or a key is the gesture they accept for resuming.
const audioContexts = [];
function recordAudioContexts() {
  const Native = window.AudioContext || window.webkitAudioContext;
  if (!Native) return;
  class RecordedAudioContext extends Native {
    constructor(...args) {
      super(...args);
      audioContexts.push(this);
    }
  }
  window.AudioContext = RecordedAudioContext;
}

function resumeSound() {
  for (const context of audioContexts) if (context.state === 'suspended') context.resume().catch(() => {});
}

// env(safe-area-inset-*) as the page's CSS resolves it, in CSS pixels.
function readSafeArea(probe) {
  const style = getComputedStyle(probe);
  const px = (value) => Math.round(parseFloat(value) || 0);
  return { left: px(style.paddingLeft), top: px(style.paddingTop), right: px(style.paddingRight), bottom: px(style.paddingBottom) };
}

// The page's history holds one step of the game's own, so the phone's back gesture comes back
// here as the game's back key instead of leaving the page.
function guardBackGesture(onBack) {
  history.pushState({ harrowmark: true }, '');
  window.addEventListener('popstate', () => {
    history.pushState({ harrowmark: true }, '');
    onBack();
  });
}

// Only one tab at a time saves the profile. A browser without Web Locks has one tab's worth of
// safety less, and says nothing: its tabs all save, the last save winning.
function holdProfileLock() {
  if (!navigator.locks) return Promise.resolve(true);
  return new Promise((resolve) => {
    navigator.locks
      .request(PROFILE_LOCK, { ifAvailable: true }, (lock) => {
        resolve(lock !== null);
        // Held until the tab closes.
        return lock ? new Promise(() => {}) : undefined;
      })
      .catch(() => resolve(true));
  });
}

function gameArguments(params) {
  const args = ['--assets', '/assets', '--profile', PROFILE_FILE];
  const scene = params.get('scene');
  if (scene !== null && /^\d+$/.test(scene)) args.push('--scene', scene);
  const seed = params.get('seed');
  if (seed !== null && /^\d+$/.test(seed)) args.push('--seed', seed);
  if (params.has('dev')) args.push('--dev');
  if (params.has('verbose')) args.push('--verbose');
  return args;
}

function registerServiceWorker() {
  if (!('serviceWorker' in navigator)) return;
  navigator.serviceWorker.register('sw.js').catch((error) => console.warn('harrowmark: no offline copy: ' + describe(error)));
}

async function start() {
  registerServiceWorker();
  const params = new URLSearchParams(location.search);
  const canvas = document.getElementById('canvas');
  const lines = new PageLines(document.getElementById('lines'));
  const storage = new ProfileStorage(lines);
  const services = new DeviceServices();
  const probe = document.getElementById('safe-area');
  let firstFrame;
  const firstFrameDrawn = new Promise((resolve) => (firstFrame = resolve));
  let running;
  const started = new Promise((resolve) => (running = resolve));

  const page = {
    stepped: params.has('step'),
    storage,
    services,
    framesDrawn: 0,
    firstFrameMs: null,
    frameDrawn() {
      page.framesDrawn += 1;
      if (page.framesDrawn !== 1) return;
      // Since the page's navigation began, on the page's clock.
      page.firstFrameMs = performance.now();
      firstFrame();
    },
    quit() {
      // The back key on the main screen: leave the game's page as an app leaves its screen.
      if (history.length > 2) history.go(-2);
      else window.close();
    },
    safeArea: () => readSafeArea(probe),
  };

  for (const gesture of ['touchend', 'mouseup', 'keydown']) {
    window.addEventListener(gesture, () => {
      resumeSound();
      services.onGesture();
    }, { capture: true });
  }
  // No long-press menu over the game.
  canvas.addEventListener('contextmenu', (event) => event.preventDefault());
  recordAudioContexts();

  const lockHeld = await holdProfileLock();
  const module = await Harrowmark({
    canvas,
    harrowmarkPage: page,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  await storage.load(module.FS, module.IDBFS, lockHeld);
  guardBackGesture(() => module._harrowmark_back());

  window.harrowmark = {
    module,
    lines: lines.lines,
    storage,
    started,
    firstFrameDrawn,
    get framesDrawn() {
      return page.framesDrawn;
    },
    get firstFrameMs() {
      return page.firstFrameMs;
    },
    get framesRun() {
      return module._harrowmark_frames();
    },
    summary: () => JSON.parse(module.UTF8ToString(module._harrowmark_summary())),
    dump: () => JSON.parse(module.UTF8ToString(module._harrowmark_dump())),
    pointOf: (path) => {
      const text = module.allocateUTF8(path);
      try {
        return JSON.parse(module.UTF8ToString(module._harrowmark_point_of(text)));
      } finally {
        module._free(text);
      }
    },
    // Runs `frames` frames of a stepped run, each save reaching the browser's storage before
    // the frame after it; resolves with the frames run.
    async step(frames) {
      let done = 0;
      while (done < frames) {
        await storage.settled();
        const ran = module._harrowmark_step(frames - done);
        if (ran === 0) break;
        done += ran;
      }
      await storage.settled();
      return done;
    },
  };
  module.callMain(gameArguments(params));
  document.body.classList.add('running');
  running();
}

start().catch((error) => {
  console.error('harrowmark: the game could not start: ' + describe(error));
});
