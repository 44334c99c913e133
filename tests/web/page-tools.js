// What the browser tests, the corpus recorder and the browser benchmark share to put the
// built page in front of Chromium: a static server for dist/ and a gamepad the page sees.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');

// Serves FOLDER on a free loopback port; resolves to the listening server.
function serve(folder) {
  const types = {'.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm'};
  const server = http.createServer((request, response) => {
    const name = request.url.split('?')[0] === '/' ? 'index.html' : request.url.split('?')[0];
    const file = path.join(folder, path.normalize(decodeURIComponent(name)));
    fs.readFile(file, (error, bytes) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {'Content-Type': types[path.extname(file)] || 'application/octet-stream'});
      response.end(bytes);
    });
  });
  return new Promise((ready) => server.listen(0, '127.0.0.1', () => ready(server)));
}

// A standard-mapping gamepad as the browser's Gamepad API reports it, plugged in with its
// connection event; setGamepad(buttons, axes) then changes what it holds.
async function plugInGamepad(page) {
  await page.evaluate(() => {
    const pad = {id: 'Test pad (STANDARD GAMEPAD)', index: 0, connected: true, mapping: 'standard',
                 timestamp: performance.now(), axes: [0, 0, 0, 0],
                 buttons: Array.from({length: 17}, () => ({pressed: false, touched: false, value: 0}))};
    navigator.getGamepads = () => [pad, null, null, null];
    window.setGamepad = (pressed, axes) => {
      pad.buttons.forEach((button, i) => {
        button.pressed = button.touched = pressed.includes(i);
        button.value = button.pressed ? 1 : 0;
      });
      pad.axes = axes || [0, 0, 0, 0];
      pad.timestamp = performance.now();
    };
    const connected = new Event('gamepadconnected');
    connected.gamepad = pad;
    window.dispatchEvent(connected);
  });
}

module.exports = {serve, plugInGamepad};
