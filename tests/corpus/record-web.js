// Records the browser build's part of the replay corpus: runs played in Debian's Chromium
// (headless, software WebGL) with real clicks and keys and a gamepad through the browser's
// Gamepad API, each kept as the page keeps its last run, copied to OUT/web-<name>.vlkreplay.
// Run by hand when the corpus is recorded anew: see tests/corpus/README.md.
//
// usage: NODE_PATH=tests/web/node_modules node tests/corpus/record-web.js DIST OUT [NAME...]
// VELKORA_CORPUS_TAKE=N names the files web-<name>-N: another take of the same play.
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require('puppeteer-core');
const screens = require('../web/screens');
const {serve, plugInGamepad} = require('../web/page-tools');

const [dist, out, ...wanted] = process.argv.slice(2);
const kLastRun = '/velkora-saves/last-run.vlkreplay';
const kHoldMs = 250;
const kPauseMainMenu = [640, 560];  // the pause menu's third button, MAIN MENU
const sleep = (ms) => new Promise((done) => setTimeout(done, ms));


async function waitForScreen(page, seconds, what, test) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await test(await page.screenshot({type: 'png'})))) {
    if (Date.now() > deadline) throw new Error(what);
    await sleep(200);
  }
}

async function lastRun(page) {
  return page.evaluate((name) => {
    try {
      return Array.from(Module.FS.readFile(name));
    } catch (e) {
      return null;
    }
  }, kLastRun);
}

// Waits for the page to keep a last run other than `before`, and copies it out as NAME.
async function keepRun(page, before, name) {
  const deadline = Date.now() + 30000;
  for (;;) {
    const now = await lastRun(page);
    if (now && (!before || Buffer.compare(Buffer.from(now), Buffer.from(before)) !== 0)) {
      const take = process.env.VELKORA_CORPUS_TAKE ? `-${process.env.VELKORA_CORPUS_TAKE}` : '';
      fs.writeFileSync(path.join(out, `web-${name}${take}.vlkreplay`), Buffer.from(now));
      console.log(`recorded web-${name}${take}: ${now.length} bytes`);
      return;
    }
    if (Date.now() > deadline) throw new Error(`no new last run was kept for ${name}`);
    await sleep(250);
  }
}

async function press(page, code, ms = kHoldMs) {
  await page.keyboard.down(code);
  await sleep(ms);
  await page.keyboard.up(code);
}

async function click(page, x, y, button = 'left') {
  await page.mouse.move(x, y);
  await page.mouse.down({button});
  await sleep(kHoldMs);
  await page.mouse.up({button});
}

async function reachPlay(page) {
  await click(page, 640, 450);
  await waitForScreen(page, 10, 'START GAME did not start a run', screens.menuGone);
  await waitForScreen(page, 25, 'the control picture did not rise', screens.controlsShow);
  await press(page, 'Enter');
  await waitForScreen(page, 10, 'ENTER did not start play', screens.scoreLineShows);
}

async function loseSlowly(page) {
  await page.keyboard.down('KeyS');
  await waitForScreen(page, 240, 'missiles did not end the run', screens.gameOverShows);
  await page.keyboard.up('KeyS');
}

async function backToMenu(page) {
  await sleep(2500);
  for (let tries = 0; tries < 10 && !(await screens.mainMenuShows(await page.screenshot())); ++tries) {
    await press(page, 'Backspace');
    await sleep(500);
  }
}

const runs = {
  // Circling with the gun until a missile burns out, then slow and straight into the rest.
  'circle-then-lose': async (page) => {
    await reachPlay(page);
    await page.keyboard.down('KeyA');
    await page.mouse.down();
    await waitForScreen(page, 120, 'no missile was dodged', screens.scored);
    await page.keyboard.up('KeyA');
    await page.mouse.up();
    await loseSlowly(page);
  },
  // Weaving faster with W, a flare with the right button, paused, then MAIN MENU from the
  // pause menu, which keeps the run as quitting does.
  'weave-pause-menu': async (page) => {
    await reachPlay(page);
    for (let i = 0; i < 3; ++i) {
      await press(page, 'KeyA', 900);
      await press(page, 'KeyW', 500);
      await press(page, 'KeyD', 1100);
    }
    await click(page, 900, 300, 'right');
    await press(page, 'KeyD', 3000);
    await press(page, 'KeyP');
    await sleep(1500);
    await click(page, ...kPauseMainMenu);
    await waitForScreen(page, 10, 'MAIN MENU did not lead to the menu', screens.mainMenuShows);
  },
  // The whole run on a gamepad: the d-pad and A on START GAME, Start, the stick held left
  // with A firing, then the left trigger held until the run is lost.
  'gamepad': async (page) => {
    await plugInGamepad(page);
    await pressPad(page, [13]);
    await pressPad(page, [0]);
    await waitForScreen(page, 10, 'A on START GAME did not start a run', screens.menuGone);
    await waitForScreen(page, 25, 'the control picture did not rise', screens.controlsShow);
    await pressPad(page, [9]);
    await waitForScreen(page, 10, 'Start did not begin play', screens.scoreLineShows);
    await page.evaluate(() => window.setGamepad([0], [-1, 0, 0, 0]));
    await sleep(25000);
    await page.evaluate(() => window.setGamepad([6], [0, 0, 0, 0]));
    await waitForScreen(page, 240, 'missiles did not end the run', screens.gameOverShows);
    await page.evaluate(() => window.setGamepad([]));
  },
  // Lost at once, ENTER, and the second run (no intro to wait for) circled right with
  // flares and bursts of fire before it is lost too: the kept run is the second.
  'second-run': async (page) => {
    await reachPlay(page);
    await loseSlowly(page);
    await sleep(2500);
    await press(page, 'Enter');
    await sleep(3000);
    await page.keyboard.down('Enter');
    await waitForScreen(page, 20, 'the next run did not reach play', screens.scoreLineShows);
    await page.keyboard.up('Enter');
    await page.keyboard.down('KeyD');
    for (let i = 0; i < 6; ++i) {
      await click(page, 900, 300, i % 3 === 0 ? 'right' : 'left');
      await sleep(3000);
    }
    await page.keyboard.up('KeyD');
    await loseSlowly(page);
  },
  // Started from the intro's START row with a click, the gun fired with the mouse alone, the
  // fighter flying straight on until the run is lost.
  'mouse-start-row': async (page) => {
    await click(page, 640, 450);
    await waitForScreen(page, 10, 'START GAME did not start a run', screens.menuGone);
    await waitForScreen(page, 25, 'the control picture did not rise', screens.controlsShow);
    await sleep(1500);
    await click(page, 700, 515);
    await waitForScreen(page, 10, 'the START row did not start play', screens.scoreLineShows);
    await page.mouse.down();
    await waitForScreen(page, 240, 'missiles did not end the run', screens.gameOverShows);
    await page.mouse.up();
  },
};


async function pressPad(page, buttons) {
  await page.evaluate((b) => window.setGamepad(b), buttons);
  await sleep(kHoldMs);
  await page.evaluate(() => window.setGamepad([]));
  await sleep(kHoldMs);
}

(async () => {
  fs.mkdirSync(out, {recursive: true});
  const server = await serve(dist);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-corpus-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    defaultViewport: {width: 1280, height: 720},
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1280,720', '--disable-background-networking'],
  });
  let status = 0;
  try {
    for (const [name, play] of Object.entries(runs)) {
      if (wanted.length && !wanted.includes(name)) continue;
      console.log(`== recording web-${name}`);
      const page = await browser.newPage();
      await page.goto(`http://127.0.0.1:${server.address().port}/`);
      await page.waitForFunction('document.body.dataset.ready === "1"', {timeout: 60000});
      await waitForScreen(page, 30, 'the main menu was not drawn', screens.mainMenuShows);
      const before = await lastRun(page);
      await play(page);
      await keepRun(page, before, name);
      await backToMenu(page);
      await page.close();
    }
  } catch (error) {
    console.error('FAIL: ' + error.message);
    status = 1;
  }
  await browser.close();
  server.close();
  fs.rmSync(profile, {recursive: true, force: true});
  process.exit(status);
})();
