// A browser tab put out of sight (another tab in front, the browser minimised) between two
// frames. The page draws no frames while it is hidden, so the window's focus, lost and found
// again meanwhile, never shows in a frame: the page says so here instead.
#pragma once

// The page went out of sight; the next frame's input asks play to pause.
void NotePageHidden();
// True once after NotePageHidden: the input reader takes it when it reads the next frame.
bool TakePageHidden();
