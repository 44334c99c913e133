// What the game's screens look like in a screenshot of the page (1280 x 720, the frame at
// scale 1), for the browser tests: the same regions and colours as the desktop's
// end-to-end tests read (tests/e2e/run_screens.sh), on PNGs decoded here.
'use strict';
const zlib = require('zlib');

// Chromium's screenshots: 8-bit RGB or RGBA, not interlaced.
function decodePng(bytes) {
  const png = Buffer.from(bytes);
  let offset = 8;
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  while (offset < png.length) {
    const length = png.readUInt32BE(offset);
    const type = png.toString('ascii', offset + 4, offset + 8);
    const body = png.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      if (body[8] !== 8 || body[12] !== 0) throw new Error('unexpected PNG layout');
      channels = {2: 3, 6: 4}[body[9]];
      if (!channels) throw new Error('unexpected PNG colour type ' + body[9]);
    } else if (type === 'IDAT') {
      data.push(body);
    }
    offset += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(width * height * 3);
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = Buffer.from(raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1)));
    for (let i = 0; i < stride; i++) {
      const left = i >= channels ? line[i - channels] : 0;
      const up = previous[i];
      const upLeft = i >= channels ? previous[i - channels] : 0;
      let add = 0;
      if (filter === 1) add = left;
      else if (filter === 2) add = up;
      else if (filter === 3) add = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const pa = Math.abs(p - left);
        const pb = Math.abs(p - up);
        const pc = Math.abs(p - upLeft);
        add = pa <= pb && pa <= pc ? left : pb <= pc ? up : upLeft;
      }
      line[i] = (line[i] + add) & 255;
    }
    for (let x = 0; x < width; x++) {
      for (let c = 0; c < 3; c++) pixels[(y * width + x) * 3 + c] = line[x * channels + c];
    }
    previous = line;
  }
  return {width, height, pixels};
}

// Every pixel of a region as [r, g, b] in percent of full scale.
function* region(image, x0, y0, w, h) {
  for (let y = y0; y < y0 + h; y++) {
    for (let x = x0; x < x0 + w; x++) {
      const i = (y * image.width + x) * 3;
      yield [x, y, image.pixels[i] / 2.55, image.pixels[i + 1] / 2.55, image.pixels[i + 2] / 2.55];
    }
  }
}

// The pixels whose channels all lie in min < value <= max (percent; -1 for no lower bound).
function countInBox(image, [x0, y0, w, h], limits) {
  let count = 0;
  for (const [, , r, g, b] of region(image, x0, y0, w, h)) {
    const values = [r, g, b];
    if (values.every((v, c) => v > limits[2 * c] && v <= limits[2 * c + 1])) count++;
  }
  return count;
}

// The mean of one channel (0 red, 1 green, 2 blue) over a region, 0 to 255.
function regionMean(image, [x0, y0, w, h], channel) {
  let sum = 0;
  for (const pixel of region(image, x0, y0, w, h)) sum += pixel[2 + channel] * 2.55;
  return sum / (w * h);
}

const darkText = [-1, 100, -1, 40, -1, 60];
const scoreBand = [570, 66, 140, 30];
const introBand = [420, 75, 90, 50];
const finalBand = [440, 540, 400, 50];

const screens = {
  menuGone: (im) => countInBox(im, [540, 430, 200, 40], [90, 100, 90, 100, 70, 90]) < 100,
  skyAgain: (im) => regionMean(im, [0, 0, 1280, 60], 2) > 195,
  mainMenuShows: (im) => !screens.menuGone(im) && screens.skyAgain(im),
  controlsShow: (im) => regionMean(im, [330, 240, 50, 100], 2) < 120,
  scoreLineShows: (im) =>
    countInBox(im, scoreBand, darkText) > 100 && countInBox(im, introBand, darkText) < 20,
  // The score line is wider on both sides than "SCORE: 0" once a point is counted.
  scored: (im) => {
    let left = Infinity;
    let right = -Infinity;
    let top = Infinity;
    let bottom = -Infinity;
    for (const [x, y, , g] of region(im, 490, 66, 300, 30)) {
      if (g > 40) continue;
      left = Math.min(left, x);
      right = Math.max(right, x);
      top = Math.min(top, y);
      bottom = Math.max(bottom, y);
    }
    return left < 593 && right > 685 && right - left < 160 && bottom - top + 1 <= 21;
  },
  gameOverShows: (im) =>
    regionMean(im, [0, 0, 1280, 60], 2) < 185 &&
    countInBox(im, finalBand, [75, 100, 35, 65, -1, 50]) > 300,
  // The best run's caption behind the idle menu: cream letters right-aligned at x 1256 from
  // y 20, light and redder than blue, which the sky and the white clouds never are.
  attractCaptionShows: (im) => {
    let cream = 0;
    for (const [, , r, g, b] of region(im, 900, 14, 360, 44)) {
      if (r > 65 && g > 65 && r - b > 8) cream++;
    }
    return cream > 60;
  },
  replayCaptionShows: (im) => countInBox(im, [1056, 18, 200, 50], [60, 100, 30, 55, -1, 40]) > 100,
  backFromReplay: (im) => screens.gameOverShows(im) && !screens.replayCaptionShows(im),
  // The note under the menu's buttons: white letters on their dark shadow round row 690
  // (a cloud drifting through the band is light, never dark).
  leaveNoteShows: (im) =>
    countInBox(im, [440, 678, 400, 24], [85, 100, 85, 100, 85, 100]) > 40 &&
    countInBox(im, [440, 678, 400, 24], [-1, 30, -1, 30, -1, 40]) > 40,
  // "BEST SCORE COULD NOT BE SAVED" under the best score: plum letters round row 660, below
  // where the target ship's plum caption blinks.
  bestNotSavedShows: (im) => countInBox(im, [400, 656, 480, 14], [15, 50, -1, 25, 15, 50]) > 80,
  // The pause veil dims the sky, and PAUSED stands over it in white letters.
  pausedShows: (im) =>
    regionMean(im, [0, 0, 1280, 60], 2) < 150 &&
    countInBox(im, [540, 175, 200, 55], [85, 100, 85, 100, 85, 100]) > 200,
  // The options panel's dark navy under its BACK button, where the menu shows sky or cloud.
  optionsShow: (im) =>
    regionMean(im, [340, 612, 600, 20], 2) < 90 && regionMean(im, [340, 612, 600, 20], 0) < 60,
  // Every other line darker than the next: the mean difference between neighbouring lines.
  scanlines: (im) => {
    let sum = 0;
    let n = 0;
    for (let y = 160; y < 559; y++) {
      for (let x = 0; x < 1280; x++) {
        for (let c = 0; c < 3; c++) {
          sum += Math.abs(im.pixels[(y * 1280 + x) * 3 + c] - im.pixels[((y + 1) * 1280 + x) * 3 + c]);
          n++;
        }
      }
    }
    return (sum / n / 255) * 1000 > 20;
  },
};

// Each predicate, taking a PNG's bytes.
module.exports = {};
for (const [name, test] of Object.entries(screens)) {
  module.exports[name] = (png) => test(decodePng(png));
}

// A tab of WIDTH x HEIGHT: BAR rows of black above and below the frame (a row or two of
// give at the edges, where the scaled frame's first row may fall), the frame's sky between.
module.exports.blackBarsAboveAndBelow = (png, width, height, bar) => {
  const im = decodePng(png);
  if (im.width !== width || im.height !== height) return false;
  const isBlack = (box) => regionMean(im, box, 0) + regionMean(im, box, 1) + regionMean(im, box, 2) < 3;
  const inner = bar - 2;
  return isBlack([0, 0, width, inner]) && isBlack([0, height - inner, width, inner]) &&
    regionMean(im, [0, bar + 2, width, 60], 2) > 150;
};
module.exports.scanlinesShow = module.exports.scanlines;
