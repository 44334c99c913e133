// The board's pages in a real browser (Debian's Chromium, headless): the top 100 in rank
// order, a player's page with their best and rank, and WATCH, which opens the browser build
// served by the board itself and plays the listed run's replay file in it.
//
// usage: node page-test.js BOARD FAKE_VERIFY DIST SHOTS
//   BOARD: velkora-board; FAKE_VERIFY: tests/board's fake velkora-verify; DIST: the browser
//   build (build-web/dist); SHOTS: where screenshots go.
'use strict';
const childProcess = require('child_process');
const crypto = require('crypto');
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const screens = require('../web/screens');

const [board, fakeVerify, dist, shotsDir] = process.argv.slice(2);
const desktopRun = fs.readFileSync(path.join(__dirname, '../web/desktop-run.vlkreplay'));
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-board-page-'));
const table = path.join(work, 'verify-table.json');
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

function fail(what) {
  throw new Error(what);
}

function startBoard() {
  const child = childProcess.spawn(board, ['--port', '0', '--data', path.join(work, 'data'), '--web', dist,
                                           '--verifier', fakeVerify], {
    env: {...process.env, VELKORA_FAKE_VERIFY_TABLE: table},
    stdio: ['ignore', 'pipe', 'inherit'],
  });
  return new Promise((ready, broken) => {
    let out = '';
    const timer = setTimeout(() => broken(new Error('the board did not start: ' + out)), 30000);
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const port = /http:\/\/127\.0\.0\.1:(\d+)\//.exec(out);
      if (port) {
        clearTimeout(timer);
        ready({child, base: `http://127.0.0.1:${port[1]}`});
      }
    });
  });
}

// A run as a player's game sends it: a ticket, then the replay with the player's name and key.
// The fake verifier answers `report` (the ticket's seed filled in) for these bytes.
async function submit(base, name, bytes, report) {
  const ticket = await (await fetch(base + '/api/v1/tickets', {method: 'POST'})).json();
  const entries = fs.existsSync(table) ? JSON.parse(fs.readFileSync(table)) : {};
  // The run names the version the board ranks, as the ticket tells it.
  entries[crypto.createHash('sha256').update(bytes).digest('hex')] =
      {...report, seed: ticket.seed, version: ticket.version};
  fs.writeFileSync(table, JSON.stringify(entries));
  const reply = await fetch(`${base}/api/v1/runs?ticket=${ticket.ticket}`, {
    method: 'POST',
    headers: {'Content-Type': 'application/octet-stream', 'X-Player-Name': name,
              'X-Player-Key': crypto.createHash('sha256').update('key of ' + name).digest('hex')},
    body: bytes,
  });
  const body = await reply.json();
  if (reply.status !== 201) fail(`${name}'s run was refused: ${JSON.stringify(body)}`);
  return body;
}

// Runs of a few seconds: the board's clock must have had time to see them played.
function verified(score, seconds) {
  return {verdict: 'verified', reason: '', score, frames: Math.round(seconds * 60), seconds, version: '1.0.0',
          digest: '0123456789abcdef', paused_seconds: 0, shortest_frame: 0.015, longest_frame: 0.02,
          standard_start: true};
}

async function shot(page, name) {
  const png = await page.screenshot({type: 'png'});
  fs.writeFileSync(path.join(shotsDir, name + '.png'), Buffer.from(png));
  return png;
}

async function waitForScreen(page, seconds, what, test, name) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const png = await page.screenshot({type: 'png'});
    if (await test(png)) return shot(page, name);
    if (Date.now() > deadline) {
      fs.writeFileSync(path.join(shotsDir, 'failed.png'), Buffer.from(png));
      fail(what + ' (the last screenshot is failed.png)');
    }
    await sleep(250);
  }
}

async function checkTopPage(page, base, expected) {
  await page.goto(base + '/');
  const rows = await page.$$eval('#top tr', (trs) => trs.slice(1).map((tr) =>
    Array.from(tr.querySelectorAll('td')).slice(0, 3).map((td) => td.textContent)));
  const want = expected.map((e, i) => [String(i + 1), e.name, String(e.score)]);
  if (JSON.stringify(rows) !== JSON.stringify(want)) fail(`the top page lists ${JSON.stringify(rows)}`);
  await shot(page, 'board-top');
  console.log('  the top page lists every player\'s best in rank order');
}

async function checkPlayerPage(page, base) {
  await page.goto(base + '/');
  await Promise.all([page.waitForNavigation(), page.click('a[href="/players/VIPER"]')]);
  const best = await page.$eval('#best', (p) => p.textContent);
  if (best !== 'Best: 2400, rank #2') fail(`VIPER's page says "${best}"`);
  const runs = await page.$$eval('#runs tr', (trs) => trs.length - 1);
  if (runs !== 2) fail(`VIPER's page lists ${runs} runs, not 2`);
  await shot(page, 'board-player');
  console.log('  a player\'s page shows their best, rank and runs');
}

async function checkWatch(page, base, runId) {
  await page.goto(base + '/players/DESKTOP');
  await Promise.all([page.waitForNavigation(), page.click(`a.watch[href="/runs/${runId}/watch"]`)]);
  await page.waitForFunction('document.body.dataset.handedOver === "1"', {timeout: 90000});
  await waitForScreen(page, 60, 'the listed run did not start playing', screens.replayCaptionShows, 'board-watch');
  console.log('  WATCH plays the listed run in the browser build the board serves');
}

async function main() {
  fs.mkdirSync(shotsDir, {recursive: true});
  const {child, base} = await startBoard();
  let browser;
  try {
    const wasm = await fetch(base + '/play/velkora.wasm', {method: 'HEAD'});
    if (wasm.headers.get('content-type') !== 'application/wasm') fail('the browser build is not served at /play/');
    const desktop = await submit(base, 'DESKTOP', desktopRun, verified(1200, 3));
    await submit(base, 'VIPER', Buffer.from('viper, first'), verified(1800, 2));
    await submit(base, 'VIPER', Buffer.from('viper, better'), verified(2400, 3));
    await submit(base, 'ACE', Buffer.from('ace'), verified(3100, 4));
    browser = await puppeteer.launch({
      executablePath: '/usr/bin/chromium',
      headless: 'new',
      userDataDir: path.join(work, 'profile'),
      defaultViewport: {width: 1280, height: 720},
      args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--window-size=1280,720',
             '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    });
    const page = await browser.newPage();
    await checkTopPage(page, base, [{name: 'ACE', score: 3100}, {name: 'VIPER', score: 2400},
                                    {name: 'DESKTOP', score: 1200}]);
    await checkPlayerPage(page, base);
    await checkWatch(page, base, desktop.id);
  } finally {
    if (browser) await browser.close();
    child.kill('SIGTERM');
    fs.rmSync(work, {recursive: true, force: true});
  }
}

main().then(() => console.log('board pages: all checks passed'), (error) => {
  console.error('board pages: FAILED: ' + error.message);
  process.exit(1);
});
