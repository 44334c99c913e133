// The rules that merge a tab's saved files with the browser's storage
// (packaging/web/save-merge.js), on plain values: which files are copied each way when tabs
// save at once, when a tab read an older storage or none, and when the storage was cleared;
// then the storage's records as any page could have left them, and random folders thrown at
// the rules, which must never lower a best score nor copy what a side does not hold.
//
// usage: node save-merge-test.js
'use strict';
const assert = require('assert');
const path = require('path');
const merge = require(path.join(__dirname, '..', '..', 'packaging', 'web', 'save-merge.js'));

const kFolder = '/velkora-saves';
const score = (value) => Uint8Array.from([value & 255, (value >> 8) & 255, (value >> 16) & 255, (value >>> 24) & 255]);
const text = (value) => Uint8Array.from(Buffer.from(value));
const file = (time, bytes) => ({time, bytes});

// Each case: the tab's files, the storage's, the times both last held (agreed), and the
// names expected to be copied to the storage (push) and into the tab (pull).
const cases = [
  {
    name: 'a new best set in this tab goes to the storage with its run',
    local: {'score.vlk': file(20, score(500)), 'best-run.vlkreplay': file(20, text('run 500')), 'settings.ini': file(5, text('a'))},
    remote: {'score.vlk': file(10, score(100)), 'best-run.vlkreplay': file(10, text('run 100')), 'settings.ini': file(5, text('a'))},
    agreed: {'score.vlk': 10, 'best-run.vlkreplay': 10, 'settings.ini': 5},
    push: ['best-run.vlkreplay', 'score.vlk'], pull: [],
  },
  {
    name: 'a tab opened earlier changes a setting: only the setting goes, the newer best comes in',
    local: {'score.vlk': file(10, score(100)), 'settings.ini': file(30, text('effects 80'))},
    remote: {'score.vlk': file(20, score(500)), 'best-run.vlkreplay': file(20, text('run 500')),
             'last-run.vlkreplay': file(20, text('run 500')), 'settings.ini': file(5, text('effects 100'))},
    agreed: {'score.vlk': 10, 'settings.ini': 5},
    push: ['settings.ini'], pull: ['best-run.vlkreplay', 'last-run.vlkreplay', 'score.vlk'],
  },
  {
    name: 'a tab that saw an older best saves a lower "new best": the kept best and its run come back',
    local: {'score.vlk': file(30, score(300)), 'best-run.vlkreplay': file(30, text('run 300')), 'last-run.vlkreplay': file(30, text('run 300'))},
    remote: {'score.vlk': file(20, score(500)), 'best-run.vlkreplay': file(20, text('run 500')), 'last-run.vlkreplay': file(20, text('run 500'))},
    agreed: {'score.vlk': 10, 'best-run.vlkreplay': 10, 'last-run.vlkreplay': 10},
    push: ['last-run.vlkreplay'], pull: ['best-run.vlkreplay', 'score.vlk'],
  },
  {
    name: 'both tabs set a best at once: the higher one wins, whichever came last',
    local: {'score.vlk': file(30, score(700)), 'best-run.vlkreplay': file(30, text('run 700'))},
    remote: {'score.vlk': file(40, score(600)), 'best-run.vlkreplay': file(40, text('run 600'))},
    agreed: {'score.vlk': 10, 'best-run.vlkreplay': 10},
    push: ['best-run.vlkreplay', 'score.vlk'], pull: [],
  },
  {
    name: 'a tab whose start-up read failed saves a setting and a small best: nothing of the earlier visits is lost',
    local: {'score.vlk': file(50, score(40)), 'settings.ini': file(50, text('effects 90'))},
    remote: {'score.vlk': file(20, score(500)), 'best-run.vlkreplay': file(20, text('run 500')), 'settings.ini': file(20, text('effects 70'))},
    agreed: {},
    push: ['settings.ini'], pull: ['best-run.vlkreplay', 'score.vlk'],
  },
  {
    name: 'the same write in both tabs and on both sides copies nothing',
    local: {'score.vlk': file(30, score(500)), 'settings.ini': file(31, text('a'))},
    remote: {'score.vlk': file(20, score(500)), 'settings.ini': file(20, text('a'))},
    agreed: {},
    push: [], pull: [],
  },
  {
    name: 'the newer of two writes of the last run wins',
    local: {'last-run.vlkreplay': file(30, text('mine'))},
    remote: {'last-run.vlkreplay': file(40, text('theirs'))},
    agreed: {'last-run.vlkreplay': 10},
    push: [], pull: ['last-run.vlkreplay'],
  },
  {
    name: 'a storage cleared by the player is not filled again with what the tab had read',
    local: {'score.vlk': file(10, score(500)), 'settings.ini': file(10, text('a'))},
    remote: {},
    agreed: {'score.vlk': 10, 'settings.ini': 10},
    push: [], pull: [],
  },
  {
    name: 'a lower best written after the storage was cleared stays, and so does the tab\'s',
    local: {'score.vlk': file(10, score(500))},
    remote: {'score.vlk': file(60, score(20))},
    agreed: {'score.vlk': 10},
    push: [], pull: [],
  },
  {
    name: 'a copy that failed is tried again: the file is still new here',
    local: {'score.vlk': file(30, score(500))},
    remote: {},
    agreed: {},
    push: ['score.vlk'], pull: [],
  },
  {
    name: 'a save still being written is never copied',
    local: {'.score.vlk.Xq3v9a': file(30, score(900))},
    remote: {'.settings.ini.AbCdEf': file(30, text('x'))},
    agreed: {},
    push: [], pull: [],
  },
  {
    name: 'a best score file of the wrong length holds no best, and a real one beats it',
    local: {'score.vlk': file(30, Uint8Array.from([1, 2, 3]))},
    remote: {'score.vlk': file(20, score(5))},
    agreed: {'score.vlk': 10},
    push: [], pull: ['score.vlk'],
  },
];

const toMap = (object) => new Map(Object.entries(object));
let failures = 0;
function check(name, body) {
  try {
    body();
    console.log(`ok   ${name}`);
  } catch (error) {
    failures++;
    console.log(`FAIL ${name}: ${error.message}`);
  }
}

for (const c of cases) {
  check(c.name, () => {
    const steps = merge.plan(toMap(c.local), toMap(c.remote), toMap(c.agreed));
    assert.deepStrictEqual({push: steps.push.sort(), pull: steps.pull.sort()}, {push: c.push, pull: c.pull});
  });
}

check('the storage\'s records are read as the files the game saved, and nothing else', () => {
  const bytes = score(7);
  const records = [
    [`${kFolder}/score.vlk`, {timestamp: new Date(1000), mode: 33206, contents: bytes}, {name: 'score.vlk', time: 1000}],
    [`${kFolder}/settings.ini`, {timestamp: 2000, contents: bytes}, {name: 'settings.ini', time: 2000}],
    [`${kFolder}/sub`, {timestamp: new Date(1000), mode: 16877}, null],
    [`${kFolder}/sub/file`, {timestamp: new Date(1000), contents: bytes}, null],
    [`${kFolder}/.score.vlk.Xq3v9a`, {timestamp: new Date(1000), contents: bytes}, null],
    [`${kFolder}/`, {timestamp: new Date(1000), contents: bytes}, null],
    ['/elsewhere/score.vlk', {timestamp: new Date(1000), contents: bytes}, null],
    [`${kFolder}/score.vlk`, {timestamp: new Date(NaN), contents: bytes}, null],
    [`${kFolder}/score.vlk`, {timestamp: '1000', contents: bytes}, null],
    [`${kFolder}/score.vlk`, {timestamp: 1000, contents: [7, 0, 0, 0]}, null],
    [`${kFolder}/score.vlk`, null, null],
    [42, {timestamp: 1000, contents: bytes}, null],
  ];
  for (const [key, value, expected] of records) {
    const found = merge.fromStored(key, value, kFolder);
    assert.deepStrictEqual(found && {name: found.name, time: found.entry.time}, expected, `${String(key)}`);
  }
});

// Random folders on both sides, random agreements: whatever they hold, a best score is never
// copied over a higher one, nothing is copied from a side that lacks it, and the best run
// never travels against its best score.
check('random folders never lower a best score nor copy what a side lacks', () => {
  let seed = 12345;
  const random = (n) => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed % n;
  };
  const names = ['score.vlk', 'best-run.vlkreplay', 'last-run.vlkreplay', 'settings.ini', '.score.vlk.tmp'];
  const randomBytes = (name) => {
    if (name === 'score.vlk' && random(4) > 0) return score(random(2000) - 500);
    return Uint8Array.from({length: random(6)}, () => random(256));
  };
  const randomFolder = () => {
    const folder = new Map();
    for (const name of names) if (random(3) > 0) folder.set(name, file(random(50), randomBytes(name)));
    return folder;
  };
  for (let round = 0; round < 20000; round++) {
    const local = randomFolder();
    const remote = randomFolder();
    const agreed = new Map();
    for (const name of names) if (random(2)) agreed.set(name, random(50));
    const steps = merge.plan(local, remote, agreed);
    const where = JSON.stringify({local: [...local], remote: [...remote], agreed: [...agreed]});
    for (const name of steps.push) assert(local.has(name) && !name.startsWith('.'), where);
    for (const name of steps.pull) assert(remote.has(name) && !name.startsWith('.'), where);
    assert(!steps.push.some((name) => steps.pull.includes(name)), where);
    const best = (side) => (side.has('score.vlk') ? merge.bestScoreOf(side.get('score.vlk').bytes) : null);
    if (steps.push.includes('score.vlk') && remote.has('score.vlk')) assert(best(local) >= best(remote), where);
    if (steps.pull.includes('score.vlk') && local.has('score.vlk')) assert(best(remote) >= best(local), where);
    if (steps.pull.includes('score.vlk')) assert(!steps.push.includes('best-run.vlkreplay'), where);
    if (steps.push.includes('score.vlk')) assert(!steps.pull.includes('best-run.vlkreplay'), where);
  }
});

if (failures) {
  console.log(`save merge: ${failures} failed`);
  process.exit(1);
}
console.log('save merge: all passed');
