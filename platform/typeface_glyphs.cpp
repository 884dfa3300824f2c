// Glyphs from DejaVu Sans Mono through FreeType, for the programs that show the device's screen
// to a person. The device's fonts have fixed cells (half as wide as they are high), so a
// monospaced typeface fills them evenly. Glyphs are rendered one bit per pixel with the
// typeface's hinting: letters 6 pixels wide stay crisp when the emulator magnifies the screen, and
// every pixel is either exactly the text colour or left as it was.
#include <algorithm>
#include <map>
#include <memory>
#include <tuple>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "platform/glyph_cache.h"

namespace verbalyn::device {
namespace {

struct LibraryCloser {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};
using Library = std::unique_ptr<FT_LibraryRec_, LibraryCloser>;
using Face = std::unique_ptr<FT_FaceRec_, FaceCloser>;

constexpr FT_Int32 kLoadFlags = FT_LOAD_TARGET_MONO | FT_LOAD_RENDER;

// Where a typeface's glyphs sit in one cell size: the pixel size, the pen's start across and the
// baseline down. `pixelSize` 0: no size of the typeface fits.
struct CellLayout {
  FT_UInt pixelSize = 0;
  int penX = 0;
  int baseline = 0;
};

class TypefaceRasteriser final : public GlyphRasteriser {
public:
  TypefaceRasteriser() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
      return;
    library_.reset(library);
    faces_[0] = Open(VERBALYN_FONT_REGULAR);
    faces_[1] = Open(VERBALYN_FONT_BOLD);
    if (!faces_[1]) // a missing bold face still leaves readable text
      faces_[1] = Open(VERBALYN_FONT_REGULAR);
  }

  GlyphOutcome Render(char16_t character, FontWeight weight, GlyphMask& mask) override {
    FT_Face face = faces_[weight == FontWeight::Bold ? 1 : 0].get();
    const int width = mask.width;
    const int height = mask.height;
    const CellLayout layout = face != nullptr ? LayoutFor(face, width, height) : CellLayout{};
    if (layout.pixelSize == 0)
      return GlyphOutcome::NoTypeface;
    const FT_UInt index = FT_Get_Char_Index(face, character);
    if (index == 0 || FT_Set_Pixel_Sizes(face, 0, layout.pixelSize) != 0 ||
        FT_Load_Glyph(face, index, kLoadFlags) != 0)
      return GlyphOutcome::NotInTypeface;
    const FT_GlyphSlot slot = face->glyph;
    const FT_Bitmap& bitmap = slot->bitmap;
    const int left = layout.penX + slot->bitmap_left;
    const int top = layout.baseline - slot->bitmap_top;
    for (int row = 0; row < static_cast<int>(bitmap.rows); ++row) {
      const int y = top + row;
      if (y < 0 || y >= height)
        continue;
      const unsigned char* bits = bitmap.buffer + row * bitmap.pitch;
      for (int column = 0; column < static_cast<int>(bitmap.width); ++column) {
        const int x = left + column;
        if (x < 0 || x >= width)
          continue;
        const bool inked = bitmap.pixel_mode == FT_PIXEL_MODE_MONO
                               ? (bits[column >> 3] & (0x80 >> (column & 7))) != 0
                               : bits[column] >= 128;
        if (inked)
          mask.ink[static_cast<std::size_t>(y * width + x)] = 1;
      }
    }
    return GlyphOutcome::Drawn;
  }

private:
  Face Open(const char* path) {
    FT_Face face = nullptr;
    if (FT_New_Face(library_.get(), path, 0, &face) != 0)
      return nullptr;
    return Face(face);
  }

  // The largest pixel size whose letters are no wider than the cell and whose ascenders and
  // descenders fit its height, centred both ways; worked out once per cell size and face.
  CellLayout LayoutFor(FT_Face face, int width, int height) {
    const auto key = std::make_tuple(face, width, height);
    if (auto it = layouts_.find(key); it != layouts_.end())
      return it->second;
    CellLayout layout;
    for (FT_UInt size = static_cast<FT_UInt>(std::max(0, height)); size >= 4 && layout.pixelSize == 0;
         --size) {
      if (FT_Set_Pixel_Sizes(face, 0, size) != 0)
        continue;
      int advance = 0;
      if (FT_Load_Char(face, 'M', kLoadFlags) == 0)
        advance = static_cast<int>(face->glyph->advance.x >> 6);
      int ascent = 0;
      for (char tall : {'H', 'd'})
        if (FT_Load_Char(face, static_cast<FT_ULong>(tall), kLoadFlags) == 0)
          ascent = std::max(ascent, face->glyph->bitmap_top);
      int descent = 0;
      for (char deep : {'g', 'p', 'y'})
        if (FT_Load_Char(face, static_cast<FT_ULong>(deep), kLoadFlags) == 0)
          descent = std::max(descent, static_cast<int>(face->glyph->bitmap.rows) - face->glyph->bitmap_top);
      if (advance == 0 || advance > width || ascent + descent > height)
        continue;
      layout.pixelSize = size;
      layout.penX = (width - advance) / 2;
      layout.baseline = (height - ascent - descent) / 2 + ascent;
    }
    layouts_[key] = layout;
    return layout;
  }

  Library library_;
  Face faces_[2]; // regular, bold
  std::map<std::tuple<FT_Face, int, int>, CellLayout> layouts_;
};

// Linking this file is what gives a program its letters.
const bool kInstalled = [] {
  InstallGlyphRasteriser(std::make_unique<TypefaceRasteriser>());
  return true;
}();

} // namespace
} // namespace verbalyn::device
