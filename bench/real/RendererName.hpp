// The renderer a benchmark's frames were drawn with, as the GL driver names it, so that
// figures from Mesa's software renderer are never read as a graphics card's.
#pragma once

#include <string>

// GL_RENDERER of the current context; "unknown" when the GL library cannot be asked.
// raylib does not hand out GL entry points, so glGetString is looked up in the GL library
// its window loaded: RendererName.cpp on Linux, RendererNameWindows.cpp on Windows.
std::string RendererName();
