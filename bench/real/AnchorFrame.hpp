// The barest frame the game could present, the yardstick the real frames are measured
// against: the 1280 x 720 render texture cleared, then drawn scaled to fit the window
// through the retro shader, exactly as the game presents its own frames.
#pragma once

// One anchor frame, presented, with the game's render texture and shader (InitGame first).
void PresentAnchorFrame();

// The anchor's start-up: a window, the render texture, the shader and one presented frame,
// nothing else. Returns the process exit code.
int RunStartupAnchor();
