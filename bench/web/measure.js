// Frames of the web game in headless Chromium (software WebGL) beside the anchor page, in
// one browser and one run: frames per second and the frame's cost (the main loop's callback
// timed with performance.now(), through a wrapper around requestAnimationFrame), the time
// from opening the page to its first frame, and the download's size.
//
// usage: node measure.js GAME_DIST ANCHOR_DIST SECONDS
'use strict';
const fs = require('fs');
const http = require('http');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));
const screens = require(path.join(__dirname, '../../tests/web/screens'));

const [gameDist, anchorDist, secondsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 10);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function serve(folder) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((request, response) => {
    const name = request.url.split('?')[0] === '/' ? 'index.html' : request.url.split('?')[0];
    fs.readFile(path.join(folder, path.normalize(decodeURIComponent(name))), (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(name)] || 'application/octet-stream'});
      response.end(bytes);
    });
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server)));
}

// Every animation frame's start and the time its callbacks took; the first one's time from
// the page's opening.
function frameHook() {
  window.frames_ = [];
  const original = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = (callback) => original((stamp) => {
    const started = performance.now();
    callback(stamp);
    window.frames_.push([started, performance.now() - started]);
  });
}

async function open(browser, url) {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(frameHook);
  await page.goto(url);
  await page.waitForFunction('window.frames_ && window.frames_.length > 0', {timeout: 60000});
  return page;
}

async function sample(page) {
  const from = await page.evaluate(() => window.frames_.length);
  await sleep(seconds * 1000);
  const frames = (await page.evaluate(() => window.frames_)).slice(from);
  const costs = frames.map(([, cost]) => cost).sort((a, b) => a - b);
  const span = (frames[frames.length - 1][0] - frames[0][0]) / 1000;
  const pick = (q) => costs[Math.min(costs.length - 1, Math.floor(q * costs.length))];
  return {fps: (frames.length - 1) / span, mean: costs.reduce((a, b) => a + b, 0) / costs.length,
          p50: pick(0.5), p99: pick(0.99), frames: frames.length};
}

const firstFrame = (page) => page.evaluate(() => window.frames_[0][0] + window.frames_[0][1]);

async function hold(page, what, test, limit) {
  const deadline = Date.now() + limit * 1000;
  while (!(await test(await page.screenshot({type: 'png'})))) {
    if (Date.now() > deadline) throw new Error(what);
    await sleep(200);
  }
}

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(250);
  await page.mouse.up();
}

function gzipBytes(folder) {
  return fs.readdirSync(folder).reduce((sum, name) =>
    sum + zlib.gzipSync(fs.readFileSync(path.join(folder, name)), {level: 9}).length, 0);
}

async function main() {
  const game = await serve(gameDist);
  const anchor = await serve(anchorDist);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    defaultViewport: {width: 1280, height: 720},
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required'],
  });
  const rows = {};
  try {
    // One page at a time: two open pages would share the renderer.
    let page = await open(browser, `http://127.0.0.1:${anchor.address().port}/anchor.html`);
    rows.anchorFirst = await firstFrame(page);
    await sleep(2000);
    rows.anchor = await sample(page);
    await page.close();

    page = await open(browser, `http://127.0.0.1:${game.address().port}/`);
    rows.gameFirst = await firstFrame(page);
    await hold(page, 'the menu did not show', screens.mainMenuShows, 30);
    await page.mouse.move(900, 300);
    rows.menu = await sample(page);
    // A real run at a busy moment: circling with the gun firing, missiles after the fighter.
    await click(page, 640, 450);
    await hold(page, 'the intro did not come', screens.controlsShow, 30);
    await page.keyboard.down('Enter');
    await sleep(250);
    await page.keyboard.up('Enter');
    await hold(page, 'play did not begin', screens.scoreLineShows, 15);
    await page.keyboard.down('KeyA');
    await page.mouse.down();
    await sleep(15000);
    rows.play = await sample(page);
    await page.close();

    page = await open(browser, `http://127.0.0.1:${anchor.address().port}/anchor.html`);
    await sleep(2000);
    rows.anchorAfter = await sample(page);
    await page.close();
  } finally {
    await browser.close();
    game.close();
    anchor.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  const line = (name, r) => console.log(
    `${name.padEnd(22)} | ${r.fps.toFixed(1).padStart(5)} | ${r.mean.toFixed(2).padStart(6)} | ` +
    `${r.p50.toFixed(2).padStart(6)} | ${r.p99.toFixed(2).padStart(6)} | ${r.frames}`);
  console.log('phase                  |   fps | ms/frame |  p50 |  p99 | frames');
  line('anchor', rows.anchor);
  line('main menu', rows.menu);
  line('play, busy moment', rows.play);
  line('anchor again', rows.anchorAfter);
  const anchorCost = (rows.anchor.mean + rows.anchorAfter.mean) / 2;
  console.log(`cost ratio to the anchor (mean of both anchor phases): menu ${(rows.menu.mean / anchorCost).toFixed(2)}, ` +
              `play ${(rows.play.mean / anchorCost).toFixed(2)}`);
  console.log(`download, gzipped: game ${gzipBytes(gameDist)} bytes, anchor ${gzipBytes(anchorDist)} bytes`);
  console.log(`opening the page to its first frame: game ${(rows.gameFirst / 1000).toFixed(2)} s, ` +
              `anchor ${(rows.anchorFirst / 1000).toFixed(2)} s`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
