// A look at a TrueType/OpenType file's table directory before raylib reads it: raylib's
// font reader trusts every offset in the file, so a cut or damaged font would crash it.
#pragma once

#include <cstddef>

// Whether the bytes hold a font raylib can read safely: a known sfnt version, a table
// directory inside the file, the tables a font needs (cmap, head, hhea, hmtx, maxp, and
// loca with glyf or CFF) and every table lying wholly inside the file.
bool FontFileLooksSound(const unsigned char* data, std::size_t size);
