// The retro screen effect every frame is presented through.
#pragma once

// GLSL 330 fragment shader source for raylib's default vertex shader: faint scanlines, a
// soft vignette and a slight colour fringe. It never moves or bends the picture, since
// buttons are hit-tested in unscaled screen pixels, and it needs no uniform of its own:
// the resolution comes from textureSize.
const char* RetroScreenShaderSource();
// The same effect in GLSL ES 1.00, for raylib's WebGL vertex shader in the browser build.
const char* RetroScreenShaderSourceForBrowsers();
