// The web build plays the same game: every stored level proof (tests/levels/solutions, the
// levels of the build list and the level templates, with their straight-shots-only proofs) is
// replayed headless by the web build's engine under Node and by the desktop game, each with a
// fresh profile, and both must end the same: the same outcome, score and stars, and those of
// the proof's report.
//   HARROWMARK_BINARY=build/test/harrowmark node --test tests/web/proofs.test.mjs
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, describe, test } from 'node:test';
import { checkout } from './browser.mjs';

const assets = join(checkout, 'assets');
const solutions = join(checkout, 'tests', 'levels', 'solutions');
const webEngine = process.env.HARROWMARK_WEB_ENGINE || join(checkout, 'build', 'web', 'node', 'harrowmark.js');
const nativeGame = process.env.HARROWMARK_BINARY;
const scratch = mkdtempSync(join(tmpdir(), 'harrowmark-web-proofs-'));
after(() => rmSync(scratch, { recursive: true, force: true }));

// The proofs as the desktop's suite lists them: the environments' levels of the build index,
// then the two level templates; each again as a straight-shots-only proof where one is stored.
function storedProofs() {
  const index = JSON.parse(readFileSync(join(assets, 'scenes', 'index.json'), 'utf8'));
  const levels = [];
  for (const entry of Object.values(index)) {
    if (!entry || typeof entry.file !== 'string' || !['port', 'forest'].includes(entry.environment)) continue;
    levels.push({ level: 'scenes/' + entry.file, folder: solutions });
  }
  for (const kit of ['port', 'forest']) levels.push({ level: `scenes/templates/${kit}_level.json`, folder: join(solutions, 'templates') });
  const proofs = [];
  for (const { level, folder } of levels) {
    const stem = level.split('/').pop().replace(/\.json$/, '');
    for (const variant of [stem, stem + '.linear']) {
      const script = join(folder, variant + '.json');
      const report = join(folder, variant + '.report.json');
      if (variant === stem || existsSync(script)) proofs.push({ level, name: variant, script, report });
    }
  }
  return proofs;
}

function run(command, args) {
  return new Promise((resolve) => {
    execFile(command, args, { cwd: checkout, maxBuffer: 16 * 1024 * 1024, timeout: 240000 }, (error, stdout, stderr) => {
      const lines = stdout.trim().split('\n');
      let summary = null;
      try {
        summary = JSON.parse(lines[lines.length - 1]);
      } catch {
        summary = null;
      }
      resolve({ code: error ? error.code ?? 1 : 0, summary, output: (stdout + stderr).slice(-2000) });
    });
  });
}

function replayArguments(proof, report, profile) {
  return ['--headless', '--seed', String(report.seed), '--frames', String(report.frames), '--profile', profile,
    '--scene-file', proof.level, '--input', proof.script, '--assets', assets];
}

const ending = (summary) => ({ outcome: summary.outcome, score: summary.score, stars: summary.stars });

describe('the web build replays every stored level proof as the desktop game does', { concurrency: 6 }, () => {
  test('the web build and the desktop game are there', () => {
    assert.ok(existsSync(webEngine), `no web build at ${webEngine}: make web builds it`);
    assert.ok(nativeGame && existsSync(nativeGame), 'HARROWMARK_BINARY names no desktop game');
  });

  for (const proof of storedProofs()) {
    test(proof.name, async () => {
      const report = JSON.parse(readFileSync(proof.report, 'utf8'));
      assert.equal(report.level, proof.level, `${proof.report} is the report of another level`);
      const [web, desktop] = await Promise.all([
        run('node', [webEngine, ...replayArguments(proof, report, join(scratch, proof.name + '.web.sqlite'))]),
        run(nativeGame, replayArguments(proof, report, join(scratch, proof.name + '.desktop.sqlite'))),
      ]);
      assert.equal(web.code, 0, `the web build failed on ${proof.level}:\n${web.output}`);
      assert.equal(desktop.code, 0, `the desktop game failed on ${proof.level}:\n${desktop.output}`);
      assert.ok(web.summary && desktop.summary, `no summary line:\n${web.output}\n${desktop.output}`);
      assert.deepEqual(ending(web.summary), ending(desktop.summary), `${proof.level} ends otherwise in the browser's engine`);
      assert.equal(web.summary.outcome, 'won', `${proof.script} no longer wins ${proof.level}`);
      assert.equal(web.summary.score, report.score, `${proof.level}: the replay's score is not the solver's`);
      // The whole summary line, not only its ending: the same frames, shots, bullets and gold.
      assert.deepEqual(web.summary, desktop.summary);
    });
  }
});
