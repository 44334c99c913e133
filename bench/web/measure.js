// Frames of the web game in headless Chromium (software WebGL) beside the anchor page, in
// one browser and one run. What a player's machine pays for a frame: the CPU time of every
// process of the browser (the page's renderer, the GPU process that rasterises the WebGL,
// the browser process that composites, and the rest: audio, network, storage) over a phase,
// divided by the frames the page drew in it. Beside it the page's own JavaScript time per
// frame (the main loop's callback timed with performance.now() through a wrapper around
// requestAnimationFrame), frames per second, the time from opening the page to its first
// frame, and the download's size.
//
// usage: node measure.js GAME_DIST ANCHOR_DIST SECONDS ROUNDS
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const {execFileSync} = require('child_process');
const puppeteer = require(path.join(__dirname, '../../tests/web/node_modules/puppeteer-core'));
const screens = require(path.join(__dirname, '../../tests/web/screens'));
const {serve} = require(path.join(__dirname, '../../tests/web/page-tools'));

const [gameDist, anchorDist, secondsArg, roundsArg] = process.argv.slice(2);
const seconds = Number(secondsArg || 20);
const rounds = Number(roundsArg || 1);
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
const ticksPerSecond = Number(execFileSync('getconf', ['CLK_TCK']).toString());


// Every process on the machine: pid -> {parent, seconds of CPU, kind}. The CPU time counts a
// process's own threads and the children it has reaped, so a helper that ends between two
// readings still counts, in its parent.
function processTable() {
  const table = new Map();
  for (const name of fs.readdirSync('/proc')) {
    if (!/^\d+$/.test(name)) continue;
    let stat;
    let commandLine;
    try {
      stat = fs.readFileSync(`/proc/${name}/stat`, 'utf8');
      commandLine = fs.readFileSync(`/proc/${name}/cmdline`, 'utf8');
    } catch (gone) {
      continue;
    }
    // The fields after the command's name, which may hold spaces and parentheses.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const ticks = Number(fields[11]) + Number(fields[12]) + Number(fields[13]) + Number(fields[14]);
    const type = /--type=([\w-]+)/.exec(commandLine);
    const utility = /--utility-sub-type=([\w.]+)/.exec(commandLine);
    const kind = !type ? 'browser' : type[1] === 'utility' && utility ? utility[1].split('.')[0] : type[1];
    table.set(Number(name), {parent: Number(fields[1]), seconds: ticks / ticksPerSecond, kind});
  }
  return table;
}

// The browser's processes: the one puppeteer started and every process under it.
function browserCpu(rootPid) {
  const table = processTable();
  const members = new Set([rootPid]);
  for (let grew = true; grew;) {
    grew = false;
    for (const [pid, info] of table) {
      if (!members.has(pid) && members.has(info.parent)) {
        members.add(pid);
        grew = true;
      }
    }
  }
  const cpu = new Map();
  for (const pid of members) if (table.has(pid)) cpu.set(pid, table.get(pid));
  return cpu;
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

// One phase: the browser's CPU time and the page's frames over `seconds`, nothing else
// asked of the browser meanwhile.
async function sample(browser, page) {
  const rootPid = browser.process().pid;
  const from = await page.evaluate(() => window.frames_.length);
  const before = browserCpu(rootPid);
  await sleep(seconds * 1000);
  const after = browserCpu(rootPid);
  const frames = (await page.evaluate(() => window.frames_)).slice(from);
  const byKind = {};
  let cpu = 0;
  for (const [pid, now] of after) {
    const spent = now.seconds - (before.has(pid) ? before.get(pid).seconds : 0);
    byKind[now.kind] = (byKind[now.kind] || 0) + spent;
    cpu += spent;
  }
  const ended = [...before.keys()].filter((pid) => !after.has(pid)).length;
  const costs = frames.map(([, cost]) => cost).sort((a, b) => a - b);
  const span = (frames[frames.length - 1][0] - frames[0][0]) / 1000;
  const pick = (q) => costs[Math.min(costs.length - 1, Math.floor(q * costs.length))];
  const perFrame = (s) => (s * 1000) / frames.length;
  const kinds = {};
  for (const [kind, spent] of Object.entries(byKind)) kinds[kind] = perFrame(spent);
  return {fps: (frames.length - 1) / span, frames: frames.length, cpu: perFrame(cpu), kinds, ended,
          js: costs.reduce((a, b) => a + b, 0) / costs.length, jsP99: pick(0.99)};
}

const firstFrame = (page) => page.evaluate(() => window.frames_[0][0] + window.frames_[0][1]);

async function hold(page, what, test, limit) {
  const deadline = Date.now() + limit * 1000;
  while (!(await test(await page.screenshot({type: 'png'})))) {
    if (Date.now() > deadline) throw new Error(what);
    await sleep(200);
  }
}

// On a machine loaded by other work a frame can outlast a click: the step is tried again.
async function tryAgain(what, step) {
  for (let tries = 1; ; tries++) {
    try {
      return await step();
    } catch (error) {
      if (tries === 3) throw new Error(`${what} (three tries): ${error.message}`);
    }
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

// One page at a time: an open page would share the machine with the one measured. The
// anchor goes first and last, so a load that changes during the round shows.
async function round(browser, gameUrl, anchorUrl, firsts) {
  const rows = {};
  let page = await open(browser, anchorUrl);
  firsts.anchor.push(await firstFrame(page));
  await sleep(2000);
  rows.anchor = await sample(browser, page);
  await page.close();

  page = await open(browser, gameUrl);
  firsts.game.push(await firstFrame(page));
  await hold(page, 'the menu did not show', screens.mainMenuShows, 30);
  await page.mouse.move(900, 300);
  rows.menu = await sample(browser, page);
  // A real run at a busy moment: circling with the gun firing, missiles after the fighter.
  await tryAgain('START GAME did not start a run', async () => {
    await click(page, 640, 450);
    await hold(page, 'the menu stayed', screens.menuGone, 10);
  });
  await hold(page, 'the intro did not come', screens.controlsShow, 30);
  await tryAgain('play did not begin', async () => {
    await page.keyboard.down('Enter');
    await sleep(250);
    await page.keyboard.up('Enter');
    await hold(page, 'play did not begin', screens.scoreLineShows, 10);
  });
  await page.mouse.move(640, 360);
  await page.keyboard.down('KeyA');
  await page.mouse.down();
  await sleep(15000);
  rows.play = await sample(browser, page);
  await page.keyboard.up('KeyA');
  await page.mouse.up();
  await page.close();

  page = await open(browser, anchorUrl);
  await sleep(2000);
  rows.anchorAfter = await sample(browser, page);
  await page.close();
  return rows;
}

const kPhases = [['anchor', 'anchor'], ['menu', 'main menu'], ['play', 'play, busy moment'], ['anchorAfter', 'anchor again']];

function printRound(number, rows) {
  const kinds = [...new Set(kPhases.flatMap(([key]) => Object.keys(rows[key].kinds)))].sort();
  console.log(`round ${number}: CPU ms per frame, all of the browser's processes, then by process`);
  console.log(`phase                  |   fps | frames |    CPU | ${kinds.map((k) => k.padStart(9)).join(' | ')} | JS ms | JS p99`);
  for (const [key, name] of kPhases) {
    const r = rows[key];
    const byKind = kinds.map((k) => (r.kinds[k] || 0).toFixed(2).padStart(9)).join(' | ');
    console.log(`${name.padEnd(22)} | ${r.fps.toFixed(1).padStart(5)} | ${String(r.frames).padStart(6)} | ` +
                `${r.cpu.toFixed(2).padStart(6)} | ${byKind} | ${r.js.toFixed(2).padStart(5)} | ${r.jsP99.toFixed(2).padStart(6)}` +
                (r.ended ? `   (${r.ended} process(es) ended during the phase)` : ''));
  }
}

function ratios(rows) {
  const anchorCpu = (rows.anchor.cpu + rows.anchorAfter.cpu) / 2;
  const anchorJs = (rows.anchor.js + rows.anchorAfter.js) / 2;
  return {menu: rows.menu.cpu / anchorCpu, play: rows.play.cpu / anchorCpu,
          menuJs: rows.menu.js / anchorJs, playJs: rows.play.js / anchorJs};
}

const spread = (values) => `${Math.min(...values).toFixed(2)}-${Math.max(...values).toFixed(2)}`;
const mean = (values) => values.reduce((a, b) => a + b, 0) / values.length;

async function main() {
  if (!(seconds >= 20)) throw new Error('a phase lasts at least 20 seconds');
  const game = await serve(gameDist);
  const anchor = await serve(anchorDist);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-bench-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: 'new', userDataDir: profile,
    defaultViewport: {width: 1280, height: 720},
    // The browser's own background work (updates, downloads of its models) stays off: it
    // would land in whichever phase it met.
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1280,720', '--autoplay-policy=no-user-gesture-required',
           '--disable-background-networking', '--disable-component-update', '--no-first-run'],
  });
  const results = [];
  const firsts = {game: [], anchor: []};
  try {
    for (let n = 1; n <= rounds; n++) {
      const rows = await round(browser, `http://127.0.0.1:${game.address().port}/`,
                               `http://127.0.0.1:${anchor.address().port}/anchor.html`, firsts);
      printRound(n, rows);
      const r = ratios(rows);
      console.log(`round ${n}, ratio to the anchor (mean of both anchor phases): CPU menu ${r.menu.toFixed(2)}, ` +
                  `play ${r.play.toFixed(2)}; JavaScript menu ${r.menuJs.toFixed(2)}, play ${r.playJs.toFixed(2)}`);
      results.push(r);
    }
  } finally {
    await browser.close();
    game.close();
    anchor.close();
    fs.rmSync(profile, {recursive: true, force: true});
  }
  if (rounds > 1) {
    const of = (key) => results.map((r) => r[key]);
    console.log(`over ${rounds} rounds, CPU ratio: menu ${mean(of('menu')).toFixed(2)} (${spread(of('menu'))}), ` +
                `play ${mean(of('play')).toFixed(2)} (${spread(of('play'))}); JavaScript ratio: menu ` +
                `${mean(of('menuJs')).toFixed(2)} (${spread(of('menuJs'))}), play ${mean(of('playJs')).toFixed(2)} (${spread(of('playJs'))})`);
  }
  console.log(`machine load average: ${os.loadavg().map((l) => l.toFixed(1)).join(' ')} (1, 5, 15 minutes) at the end`);
  console.log(`download, gzipped: game ${gzipBytes(gameDist)} bytes, anchor ${gzipBytes(anchorDist)} bytes`);
  console.log(`opening the page to its first frame: game ${firsts.game.map((t) => (t / 1000).toFixed(2)).join(', ')} s; ` +
              `anchor ${firsts.anchor.map((t) => (t / 1000).toFixed(2)).join(', ')} s`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
