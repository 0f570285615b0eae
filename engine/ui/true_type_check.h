#pragma once

#include <string_view>

namespace engine {

// stb_truetype follows every offset a font file gives without asking whether it lies inside the
// file: a cut or damaged font makes it read past the buffer. This walks the same structures first,
// for the characters `first` to `first + count - 1`: the table directory, each table it uses
// (cmap, head, hhea, hmtx, maxp, loca, glyf) and the outlines of those characters' glyphs, each
// offset and length checked against the bytes there are. Throws std::runtime_error saying which
// structure does not fit; returns when stb_truetype may be given the font at offset 0.
void CheckTrueType(std::string_view font, int first, int count);

}  // namespace engine
