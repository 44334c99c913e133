// How the game's saved files in one tab and in the browser's storage become one, file by
// file, so that tabs of the same site never undo each other's saves: the newest write of
// each file wins, the best score never goes down, and the best run goes with the best score
// it was played for. Nothing is ever deleted: a file only one side holds is copied to the
// other when it is new there. Pure rules, without the browser; saves.js does the copying.
var VelkoraSaveMerge = (function () {
  'use strict';
  const kBestScore = 'score.vlk';
  const kBestRun = 'best-run.vlkreplay';

  // The best score a kept file holds: four bytes, a signed little-endian integer; a file of
  // any other length holds none, as the game reads it.
  function bestScoreOf(bytes) {
    if (bytes.length !== 4) return 0;
    return bytes[0] | (bytes[1] << 8) | (bytes[2] << 16) | (bytes[3] << 24);
  }

  function sameBytes(a, b) {
    if (a.length !== b.length) return false;
    for (let i = 0; i < a.length; i++) {
      if (a[i] !== b[i]) return false;
    }
    return true;
  }

  // Each decision names the side whose file both should hold afterwards: 'local' (copied to
  // the storage), 'remote' (copied into the tab) or null (left as they are). `localNew` and
  // `remoteNew` say which side was written since both last held the same file.
  function newestWins(local, remote, localNew, remoteNew) {
    if (!local && !remote) return null;
    if (!local) return 'remote';
    // Held only here and unchanged: the storage was cleared since, which is the player's word.
    if (!remote) return localNew ? 'local' : null;
    if (sameBytes(local.bytes, remote.bytes)) return null;
    if (localNew && remoteNew) return local.time > remote.time ? 'local' : 'remote';
    if (localNew) return 'local';
    return remoteNew ? 'remote' : null;
  }

  function higherBestWins(local, remote, localNew, remoteNew) {
    if (!local || !remote || sameBytes(local.bytes, remote.bytes)) {
      return newestWins(local, remote, localNew, remoteNew);
    }
    const here = bestScoreOf(local.bytes);
    const kept = bestScoreOf(remote.bytes);
    if (here === kept) return newestWins(local, remote, localNew, remoteNew);
    // A tab that saw an older, lower best saves a "new best" under the kept one: the kept
    // one comes back. A lower best in the storage that this tab never wrote over was put
    // there after the storage was cleared: it stays, and so does this tab's.
    if (kept > here) return 'remote';
    return localNew ? 'local' : null;
  }

  // The best run follows the best score's side; where the best score did not move, its
  // file is like any other.
  function bestRunFollows(scoreSide, local, remote, localNew, remoteNew) {
    const same = local && remote && sameBytes(local.bytes, remote.bytes);
    if (scoreSide === 'local') return local && localNew && !same ? 'local' : null;
    if (scoreSide === 'remote') return remote && !same ? 'remote' : null;
    return newestWins(local, remote, localNew, remoteNew);
  }

  // local, remote: Map of file name -> {time (ms), bytes (Uint8Array)}; agreed: Map of file
  // name -> the time of the file both sides last held. Returns the names to copy each way.
  function plan(local, remote, agreed) {
    const isNew = (entry, name) => !!entry && entry.time !== agreed.get(name);
    const decide = (name, rule) =>
      rule(local.get(name), remote.get(name), isNew(local.get(name), name), isNew(remote.get(name), name));
    const scoreSide = decide(kBestScore, higherBestWins);
    const steps = {push: [], pull: []};
    const names = new Set([...local.keys(), ...remote.keys()]);
    for (const name of names) {
      // A name starting with a dot is a save still being written.
      if (name.startsWith('.')) continue;
      let side;
      if (name === kBestScore) side = scoreSide;
      else if (name === kBestRun) side = decide(name, (...sides) => bestRunFollows(scoreSide, ...sides));
      else side = decide(name, newestWins);
      if (side === 'local') steps.push.push(name);
      if (side === 'remote') steps.pull.push(name);
    }
    return steps;
  }

  // One record of the storage (emscripten's IDBFS layout, which earlier visits wrote: the
  // key is the file's path, the value {timestamp, mode, contents}) as {name, entry}, or
  // null for anything that is not a file the game saved in `folder`.
  function fromStored(key, value, folder) {
    if (typeof key !== 'string' || !key.startsWith(folder + '/')) return null;
    const name = key.slice(folder.length + 1);
    if (!name || name.includes('/') || name.startsWith('.')) return null;
    if (!value || typeof value !== 'object' || !(value.contents instanceof Uint8Array)) return null;
    const time = value.timestamp instanceof Date ? value.timestamp.getTime() : value.timestamp;
    if (typeof time !== 'number' || !Number.isFinite(time)) return null;
    return {name, entry: {time, bytes: value.contents, mode: value.mode}};
  }

  return {plan, fromStored, bestScoreOf};
})();
if (typeof module === 'object' && module.exports) module.exports = VelkoraSaveMerge;
