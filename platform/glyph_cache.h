// The pictures of the characters the device draws text with: one mask per character and font
// cell, rendered the first time it is drawn and kept from then on. The device itself only knows
// blanks and blocks; a program that shows its screen to a person links a typeface's rasteriser
// (platform/typeface_glyphs.cpp), which installs itself when the program starts.
#pragma once

#include <cstdint>
#include <memory>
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

// What a rasteriser made of one character.
enum class GlyphOutcome {
  Drawn,         // the mask holds the character
  NotInTypeface, // the typeface has no glyph for it: an outlined box stands in
  NoTypeface,    // no typeface, or no size of it fits the cell: a solid block stands in
};

// Draws characters of a typeface into cells; called under the cache's lock, one call at a time.
class GlyphRasteriser {
public:
  virtual ~GlyphRasteriser() = default;
  // Inks `mask`, blank and of the cell's size, with `character`.
  virtual GlyphOutcome Render(char16_t character, FontWeight weight, GlyphMask& mask) = 0;
};

// Makes `rasteriser` draw every character from now on; meant for a program's start, before
// anything is drawn (masks already made stay as they are).
void InstallGlyphRasteriser(std::unique_ptr<GlyphRasteriser> rasteriser);

// The mask of `character` in a cell of `width` x `height` pixels; the mask is exactly the cell,
// so nothing is drawn outside it. Spaces and tabs are empty. A character the typeface lacks (a
// control character, half of a surrogate pair) is an outlined box; without a typeface, or when no
// size of it fits the cell, every other character is a solid block, so text still shows where it
// stands. Any thread may call it; the mask stays valid for the process's life.
const GlyphMask& GlyphFor(char16_t character, int width, int height, FontWeight weight);

} // namespace verbalyn::device
