// Fullscreen and the window's size, which the desktop's window and the browser's tab
// handle differently: on the desktop the game owns its window; in a browser the tab gives
// the canvas its size and fullscreen belongs to the page.
#pragma once

// The game fills the screen: a borderless window over the monitor, or the page in fullscreen.
bool ShownFullscreen();
// F11 and the DISPLAY setting.
void ToggleShownFullscreen();
// The window at the remembered size, wholly on the monitor it opened on: no larger than
// the monitor, and moved onto it where it would stick out. In a browser the tab keeps
// deciding the size.
void PlaceWindow(int width, int height);
