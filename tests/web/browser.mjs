// The browser build played as a phone: Debian's Chromium (headless, SwiftShader's WebGL2) at a
// landscape phone's 844x390 with touch. First start, the policy accepted by a tap, the menu, level 1
// started, paused at once (RESUME, then the ad break closed at its X) and steered by a touch drag,
// a reload that keeps the policy and the gold,
// level 1 won by the game's autoplay and its reward still in the menu after a reload, and the
// promotion feed fetched from a loopback server. Screenshots go to the folder named by
// SHOTS (docs/ by default) and each must show more than a blank canvas.
//
// usage: node tests/web/browser.mjs GAME_URL FEED_URL
import { createRequire } from 'node:module';
import { inflateSync } from 'node:zlib';
import fs from 'node:fs';
import path from 'node:path';

const require = createRequire(import.meta.url);
const { chromium } = require(process.env.PLAYWRIGHT_CORE || 'playwright-core');

const [gameUrl, feedUrl] = process.argv.slice(2);
const shots = process.env.SHOTS || 'docs';
const W = 844, H = 390;
const failures = [];
const check = (ok, what) => {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
};

// Decodes an 8-bit RGB(A) PNG as Chromium writes it (no interlace) into rows of RGBA pixels.
function decodePng(buffer) {
  let offset = 8, width = 0, height = 0, channels = 4;
  const data = [];
  while (offset < buffer.length) {
    const length = buffer.readUInt32BE(offset);
    const type = buffer.toString('ascii', offset + 4, offset + 8);
    const body = buffer.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = body[9] === 6 ? 4 : 3;
    } else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels, out = Buffer.alloc(width * height * 4);
  let prev = Buffer.alloc(stride);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? line[x - channels] : 0, b = prev[x], c = x >= channels ? prev[x - channels] : 0;
      let p = 0;
      if (filter === 1) p = a;
      else if (filter === 2) p = b;
      else if (filter === 3) p = (a + b) >> 1;
      else if (filter === 4) {
        const pa = Math.abs(b - c), pb = Math.abs(a - c), pc = Math.abs(a + b - 2 * c);
        p = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      line[x] = (line[x] + p) & 255;
    }
    for (let x = 0; x < width; ++x) {
      for (let k = 0; k < 3; ++k) out[(y * width + x) * 4 + k] = line[x * channels + k];
      out[(y * width + x) * 4 + 3] = 255;
    }
    prev = line;
  }
  return { width, height, pixels: out };
}

// More than a blank canvas: many distinct colours, and no single colour covering nearly all of it.
function pictureStats(png) {
  const counts = new Map();
  const { pixels } = png;
  for (let i = 0; i < pixels.length; i += 4 * 7) {
    const key = (pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | pixels[i + 2] >> 3;
    counts.set(key, (counts.get(key) || 0) + 1);
  }
  const samples = pixels.length / (4 * 7);
  return { colours: counts.size, commonest: Math.max(...counts.values()) / samples };
}

// The mean colour of a rectangle given in fractions of the screen.
function meanColour(png, [fx, fy, fw, fh]) {
  const x0 = Math.round(fx * png.width), y0 = Math.round(fy * png.height);
  const x1 = Math.round((fx + fw) * png.width), y1 = Math.round((fy + fh) * png.height);
  const sum = [0, 0, 0];
  let n = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x, ++n) for (let k = 0; k < 3; ++k) sum[k] += png.pixels[(y * png.width + x) * 4 + k];
  return sum.map((s) => s / Math.max(1, n));
}

const log = [];
let page, cdp;
async function waitForLog(pattern, timeoutMs, from = 0) {
  const end = Date.now() + timeoutMs;
  while (Date.now() < end) {
    const hit = log.slice(from).find((l) => pattern.test(l.text));
    if (hit) return hit;
    await page.waitForTimeout(100);
  }
  return null;
}

async function shot(name, what) {
  const file = path.join(shots, name);
  const buffer = await page.screenshot({ path: file });
  const png = decodePng(buffer);
  const stats = pictureStats(png);
  check(stats.colours > 40 && stats.commonest < 0.9,
        `${what}: ${file} is a picture (${stats.colours} colours, commonest ${(100 * stats.commonest).toFixed(0)}%)`);
  return png;
}

// A tap at a point given in fractions of the screen, as a finger does it.
async function tap(fx, fy) {
  await page.touchscreen.tap(Math.round(fx * W), Math.round(fy * H));
  await page.waitForTimeout(300);
}

// A finger held down for a moment and lifted where it went down.
async function press(fx, fy, holdMs) {
  const at = [{ x: Math.round(fx * W), y: Math.round(fy * H), id: 2 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at });
  await page.waitForTimeout(holdMs);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await page.waitForTimeout(300);
}

// A finger put down, moved in steps and lifted, through the browser's own touch events.
async function drag(from, to, ms) {
  const at = (t) => [{ x: W * (from[0] + (to[0] - from[0]) * t), y: H * (from[1] + (to[1] - from[1]) * t), id: 1 }];
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: at(0) });
  const steps = Math.max(2, Math.round(ms / 50));
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(ms / steps);
    await cdp.send('Input.dispatchTouchEvent', { type: 'touchMove', touchPoints: at(i / steps) });
  }
  await page.waitForTimeout(400);
  await cdp.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function main() {
  fs.mkdirSync(shots, { recursive: true });
  const browser = await chromium.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    args: ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--ignore-gpu-blocklist', '--autoplay-policy=no-user-gesture-required'],
  });
  const context = await browser.newContext({ viewport: { width: W, height: H }, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
  page = await context.newPage();
  cdp = await context.newCDPSession(page);
  page.on('console', (m) => log.push({ t: Date.now(), text: m.text() }));
  page.on('pageerror', (e) => log.push({ t: Date.now(), text: `pageerror: ${e.message}` }));
  const url = `${gameUrl}?arg=--promo-feed&arg=${encodeURIComponent(feedUrl)}`;

  // First start: the splash asks for the policy.
  const started = Date.now();
  await page.goto(url);
  const firstScene = await waitForLog(/^scene: /, 60000);
  check(!!firstScene, 'the first scene loads');
  if (firstScene) console.log(`time to the first scene: ${((firstScene.t - started) / 1000).toFixed(2)} s`);
  check(await page.evaluate(() => self.crossOriginIsolated), 'the page is cross-origin isolated (threads)');
  await page.waitForTimeout(2500);
  await shot('web-policy.png', 'the policy on the first start');
  const acceptAt = JSON.parse(process.env.ACCEPT_AT || '[0.627,0.725]');
  await tap(...acceptAt);
  const menu = await waitForLog(/^scene: .*\(1\)/, 30000);
  check(!!menu, 'the policy accepted by a tap leads to the menu');
  const feed = await waitForLog(/promotion: .*feed/i, 20000);
  await page.waitForTimeout(4000);
  await shot('web-menu.png', 'the menu');
  check(!log.some((l) => /was not fetched/.test(l.text)) && !!feed, 'the promotion feed comes from the loopback server');

  // The feed's portrait promotion opens over the menu; its X closes it.
  const closePromoAt = JSON.parse(process.env.CLOSE_PROMO_AT || '[0.948,0.11]');
  await tap(...closePromoAt);
  await page.waitForTimeout(1000);
  const menuFeedPng = await shot('web-menu-feed.png', 'the menu with the feed\'s icons');

  // Level 1 from PLAY, steered by a finger dragged across the screen.
  const mark = log.length;
  const playAt = JSON.parse(process.env.PLAY_AT || '[0.17,0.30]');
  await tap(...playAt);
  const level = await waitForLog(/^scene: /, 30000, mark);
  check(!!level, `PLAY starts a level (${level ? level.text : 'no scene'})`);
  // The start panel takes taps once the level's loading screen has gone.
  await page.waitForTimeout(4000);
  await shot('web-level-start.png', 'the level\'s start screen');
  const startAt = JSON.parse(process.env.START_AT || '[0.5,0.5]');
  const startMark = log.length;
  // As a player does, START is tapped again until the race starts.
  let raceStarted = null;
  const shown = Date.now();
  for (let i = 0; i < 20 && !raceStarted; ++i) {
    await tap(...startAt);
    raceStarted = await waitForLog(/^UIManager: race started/, 1500, startMark);
  }
  check(!!raceStarted, `a tap on START starts the race (${((Date.now() - shown) / 1000).toFixed(1)} s after the first tap)`);
  // The pause button, top right, at once: a few seconds into the level the unsteered runner leaves
  // the roof, and on a two-core machine the browser's screenshots alone take a good part of that.
  const pauseAt = JSON.parse(process.env.PAUSE_AT || '[0.954,0.23]');
  const pauseMark = log.length;
  await tap(...pauseAt);
  check(!!(await waitForLog(/^UIManager: paused$/, 3000, pauseMark)), 'a tap on the pause button pauses the race');
  await page.waitForTimeout(700);
  await shot('web-pause.png', 'the pause menu');
  // RESUME goes back to the race, through an ad break: a full-screen ad that a finger closes at
  // its X once its time is up.
  const adCloseAt = JSON.parse(process.env.AD_CLOSE_AT || '[0.967,0.07]');
  const resumeAt = JSON.parse(process.env.RESUME_AT || '[0.52,0.375]');
  const resumeMark = log.length;
  await tap(...resumeAt);
  const resumed = await waitForLog(/^UIManager: resumed/, 3000, resumeMark);
  check(!!resumed, 'RESUME goes back to the race');
  const adUp = resumed && / through the ad break$/.test(resumed.text) ? await waitForLog(/^\[AppCycle\] Focus : False$/, 8000, resumeMark) : null;
  if (adUp) {
    await page.waitForTimeout(6000);
    await tap(...adCloseAt);
    check(!!(await waitForLog(/^\[AppCycle\] Focus : True$/, 5000, log.indexOf(adUp) + 1)), 'the ad break closes at its X');
  }
  // Steer: the finger goes down low on the screen and drags right, then back.
  await drag([0.3, 0.85], [0.6, 0.85], 300);
  await drag([0.6, 0.85], [0.45, 0.85], 300);
  const fps = await page.evaluate(() => new Promise((done) => {
    let frames = 0;
    const t0 = performance.now();
    const step = () => {
      ++frames;
      if (performance.now() - t0 < 3000) requestAnimationFrame(step);
      else done(frames / ((performance.now() - t0) / 1000));
    };
    requestAnimationFrame(step);
  }));
  console.log(`frames per second in the race at ${W}x${H}: ${fps.toFixed(1)}`);

  // A reload: the policy is not asked again and the gold is what it was.
  await page.waitForTimeout(4000);  // past the store's flush
  const reloadMark = log.length;
  await page.reload();
  const again = await waitForLog(/^scene: .*\(1\)/, 60000, reloadMark);
  check(!!again, 'after a reload the game goes to the menu without asking for the policy again');
  await page.waitForTimeout(4000);
  await tap(...closePromoAt);
  await page.waitForTimeout(1000);
  const menuAgain = await shot('web-menu-reloaded.png', 'the menu after the reload');
  // The coin counter, top right, shows what it showed before the reload.
  const goldBox = JSON.parse(process.env.GOLD_BOX || '[0.83,0.07,0.14,0.09]');
  const before = meanColour(menuFeedPng, goldBox), after = meanColour(menuAgain, goldBox);
  check(before.every((v, k) => Math.abs(v - after[k]) < 6), `the gold box reads the same after the reload (${before.map(Math.round)} vs ${after.map(Math.round)})`);

  // Gold earned and kept: the game's autoplay bot (its taps and steering go through the engine's
  // input, as in the native autoplay) wins level 1 in the page, the reward counts up into the
  // store; after a reload the menu's gold box no longer reads 0.
  const autoplayMark = log.length;
  await page.goto(`${url}&arg=--level&arg=1&arg=--autoplay`);
  // The race runs on: the bot's race, a few seconds in, no longer shows the progress it started at.
  const botStarted = await waitForLog(/^UIManager: race started$/, 60000, autoplayMark);
  check(!!botStarted, 'the autoplay starts the race by the start screen\'s buttons');
  const atStart = decodePng(await page.screenshot());
  await page.waitForTimeout(2500);
  const race = await shot('web-race.png', 'the race');
  const progressBox = [0.44, 0.03, 0.12, 0.09];
  const p0 = meanColour(atStart, progressBox), p1 = meanColour(race, progressBox);
  check(p0.some((v, k) => Math.abs(v - p1[k]) > 1), 'the race runs on (the progress counter changed)');
  // The bot leaves full-screen ads to the person (the character pop-up's video, an ad break): a
  // finger closes each at its X once its time is up.
  const deadline = Date.now() + 150000;
  let ended = null, adsClosed = 0, seen = autoplayMark;
  while (!ended && Date.now() < deadline) {
    const adUp = await waitForLog(/^\[AppCycle\] Focus : False$/, 1000, seen);
    if (adUp) {
      seen = log.indexOf(adUp) + 1;
      await page.waitForTimeout(6000);
      await tap(...adCloseAt);
      ++adsClosed;
    }
    ended = log.slice(autoplayMark).find((l) => /^UIManager: end window$/.test(l.text));
  }
  if (adsClosed) console.log(`     ${adsClosed} full-screen ad(s) closed by a tap during the autoplay`);
  check(!!ended, `the autoplay finishes level 1 in the page${ended ? ` (${((ended.t - log[autoplayMark].t) / 1000).toFixed(1)} s)` : ''}`);
  await page.waitForTimeout(9000);  // the count-up (a coin a frame), then past the store's flush
  await shot('web-end.png', 'the end window with the reward');
  const goldMark = log.length;
  await page.goto(url);
  check(!!(await waitForLog(/^scene: .*\(1\)/, 60000, goldMark)), 'the menu comes up after the race');
  await page.waitForTimeout(4000);
  await tap(...closePromoAt);
  await page.waitForTimeout(1000);
  const menuGold = await shot('web-menu-gold.png', 'the menu with the gold earned');
  const earned = meanColour(menuGold, goldBox);
  // The same menu as before (its PLAY button unchanged), with another number in the gold box.
  const playBox = [0.04, 0.24, 0.26, 0.12];
  const a = meanColour(menuAgain, playBox), b = meanColour(menuGold, playBox);
  check(a.every((v, k) => Math.abs(v - b[k]) < 6) && earned.some((v, k) => Math.abs(v - after[k]) > 3),
        `the gold earned in the race is in the menu after the reload (gold box ${after.map(Math.round)} at 0, now ${earned.map(Math.round)})`);

  const errors = log.filter((l) => /pageerror|Aborted|RuntimeError|exception/i.test(l.text));
  check(errors.length === 0, `no page errors${errors.length ? ': ' + errors.map((e) => e.text).join(' | ') : ''}`);
  fs.writeFileSync(path.join(process.env.LOG_DIR || '.', 'web-browser.log'), log.map((l) => `${l.t - started} ${l.text}`).join('\n') + '\n');
  await browser.close();
  if (failures.length) {
    console.log(`browser test: ${failures.length} failed`);
    process.exit(1);
  }
  console.log('browser test: passed');
}

main().catch((e) => {
  console.error(e);
  process.exit(1);
});
