// The web build played in a real browser (Debian's Chromium, headless, software WebGL):
// the download's size, the page without WebGL, the menu drawn through the retro shader,
// keys that never scroll the page, a setting changed in OPTIONS kept over a reload, a run
// started with a real click, paused by the tab going out of sight and played with held keys
// to its game over, a best the browser's storage refused owned up to on screen, a second tab
// of the same site that saves without undoing the first one's best, the best score and the
// last run surviving a reload and a cleared storage starting fresh, time out of sight that
// never counts, the last run downloaded, replay files dropped on the page, a run left by a
// reload kept, a storage that could not be read at start-up merged later, and a console the
// game left clean.
//
// usage: node browser-test.js DIST SHOTS [--keep-going]
//   DIST is build-web/dist; screenshots go to SHOTS. --keep-going runs every check even
//   after one failed (what follows a failed check may then fail because of it).
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const zlib = require('zlib');
const puppeteer = require('puppeteer-core');
const screens = require('./screens');
const {serve, plugInGamepad} = require('./page-tools');

const [dist, shotsDir, ...options] = process.argv.slice(2);
const keepGoing = options.includes('--keep-going');
const kMaxDownloadBytes = 3 * 1000 * 1000;
const kLastRun = '/velkora-saves/last-run.vlkreplay';
const kScore = '/velkora-saves/score.vlk';
const kBestRun = '/velkora-saves/best-run.vlkreplay';
const kSettings = '/velkora-saves/settings.ini';
// At the software renderer's frame rate a shorter press can begin and end between frames.
const kHoldMs = 250;

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));
function fail(what) {
  throw new Error(what);
}


// A page of the game with its console kept, to look for what the game logs.
async function openGame(browser, url) {
  const page = await browser.newPage();
  page.log = [];
  // The whole session's messages with their kind, never cleared, for the last check.
  page.session = [];
  page.on('console', (message) => {
    page.log.push(message.text());
    page.session.push({type: message.type(), text: message.text()});
  });
  page.on('pageerror', (error) => {
    page.log.push('PAGE ERROR: ' + error.message);
    page.session.push({type: 'pageerror', text: 'PAGE ERROR: ' + error.message});
  });
  await page.goto(url);
  await waitForReady(page);
  return page;
}

async function waitForReady(page) {
  await page.waitForFunction('document.body.dataset.ready === "1"', {timeout: 60000});
}

async function shot(page, name) {
  const png = await page.screenshot({type: 'png'});
  fs.writeFileSync(path.join(shotsDir, name + '.png'), Buffer.from(png));
  return png;
}

// Takes screenshots until `test` holds for one, or fails with `what` after `seconds`.
async function waitForScreen(page, seconds, what, test, name) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    const png = await page.screenshot({type: 'png'});
    if (await test(png)) {
      if (name) fs.writeFileSync(path.join(shotsDir, name + '.png'), Buffer.from(png));
      return png;
    }
    if (Date.now() > deadline) {
      fs.writeFileSync(path.join(shotsDir, 'failed.png'), Buffer.from(png));
      fail(what + ' (the last screenshot is failed.png)');
    }
    await sleep(200);
  }
}

async function savedFile(page, file) {
  return page.evaluate((name) => {
    try {
      return Array.from(Module.FS.readFile(name));
    } catch (e) {
      return null;
    }
  }, file);
}

async function waitForSavedFile(page, file, seconds, what) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await savedFile(page, file))) {
    if (Date.now() > deadline) fail(what);
    await sleep(250);
  }
}

// The files the browser's storage holds for the site, read directly from IndexedDB by any
// page of the profile: path -> bytes.
async function storedFiles(page) {
  return page.evaluate(() => new Promise((done, failed) => {
    const request = indexedDB.open('/velkora-saves');
    request.onerror = () => failed(new Error('the storage cannot be opened'));
    request.onsuccess = () => {
      const database = request.result;
      const files = {};
      if (!database.objectStoreNames.contains('FILE_DATA')) {
        database.close();
        done(files);
        return;
      }
      const cursor = database.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
      cursor.onsuccess = () => {
        const at = cursor.result;
        if (!at) {
          database.close();
          done(files);
          return;
        }
        if (at.value.contents) files[at.key] = Array.from(at.value.contents);
        at.continue();
      };
    };
  }));
}

async function waitFor(seconds, what, test) {
  const deadline = Date.now() + seconds * 1000;
  while (!(await test())) {
    if (Date.now() > deadline) fail(what);
    await sleep(250);
  }
}

const sameBytes = (a, b) => JSON.stringify(a) === JSON.stringify(b);
const bestScoreIn = (bytes) => (bytes && bytes.length === 4 ? Buffer.from(bytes).readInt32LE(0) : null);

// Waits until the page has drawn two more frames: the game's own frame comes first in each.
async function twoFramesDrawn(page) {
  await page.evaluate(() => new Promise((drawn) => requestAnimationFrame(() => requestAnimationFrame(drawn))));
}

// Brings a tab to the front and waits until it draws again: a click or a held key that ended
// before its frames came back would be lost.
async function toFront(page) {
  await page.bringToFront();
  await twoFramesDrawn(page);
}

// Another tab of the browser brought to the front puts `page` out of sight for `ms`.
async function hideFor(browser, page, ms) {
  const other = await browser.newPage();
  await other.bringToFront();
  await sleep(ms);
  await toFront(page);
  await other.close();
}

// A press and its release that fall between two of the game's frames are never seen: on a
// busy machine the software renderer's frame can outlast any fixed hold, so each waits for
// the game to draw as well.
async function pressKey(page, code) {
  await page.keyboard.down(code);
  await sleep(kHoldMs);
  await twoFramesDrawn(page);
  await page.keyboard.up(code);
  await twoFramesDrawn(page);
}

async function click(page, x, y) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await sleep(kHoldMs);
  await twoFramesDrawn(page);
  await page.mouse.up();
  await sleep(kHoldMs);
  await twoFramesDrawn(page);
}

// Drops a file on the canvas as a player's file manager does.
async function dropFile(page, name, bytes) {
  await page.evaluate((fileName, data) => {
    const transfer = new DataTransfer();
    transfer.items.add(new File([new Uint8Array(data)], fileName));
    const target = document.getElementById('canvas');
    for (const type of ['dragenter', 'dragover', 'drop']) {
      target.dispatchEvent(new DragEvent(type, {dataTransfer: transfer, bubbles: true, cancelable: true}));
    }
  }, name, bytes);
}

const checks = [];
function check(name, body) {
  checks.push({name, body});
}

check('the whole download is at most 3 MB compressed', async () => {
  let total = 0;
  for (const name of fs.readdirSync(dist)) {
    total += zlib.gzipSync(fs.readFileSync(path.join(dist, name)), {level: 9}).length;
  }
  console.log(`  download: ${total} bytes gzipped`);
  if (total > kMaxDownloadBytes) fail(`the download is ${total} bytes compressed`);
});

check('a browser without WebGL gets a plain message and no game', async ({browser, url}) => {
  const page = await browser.newPage();
  await page.evaluateOnNewDocument(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return /webgl/.test(kind) ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(url);
  await sleep(1500);
  const state = await page.evaluate(() => ({
    message: document.getElementById('message').textContent,
    shown: getComputedStyle(document.getElementById('message')).display !== 'none',
    gameLoaded: !!document.querySelector('script[src="velkora.js"]'),
  }));
  await page.close();
  if (!state.shown || !/WebGL/.test(state.message)) fail('no message about WebGL was shown');
  if (state.gameLoaded) fail('the game was loaded anyway');
});

check('the menu is drawn through the retro shader with the game\'s font', async ({page}) => {
  const png = await waitForScreen(page, 20, 'the main menu was not drawn', screens.mainMenuShows, 'menu');
  if (!(await screens.scanlinesShow(png))) fail('the sky has no scanlines: the WebGL retro shader is not applied');
  const log = page.log.join('\n');
  if (!/FONT: Data loaded successfully \(64 pixel size \| 95 glyphs\)/.test(log)) {
    fail('the game\'s font did not load its 95 glyphs');
  }
  if (/SHADER: .*[Ff]ailed/.test(log)) fail('a shader failed: ' + log.match(/SHADER: .*[Ff]ailed.*/)[0]);
});

check('Space and the arrow keys never scroll the page and stay the game\'s', async ({page}) => {
  await page.evaluate(() => {
    window.keysLeftToBrowser = [];
    window.addEventListener('keydown', (event) => {
      if (!event.defaultPrevented) window.keysLeftToBrowser.push(event.code);
    });
  });
  for (const code of ['Space', 'ArrowDown', 'ArrowUp', 'ArrowLeft', 'ArrowRight', 'Backspace', 'Tab']) {
    await pressKey(page, code);
  }
  const after = await page.evaluate(() => ({
    left: window.keysLeftToBrowser,
    scrolled: window.scrollY + document.scrollingElement.scrollTop,
  }));
  if (after.left.length) fail('the browser kept its default action for ' + after.left.join(', '));
  if (after.scrolled !== 0) fail(`the page scrolled by ${after.scrolled} pixels`);
});

check('the canvas follows the tab, the frame kept at 16:9 between black bars', async ({page}) => {
  await page.setViewport({width: 1000, height: 800});
  await sleep(1000);
  const size = await page.evaluate(() => [canvas.width, canvas.height, window.scrollY]);
  const png = await shot(page, 'tall-tab');
  await page.setViewport({width: 1280, height: 720});
  await sleep(1000);
  if (size[0] !== 1000 || size[1] !== 800) fail(`the canvas stayed ${size[0]} x ${size[1]} in a 1000 x 800 tab`);
  // 1000 x 562 of picture, 119 rows of black above it and below.
  if (!screens.blackBarsAboveAndBelow(png, 1000, 800, 119)) fail('no black bars above and below the 16:9 frame');
  const back = await page.evaluate(() => [canvas.width, canvas.height]);
  if (back[0] !== 1280 || back[1] !== 720) fail('the canvas did not follow the tab back to 1280 x 720');
});

check('QUIT GAME in a tab keeps the game running and says how to leave', async ({page}) => {
  await click(page, 640, 590);
  await waitForScreen(page, 5, 'no note said how to leave', screens.leaveNoteShows, 'quit-note');
  await waitForScreen(page, 5, 'the menu went away after QUIT GAME', screens.mainMenuShows);
  await page.mouse.move(900, 300);
});

check('a fresh browser starts with no saved files and no save errors', async ({page}) => {
  if (await savedFile(page, kScore)) fail('a best score was there before any run');
  const complaint = page.log.find((line) => /SAVE:|SETTINGS:|HIGHSCORE:|PAGE ERROR/.test(line));
  if (complaint) fail('the first visit logged: ' + complaint);
});

// The left half of EFFECTS VOLUME's value lowers it a step, as a player clicks it.
const kEffectsVolumeLower = [720, 256];
const kOptionsButton = [640, 660];
const kOptionsBack = [640, 593];

async function openOptions(page) {
  await click(page, ...kOptionsButton);
  await waitForScreen(page, 10, 'OPTIONS did not open the options screen', screens.optionsShow, 'options');
}

async function closeOptions(page) {
  await click(page, ...kOptionsBack);
  await waitForScreen(page, 10, 'BACK did not leave the options for the menu', screens.mainMenuShows);
  await page.mouse.move(900, 300);
}

const settingsText = (bytes) => (bytes ? Buffer.from(bytes).toString('latin1') : '');

async function waitForSetting(page, line, what) {
  const deadline = Date.now() + 10000;
  while (!settingsText(await savedFile(page, kSettings)).split('\n').includes(line)) {
    if (Date.now() > deadline) fail(`${what}: ${kSettings} has no line "${line}"`);
    await sleep(250);
  }
}

// Lowered twice before the reload and once after: 70 shows the game started from the kept
// 80, where a lost file would give 90 from the default 100.
check('a setting lowered in OPTIONS is kept and read back after a reload', async ({page}) => {
  await openOptions(page);
  await click(page, ...kEffectsVolumeLower);
  await click(page, ...kEffectsVolumeLower);
  await waitForSetting(page, 'effects_volume = 80', 'two clicks did not lower EFFECTS VOLUME to 80');
  await closeOptions(page);
  const kept = await savedFile(page, kSettings);
  await sleep(1000);
  page.log.length = 0;
  await page.reload();
  await waitForReady(page);
  await waitForScreen(page, 20, 'the menu did not come back after the reload', screens.mainMenuShows);
  if (JSON.stringify(await savedFile(page, kSettings)) !== JSON.stringify(kept)) fail('the settings file changed in the reload');
  const complaint = page.log.find((line) => /SETTINGS:|SAVE:/.test(line));
  if (complaint) fail('reading the kept settings logged: ' + complaint);
  await openOptions(page);
  await click(page, ...kEffectsVolumeLower);
  await waitForSetting(page, 'effects_volume = 70', 'after the reload EFFECTS VOLUME did not start from 80');
  await closeOptions(page);
});

check('a run started with a real click begins play', async (context) => {
  const {browser, url, page} = context;
  // A second tab of the game, opened before this run sets a best: the tabs' check below.
  context.earlierTab = await openGame(browser, url);
  await toFront(page);
  await click(page, 640, 450);
  await waitForScreen(page, 10, 'START GAME did not start a run', screens.menuGone);
  await waitForScreen(page, 25, 'the control picture did not rise with the intro', screens.controlsShow, 'intro');
  await pressKey(page, 'Enter');
  await waitForScreen(page, 10, 'ENTER did not start play', screens.scoreLineShows, 'play');
});

check('a tab put out of sight pauses the run, and P resumes it', async ({browser, page}) => {
  await hideFor(browser, page, 1000);
  await waitForScreen(page, 10, 'the run did not pause while the tab was out of sight', screens.pausedShows, 'paused-hidden');
  await pressKey(page, 'KeyP');
  const playing = (png) => screens.scoreLineShows(png) && !screens.pausedShows(png);
  await waitForScreen(page, 10, 'P did not resume the run', playing);
});

// The browser's storage refuses every write from here to the game over's copy, as a full
// disk does; the next check looks at what the player is told.
check('played with held keys, the run reaches its game over', async ({page}) => {
  await page.evaluate(() => {
    window.writingStorage = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function () {
      throw new DOMException('the disk is full', 'QuotaExceededError');
    };
  });
  // Circling with the gun firing: missiles cannot follow and run out of fuel, which scores.
  await page.keyboard.down('KeyA');
  await page.mouse.down();
  await waitForScreen(page, 90, 'no missile was dodged while circling', screens.scored, 'scored');
  await page.keyboard.up('KeyA');
  await page.mouse.up();
  // Slow and straight, a missile from behind catches the fighter.
  await page.keyboard.down('KeyS');
  await waitForScreen(page, 180, 'missiles did not end the run', screens.gameOverShows, 'game-over');
  await page.keyboard.up('KeyS');
  // The final score counts up on the game-over screen before the best is kept.
  await waitForSavedFile(page, kScore, 15, 'the game over kept no best score');
  await waitForSavedFile(page, kLastRun, 15, 'the game over kept no last run');
});

check('a new best the browser storage refused is owned up to on the game-over screen', async ({page}) => {
  await waitForScreen(page, 10, 'the game-over screen did not say the best could not be saved',
                      screens.bestNotSavedShows, 'best-not-saved');
  if (!page.log.some((line) => /^SAVE: the saves could not reach the browser storage: .*QuotaExceededError/.test(line))) {
    fail('the console did not say why the saves were not kept');
  }
  await page.evaluate(() => {
    IDBObjectStore.prototype.put = window.writingStorage;
  });
});

// The earlier tab saw the storage before this run's best. Out of sight, this tab copies what
// the storage refused; the earlier tab hears of it and takes it in, and a setting it then
// changes is all it writes.
check('a tab opened earlier that changes a setting keeps the other tab\'s new best and run', async ({page, earlierTab}) => {
  const kept = {score: await savedFile(page, kScore), lastRun: await savedFile(page, kLastRun),
                bestRun: await savedFile(page, kBestRun)};
  if (!kept.bestRun) fail('the new best kept no best run');
  await toFront(earlierTab);
  await waitFor(10, 'the earlier tab never took in the other tab\'s new best',
                async () => sameBytes(await savedFile(earlierTab, kScore), kept.score));
  await openOptions(earlierTab);
  await click(earlierTab, ...kEffectsVolumeLower);
  await waitForSetting(earlierTab, 'effects_volume = 60', 'the earlier tab did not lower EFFECTS VOLUME from 70 to 60');
  await closeOptions(earlierTab);
  await toFront(page);
  await waitFor(10, 'the earlier tab\'s setting never reached the storage',
                async () => settingsText((await storedFiles(page))[kSettings]).includes('effects_volume = 60'));
  const stored = await storedFiles(page);
  if (!sameBytes(stored[kScore], kept.score)) fail('the earlier tab\'s save undid the new best in the storage');
  if (!sameBytes(stored[kBestRun], kept.bestRun)) fail('the earlier tab\'s save undid the best run in the storage');
  if (!sameBytes(stored[kLastRun], kept.lastRun)) fail('the earlier tab\'s save undid the last run in the storage');
  const complaint = earlierTab.log.find((line) => /SAVE:|PAGE ERROR/.test(line));
  if (complaint) fail('the earlier tab logged: ' + complaint);
});

check('the best score and the last run survive a reload', async (context) => {
  const {page} = context;
  const score = await savedFile(page, kScore);
  const lastRun = await savedFile(page, kLastRun);
  // The saves reach IndexedDB in the background; a player reloads a moment later too.
  await sleep(1000);
  await page.reload();
  await waitForReady(page);
  const scoreAfter = await savedFile(page, kScore);
  const lastRunAfter = await savedFile(page, kLastRun);
  if (JSON.stringify(scoreAfter) !== JSON.stringify(score)) fail('the best score was lost in the reload');
  if (JSON.stringify(lastRunAfter) !== JSON.stringify(lastRun)) fail('the last run was lost in the reload');
  await waitForScreen(page, 20, 'the menu did not come back after the reload', screens.mainMenuShows, 'menu-reloaded');
  context.lastRun = lastRun;
});

// Nothing touched since the pointer moved: the menu plays the best run from the browser's
// storage after 20 s, of which the tab's time out of sight is no part, and the pointer moved
// gives the plain menu back.
check('the menu left alone plays the best run kept in the browser, its time out of sight not counted', async ({browser, page}) => {
  const kHiddenMs = 8000;
  if (!(await savedFile(page, kBestRun))) fail('the new best kept no best run');
  await page.mouse.move(800, 300);
  await sleep(300);
  await hideFor(browser, page, kHiddenMs);
  const back = Date.now();
  await waitForScreen(page, 60, 'the menu left alone did not show the best run', screens.attractCaptionShows, 'attract');
  const waited = (Date.now() - back) / 1000;
  console.log(`  the best run came ${waited.toFixed(1)} s after the tab came back`);
  // 20 s left alone, less the moment before the tab went; counting the 8 s out of sight
  // would bring it about 12 s after the return.
  if (waited < 15.5) fail(`the best run came ${waited.toFixed(1)} s after the tab came back: its ${kHiddenMs / 1000} s out of sight counted`);
  await page.mouse.move(700, 300);
  const plainMenu = (png) => screens.mainMenuShows(png) && !screens.attractCaptionShows(png);
  await waitForScreen(page, 10, 'moving the pointer did not bring the plain menu back', plainMenu, 'attract-stopped');
});

check('the last run downloads as a .vlkreplay file', async (context) => {
  const {page} = context;
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-download-'));
  const session = await page.createCDPSession();
  await session.send('Browser.setDownloadBehavior', {behavior: 'allow', downloadPath: folder});
  await page.click('#download');
  const file = path.join(folder, 'velkora-last-run.vlkreplay');
  const deadline = Date.now() + 10000;
  while (!fs.existsSync(file) && Date.now() < deadline) await sleep(200);
  if (!fs.existsSync(file)) fail('no velkora-last-run.vlkreplay was downloaded');
  const bytes = Array.from(fs.readFileSync(file));
  if (JSON.stringify(bytes) !== JSON.stringify(context.lastRun)) fail('the download differs from the last run');
  context.download = bytes;
});

check('a damaged replay file dropped on the menu is refused and the menu stays', async ({page}) => {
  const before = page.log.length;
  await dropFile(page, 'broken.vlkreplay', Array.from(Buffer.from('not a replay at all')));
  await sleep(2000);
  const refusal = page.log.slice(before).find((line) => /REPLAY: Refused/.test(line));
  if (!refusal) fail('the damaged file was not refused in the log');
  await waitForScreen(page, 5, 'the menu went away after a refused file', screens.mainMenuShows, 'drop-refused');
});

check('the downloaded run dropped on the menu replays to the same game over', async (context) => {
  const {page} = context;
  const before = page.log.length;
  await dropFile(page, 'velkora-last-run.vlkreplay', context.download);
  await waitForScreen(page, 10, 'the dropped replay did not start', screens.replayCaptionShows, 'replay');
  // Four times as fast while F is held.
  await page.keyboard.down('KeyF');
  await waitForScreen(page, 240, 'the replay did not reach the game over', screens.backFromReplay, 'replay-over');
  await page.keyboard.up('KeyF');
  const diverged = page.log.slice(before).find((line) => /REPLAY: diverged/.test(line));
  if (diverged) fail('the replay went another way: ' + diverged);
});

// The desktop game recorded this run (tests/web/desktop-run.vlkreplay, a player's run on
// Linux): the browser's build must play it through with every checkpoint matching.
check('a run recorded by the desktop game replays the same in the browser', async ({page}) => {
  // The game-over hints take a moment to come up and answer.
  for (let tries = 0; !screens.mainMenuShows(await page.screenshot({type: 'png'})); tries++) {
    if (tries === 10) fail('BACKSPACE did not leave the game over for the menu');
    await pressKey(page, 'Backspace');
    await sleep(500);
  }
  const before = page.log.length;
  await dropFile(page, 'desktop-run.vlkreplay', Array.from(fs.readFileSync(path.join(__dirname, 'desktop-run.vlkreplay'))));
  await waitForScreen(page, 10, 'the desktop\'s replay did not start', screens.replayCaptionShows, 'desktop-replay');
  await page.keyboard.down('KeyF');
  await waitForScreen(page, 240, 'the desktop\'s replay did not reach its game over', screens.backFromReplay, 'desktop-replay-over');
  await page.keyboard.up('KeyF');
  const diverged = page.log.slice(before).find((line) => /REPLAY: diverged/.test(line));
  if (diverged) fail('the desktop\'s run went another way in the browser: ' + diverged);
});

check('a player who clears the site\'s data starts fresh, with no error', async ({page}) => {
  await page.evaluate(() => new Promise((done, failed) => {
    const request = indexedDB.deleteDatabase('/velkora-saves');
    request.onsuccess = done;
    request.onerror = () => failed(new Error('cannot delete the storage'));
    request.onblocked = done;
  }));
  page.log.length = 0;
  await page.reload();
  await waitForReady(page);
  await waitForScreen(page, 20, 'the menu did not come after clearing the storage', screens.mainMenuShows);
  if (await savedFile(page, kScore)) fail('the best score came back after the storage was cleared');
  const complaint = page.log.find((line) => /SAVE:|WARNING: (SETTINGS|HIGHSCORE|REPLAY)|PAGE ERROR/.test(line));
  if (complaint) fail('the fresh start logged: ' + complaint);
});

// Chromium with software WebGL and a profile of its own, which keeps IndexedDB across reloads.
const profiles = [];
async function launchBrowser(extraArgs) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'velkora-chromium-'));
  profiles.push(profile);
  return puppeteer.launch({
    executablePath: '/usr/bin/chromium',
    headless: 'new',
    userDataDir: profile,
    defaultViewport: {width: 1280, height: 720},
    args: ['--no-sandbox', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
           '--window-size=1280,720', ...extraArgs],
  });
}


async function pressPadButton(page, button) {
  await page.evaluate((b) => window.setGamepad([b]), button);
  await sleep(kHoldMs);
  await page.evaluate(() => window.setGamepad([]));
}

check('a gamepad plugged into the browser starts a run and begins play', async ({page}) => {
  await plugInGamepad(page);
  await sleep(500);
  // The first touch of the d-pad gives the gamepad the focus, on START GAME; A presses it,
  // and Start begins play once the intro's messages are up.
  await pressPadButton(page, 13);
  await sleep(500);
  await pressPadButton(page, 0);
  await waitForScreen(page, 10, 'the gamepad\'s A did not start a run', screens.menuGone);
  await waitForScreen(page, 25, 'the control picture did not rise with the intro', screens.controlsShow, 'pad-intro');
  await pressPadButton(page, 9);
  await waitForScreen(page, 10, 'the gamepad\'s Start did not begin play', screens.scoreLineShows, 'pad-play');
});

// The gamepad's run is in play, with no best kept since the storage was cleared: circling
// scores, and the reload that leaves the run keeps its new best and the run, as quitting does
// on the desktop.
check('a run left by reloading the tab keeps its new best and the run', async ({page}) => {
  // The gun fires with the pointer over the frame, not over the page's buttons.
  await page.mouse.move(640, 360);
  await page.keyboard.down('KeyA');
  await page.mouse.down();
  await waitForScreen(page, 90, 'no missile was dodged while circling', screens.scored, 'pad-scored');
  await page.keyboard.up('KeyA');
  await page.mouse.up();
  await page.reload();
  await waitForReady(page);
  const best = bestScoreIn(await savedFile(page, kScore));
  if (!(best > 0)) fail(`the run's new best was not kept over the reload (best score ${best})`);
  if (!(await savedFile(page, kLastRun))) fail('the run left by the reload was not kept as the last run');
  if (!(await savedFile(page, kBestRun))) fail('the run left by the reload was not kept as the best run');
  await waitForScreen(page, 20, 'the menu did not come back after the reload', screens.mainMenuShows);
});

// The earlier tab reloads with its storage switched off for the moment of its start-up
// read: it starts without it, and when it saves a setting it merges the storage instead of
// writing over it.
check('a tab whose start-up read failed merges the storage later and loses nothing', async ({page, earlierTab}) => {
  const before = await storedFiles(page);
  if (!before[kScore]) fail('no best score was stored to lose');
  await earlierTab.evaluateOnNewDocument(() => {
    const open = IDBFactory.prototype.open;
    let refused = false;
    IDBFactory.prototype.open = function (...args) {
      if (refused) return open.apply(this, args);
      refused = true;
      throw new DOMException('the storage is switched off', 'UnknownError');
    };
  });
  await toFront(earlierTab);
  earlierTab.log.length = 0;
  await earlierTab.reload();
  await waitForReady(earlierTab);
  await waitForScreen(earlierTab, 20, 'the earlier tab showed no menu after its reload', screens.mainMenuShows);
  if (await savedFile(earlierTab, kScore)) fail('the start-up read did not fail: the best score was read');
  if (!earlierTab.log.some((line) => /^SAVE: the browser storage could not be read/.test(line))) {
    fail('the failed start-up read was not logged');
  }
  await openOptions(earlierTab);
  await click(earlierTab, ...kEffectsVolumeLower);
  await waitForSetting(earlierTab, 'effects_volume = 90', 'the earlier tab did not lower EFFECTS VOLUME from 100 to 90');
  await closeOptions(earlierTab);
  await waitFor(10, 'the earlier tab never took in the stored best score',
                async () => sameBytes(await savedFile(earlierTab, kScore), before[kScore]));
  await toFront(page);
  const after = await storedFiles(page);
  for (const name of [kScore, kLastRun, kBestRun]) {
    if (!sameBytes(after[name], before[name])) fail(`the earlier tab's save lost or changed ${name} in the storage`);
  }
  if (!settingsText(after[kSettings]).includes('effects_volume = 90')) fail('the earlier tab\'s setting was not stored');
  await earlierTab.close();
});

// What the game's page says on every start in this browser, and why it is not a fault:
// each is matched whole, and no more often than the page was opened.
const kEveryStartWarnings = [
  // WebGL 1 on SwiftShader has no OES_texture_npot; the game's textures use neither
  // mipmaps nor repeat, the two things raylib says it cannot give them.
  /^WARNING: GL: NPOT textures extension not found, limited NPOT support \(no-mipmaps, no-repeat\)$/,
  // Chromium's notice about the audio path emscripten 3.1.6 gives raylib's sound (it has no
  // AudioWorklet); the sound plays.
  /^The ScriptProcessorNode is deprecated\. Use AudioWorkletNode instead\. \(https:\/\/bit\.ly\/audio-worklet\)$/,
];
// What a check above provokes on purpose, each expected exactly once.
const kProvokedWarnings = [
  // The damaged file dropped on the menu.
  /^WARNING: REPLAY: Refused \/\.glfw_dropped_files\/broken\.vlkreplay: it is not a replay file$/,
  // The game over's copy, refused by the storage.
  /^SAVE: the saves could not reach the browser storage: QuotaExceededError: the disk is full$/,
];

const isWarningOrError = ({type, text}) =>
  ['error', 'warn', 'warning', 'assert', 'pageerror'].includes(type) || /^(WARNING|ERROR|FATAL):/.test(text);

// Runs last: every warning and error the game's page gave over the whole session, its
// reloads included.
check('the browser console shows no error or warning from the game over the session', async ({page}) => {
  const starts = page.session.filter(({text}) => /^INFO: Initializing raylib/.test(text)).length;
  const seen = new Map();
  const unexpected = [];
  for (const message of page.session.filter(isWarningOrError)) {
    const known = [...kEveryStartWarnings, ...kProvokedWarnings].find((pattern) => pattern.test(message.text));
    if (!known) {
      unexpected.push(`[${message.type}] ${message.text}`);
      continue;
    }
    seen.set(known, (seen.get(known) || 0) + 1);
  }
  if (unexpected.length) fail('the console showed:\n    ' + unexpected.join('\n    '));
  for (const pattern of kEveryStartWarnings) {
    if ((seen.get(pattern) || 0) > starts) fail(`${pattern} came ${seen.get(pattern)} times in ${starts} starts`);
  }
  for (const pattern of kProvokedWarnings) {
    if (seen.get(pattern) !== 1) fail(`${pattern} came ${seen.get(pattern) || 0} times, not once`);
  }
});

async function main() {
  fs.mkdirSync(shotsDir, {recursive: true});
  const server = await serve(dist);
  const url = `http://127.0.0.1:${server.address().port}/`;
  const browser = await launchBrowser(['--autoplay-policy=no-user-gesture-required']);
  const context = {browser, url};
  let failed = 0;
  try {
    for (const {name, body} of checks) {
      if (!context.page && name.startsWith('the menu')) context.page = await openGame(browser, url);
      const started = Date.now();
      try {
        await body(context);
        console.log(`ok   ${name} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
      } catch (error) {
        failed++;
        console.log(`FAIL ${name}: ${error.message}`);
        const warnings = (context.page ? context.page.log : []).filter((line) => /WARNING|ERROR/.test(line));
        if (context.page) fs.writeFileSync(path.join(shotsDir, 'console.log'), context.page.log.join('\n'));
        if (warnings.length) console.log('  the game warned:\n    ' + warnings.slice(-10).join('\n    '));
        // What follows a failed step builds on it; the rest would only fail after it.
        if (!keepGoing) break;
      }
    }
  } finally {
    await browser.close();
    server.close();
    for (const profile of profiles) fs.rmSync(profile, {recursive: true, force: true});
  }
  if (failed) {
    console.log(`browser tests: failed; screenshots in ${shotsDir}`);
    process.exit(1);
  }
  console.log(`browser tests: all ${checks.length} passed; screenshots in ${shotsDir}`);
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});
