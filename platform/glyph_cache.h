// The pictures of the characters the device draws text with: one mask per character and font
// cell, rendered from the device's typeface the first time it is drawn and kept from then on.
#pragma once

#include <cstdint>
#include <vector>

namespace verbalyn::device {

enum class FontWeight { Regular, Bold };

// Which pixels of one character cell are ink, row by row: 1 paints the pixel in the text colour,
// 0 leaves it as it is.
struct GlyphMask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> ink;

  bool Inked(int x, int y) const { return ink[static_cast<std::size_t>(y * width + x)] != 0; }
};

// The mask of `character` in a cell of `width` x `height` pixels; the mask is exactly the cell,
// so nothing is drawn outside it. Spaces and tabs are empty. A character the typeface lacks (a
// control character, half of a surrogate pair) is an outlined box; when the typeface cannot be
// loaded, or no size of it fits the cell, every other character is a solid block, so text still
// shows where it stands. Any thread may call it; the mask stays valid for the process's life.
const GlyphMask &GlyphFor(char16_t character, int width, int height, FontWeight weight);

} // namespace verbalyn::device
