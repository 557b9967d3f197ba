// Drives the browser page in Debian's Chromium (headless) on 127.0.0.1:
// the title appears, the play keys work from a real keyboard, ESC ends the
// round, and a scripted run in the page equals the headless runner's, state
// for state and pixel for pixel.
//
//   node page_test.mjs --site DIR --modules DIR --runner BIN --game-dir DIR [--shots DIR]
//
// --site: the built page; --modules: where playwright-core is installed;
// --runner and --game-dir: the native game and its data, for the reference
// run; --shots: where the browser screenshots are kept to be looked at.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, symlinkSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { inflateSync } from 'node:zlib';
import { parseArgs } from 'node:util';

import { serve } from '../serve.mjs';

const { values: opts } = parseArgs({
  options: {
    site: { type: 'string' }, modules: { type: 'string' }, runner: { type: 'string' },
    'game-dir': { type: 'string' }, shots: { type: 'string' },
  },
});
for (const name of ['site', 'modules', 'runner', 'game-dir'])
  if (!opts[name]) throw new Error(`page_test: --${name} is missing`);

// A hung browser must fail the test, not hold up ./test.
setTimeout(() => {
  console.error('page_test: FAILED: timed out after 150 s');
  process.exit(1);
}, 150_000).unref();

const { chromium } = createRequire(join(resolve(opts.modules), 'playwright-core', 'package.json'))('playwright-core');

// ---- the headless runner's reference ----------------------------------

const scratch = mkdtempSync(join(tmpdir(), 'velmoran-page-'));
for (const name of readdirSync(opts['game-dir']))
  if (/\.(dat|FON)$/.test(name)) symlinkSync(resolve(opts['game-dir'], name), join(scratch, name));

function runHeadless(script, seed, extra = []) {
  writeFileSync(join(scratch, 'script.txt'), script);
  execFileSync(resolve(opts.runner), ['--headless', '--script', 'script.txt', '--seed', String(seed), ...extra],
    { cwd: scratch, stdio: ['ignore', 'ignore', 'inherit'] });
}

// A scripted match: both players turn, fire and thrust, then ESC and the
// round's result screen, where the script runs out.
const SEED = 4242;
const MATCH_SCRIPT = `key p
frames 5
hold rctrl
hold lalt
frames 7
release lalt
frames 2
release rctrl
hold ralt
frames 3
release ralt
key d
frames 2
key F11
frames 2
key f
frames 2
key F12
frames 25
state play.json
screenshot play.png
key esc
wait
state result.json
screenshot result.png
`;

runHeadless('wait\nscreenshot title.png\n', 1);
runHeadless(MATCH_SCRIPT, SEED);
// A person on the left, the hard computer pilot on the right.
const CPU_SCRIPT = 'key p\nhold lctrl\nframes 40\nrelease lctrl\nkey d\nframes 80\nstate cpu.json\n';
runHeadless(CPU_SCRIPT, SEED, ['--cpu', '2', '--cpu-level', 'hard']);

// The palette indices of a 4- or 8-bit palette PNG, as one hex digit a
// pixel, and its palette as 0xRRGGBB.
function readPng(bytes) {
  assert.equal(bytes.subarray(1, 4).toString('latin1'), 'PNG');
  let at = 8, width = 0, height = 0, depth = 0;
  const idat = [], palette = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at), type = bytes.subarray(at + 4, at + 8).toString('latin1');
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0), height = body.readUInt32BE(4), depth = body[8];
      assert.equal(body[9], 3, 'a palette picture');
      assert.equal(body[12], 0, 'not interlaced');
    }
    if (type === 'PLTE') for (let i = 0; i < length; i += 3) palette.push(body.readUIntBE(i, 3));
    if (type === 'IDAT') idat.push(body);
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(idat));
  const stride = Math.ceil(width * depth / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const row = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; ++i) {
      const a = i > 0 ? row[i - 1] : 0, b = previous[i], c = i > 0 ? previous[i - 1] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const predictor = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      row[i] = (row[i] + predictor) & 0xff;
    }
    let text = '';
    for (let x = 0; x < width; ++x)
      text += (depth === 4 ? (row[x >> 1] >> (x & 1 ? 0 : 4)) & 15 : row[x]).toString(16);
    rows.push(text);
    previous = row;
  }
  return { indices: rows.join(''), palette };
}
const pngIndices = bytes => readPng(bytes).indices;

const reference = name => readFileSync(join(scratch, name));

// ---- the page -----------------------------------------------------------

// The canvas as indices of the runner's palette (hex digits; '?' for a
// colour outside it), read back from the page.
const PALETTE = readPng(reference('title.png')).palette;
function canvasIndices(page) {
  return page.evaluate(palette => {
    const canvas = document.getElementById('screen');
    const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
    const index = new Map(palette.map((rgb, i) => [rgb, i.toString(16)]));
    let text = '';
    for (let i = 0; i < data.length; i += 4) text += index.get(data[i] << 16 | data[i + 1] << 8 | data[i + 2]) ?? '?';
    return text;
  }, PALETTE);
}

function samePicture(actual, expected, what) {
  assert.equal(actual.length, expected.length, `${what}: size`);
  if (actual === expected) return;
  let differ = 0, first = -1;
  for (let i = 0; i < actual.length; ++i)
    if (actual[i] !== expected[i]) { if (first < 0) first = i; ++differ; }
  assert.fail(`${what}: ${differ} pixels differ, the first at (${first % 640}, ${Math.floor(first / 640)})`);
}

const state = page => page.evaluate(() => velmoran.state());
const frameNow = async page => (await state(page)).frame;

// Runs until `n` more frames of play have run.
async function framesPass(page, n) {
  const target = (await frameNow(page)) + n;
  await page.waitForFunction(t => velmoran.state().frame >= t, target, { polling: 'raf', timeout: 10_000 });
}

// A heading change as a signed step: headings 0 and 32 point the same way.
function turned(before, after) {
  const d = ((after % 32) - (before % 32) + 48) % 32 - 16;
  return d;
}

let failures = 0;
async function step(name, body) {
  try {
    await body();
    console.log(`ok    ${name}`);
  } catch (error) {
    ++failures;
    console.log(`FAIL  ${name}\n      ${String(error.message).split('\n').join('\n      ')}`);
  }
}

const shots = opts.shots ? resolve(opts.shots) : null;
if (shots) mkdirSync(shots, { recursive: true });
const shoot = async (page, name) => { if (shots) await page.screenshot({ path: join(shots, name) }); };

const { server, url } = await serve(opts.site);
const browser = await chromium.launch({
  executablePath: '/usr/bin/chromium',
  headless: true,
  args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--no-first-run'],
});

try {
  const page = await browser.newPage({ viewport: { width: 1320, height: 1060 } });
  const errors = [];
  page.on('pageerror', error => errors.push(error.message));

  await step('the title screen appears, as the runner draws it', async () => {
    await page.goto(`${url}?seed=${SEED}`);
    await page.waitForFunction(() => velmoran.waiting, null, { timeout: 20_000 });
    samePicture(await canvasIndices(page), pngIndices(reference('title.png')), 'title');
    const at = await page.evaluate(() => velmoran.firstWaitAt);
    console.log(`      the title screen waited for a key ${Math.round(at)} ms after the page was opened`);
    await shoot(page, 'title.png');
  });

  await step('"Play fullscreen" enters fullscreen and leaves the keys to the game', async () => {
    await page.click('#fullscreen');
    await page.waitForFunction(() => document.fullscreenElement === document.getElementById('stage'), null,
      { timeout: 5_000 });
    assert.equal(await page.evaluate(() => document.activeElement.id), 'screen');
  });

  await step('P starts a round', async () => {
    await page.keyboard.press('KeyP');
    await page.waitForFunction(() => velmoran.state().frame > 2, null, { timeout: 10_000 });
    await framesPass(page, 3);
    assert.equal((await state(page)).round_over, 0);
  });

  await step('the help table shows the default keys, which hold no Ctrl or Alt', async () => {
    const help = await page.textContent('#keys');
    for (const label of ['z', 'x', 'Left arrow', 'Right arrow', 'Down arrow', 'Up arrow'])
      assert.ok(help.includes(label), `${label} in ${help}`);
    assert.ok(!/Ctrl|Alt/.test(help), help);
  });

  // Each rotation key of the default layout is held until its ship has
  // turned, then let go.
  const rotations = [
    ['ArrowRight', 2, +1], ['ArrowLeft', 2, -1], ['KeyZ', 1, -1], ['KeyX', 1, +1],
  ];
  for (const [key, player, sense] of rotations) {
    await step(`held ${key} turns player ${player} ${sense > 0 ? 'right' : 'left'}`, async () => {
      const before = (await state(page)).players.map(p => p.dir);
      await page.keyboard.down(key);
      try {
        await page.waitForFunction(([i, dir]) => velmoran.state().players[i].dir !== dir,
          [player - 1, before[player - 1]], { polling: 'raf', timeout: 5_000 });
      } finally {
        await page.keyboard.up(key);
      }
      await framesPass(page, 3);
      const after = (await state(page)).players.map(p => p.dir);
      const delta = turned(before[player - 1], after[player - 1]);
      assert.ok(Math.sign(delta) === sense, `player ${player} heading ${before[player - 1]} -> ${after[player - 1]}`);
      assert.equal(after[2 - player], before[2 - player], 'the other ship did not turn');
      await framesPass(page, 3);
      assert.equal((await state(page)).players[player - 1].dir, after[player - 1], 'the turn stops on release');
    });
  }

  const taps = [['KeyD', 1, 'fires', 'ammo_left'], ['ArrowDown', 2, 'fires', 'ammo_left'],
    ['KeyF', 1, 'thrusts', 'fuel_left'], ['ArrowUp', 2, 'thrusts', 'fuel_left']];
  for (const [key, player, what, gauge] of taps) {
    await step(`${key} ${what}: player ${player}'s ${gauge} goes down`, async () => {
      const before = (await state(page)).players.map(p => p[gauge]);
      await page.keyboard.press(key);
      await page.waitForFunction(([i, g, v]) => velmoran.state().players[i][g] < v,
        [player - 1, gauge, before[player - 1]], { polling: 'raf', timeout: 5_000 });
      const after = (await state(page)).players.map(p => p[gauge]);
      assert.equal(after[2 - player], before[2 - player], "the other ship's gauge stays");
    });
  }
  await shoot(page, 'play.png');

  await step('ESC reaches the result screen', async () => {
    await page.keyboard.press('Escape');
    await page.waitForFunction(() => velmoran.state().round_over === 1 && velmoran.waiting, null,
      { timeout: 10_000 });
    await shoot(page, 'result.png');
  });

  await step('no script errors on the page', async () => assert.deepEqual(errors, []));

  await step('?keys=standard plays with the standard keys', async () => {
    const standard = await browser.newPage({ viewport: { width: 700, height: 620 } });
    await standard.goto(`${url}?seed=${SEED}&keys=standard`);
    await standard.waitForFunction(() => velmoran.waiting, null, { timeout: 20_000 });
    assert.match(await standard.textContent('#keys'), /right Alt/);
    assert.ok(await standard.isVisible('#chords'), "the browser's Ctrl chords are named");
    await standard.keyboard.press('KeyP');
    await standard.waitForFunction(() => velmoran.state().frame > 2, null, { timeout: 10_000 });
    const before = (await state(standard)).players;
    await standard.keyboard.down('ControlLeft');
    await standard.keyboard.press('F11');
    await standard.waitForFunction(([dir, ammo]) => velmoran.state().players[0].dir !== dir &&
      velmoran.state().players[1].ammo_left < ammo, [before[0].dir, before[1].ammo_left],
      { polling: 'raf', timeout: 5_000 });
    await standard.keyboard.up('ControlLeft');
    await standard.close();
  });

  await step('a scripted run equals the headless runner, state and pixels', async () => {
    const scripted = await browser.newPage({ viewport: { width: 700, height: 620 } });
    const scriptErrors = [];
    scripted.on('pageerror', error => scriptErrors.push(error.message));
    await scripted.goto(`${url}?seed=${SEED}&script=${encodeURIComponent(MATCH_SCRIPT)}`);
    await scripted.waitForFunction(() => velmoran.ended, null, { timeout: 60_000 });
    assert.equal(await scripted.evaluate(() => velmoran.status), 0);
    for (const name of ['play.json', 'result.json']) {
      const written = Buffer.from(await scripted.evaluate(path => velmoran.readFile(path), name));
      assert.deepEqual(JSON.parse(written), JSON.parse(reference(name)), name);
    }
    for (const name of ['play.png', 'result.png']) {
      const written = Buffer.from(await scripted.evaluate(path => velmoran.readFile(path), name));
      samePicture(pngIndices(written), pngIndices(reference(name)), `the page's ${name}`);
    }
    // The canvas keeps the last screen shown: the result screen the script ended on.
    samePicture(await canvasIndices(scripted), pngIndices(reference('result.png')), 'the canvas');
    const farewell = await scripted.evaluate(() => document.getElementById('console-text').textContent);
    assert.match(farewell, /Thank you for playing/);
    assert.ok(await scripted.isVisible('#again'), 'a button to play again');
    await shoot(scripted, 'farewell.png');
    assert.deepEqual(scriptErrors, []);
  });

  await step('?cpu=2&level=hard plays as --cpu 2 --cpu-level hard; the choice under the canvas sets them', async () => {
    const alone = await browser.newPage({ viewport: { width: 700, height: 700 } });
    await alone.goto(`${url}?seed=${SEED}&cpu=2&level=hard&script=${encodeURIComponent(CPU_SCRIPT)}`);
    await alone.waitForFunction(() => velmoran.ended, null, { timeout: 60_000 });
    const written = Buffer.from(await alone.evaluate(path => velmoran.readFile(path), 'cpu.json'));
    assert.deepEqual(JSON.parse(written), JSON.parse(reference('cpu.json')));
    await alone.goto(`${url}?seed=${SEED}`);
    await alone.selectOption('#cpu', 'both');
    await alone.waitForURL(/cpu=both/, { timeout: 10_000 });
    await alone.selectOption('#level', 'easy');
    await alone.waitForURL(/level=easy/, { timeout: 10_000 });
    assert.equal(await alone.inputValue('#cpu'), 'both');
    await alone.waitForFunction(() => velmoran.waiting, null, { timeout: 20_000 });
    await alone.keyboard.press('KeyP');
    await alone.waitForFunction(() => velmoran.state().frame > 60, null, { timeout: 10_000 });
    await shoot(alone, 'demo.png');
  });

  await step('a bad script in the address is reported, line and all', async () => {
    const bad = await browser.newPage({ viewport: { width: 700, height: 620 } });
    await bad.goto(`${url}?script=${encodeURIComponent('key p\nframes two\n')}`);
    await bad.waitForFunction(() => velmoran.ended, null, { timeout: 20_000 });
    assert.equal(await bad.evaluate(() => velmoran.status), 2);
    assert.match(await bad.evaluate(() => document.getElementById('console-text').textContent), /page-script\.txt:2:/);
  });
} finally {
  await browser.close();
  server.close();
  rmSync(scratch, { recursive: true, force: true });
}

if (failures) {
  console.error(`page_test: ${failures} check(s) FAILED`);
  process.exit(1);
}
console.log('page_test: all checks passed');
