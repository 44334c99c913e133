// The retro screen effect every frame is presented through.
#pragma once

// GLSL 330 fragment shader source for raylib's default vertex shader: faint scanlines, a
// soft vignette and a slight colour fringe. It never moves or bends the picture, since
// buttons are hit-tested in unscaled screen pixels, and it needs no uniform of its own:
// the resolution comes from textureSize.
const char* RetroScreenShaderSource();
