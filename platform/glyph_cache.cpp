// The cache of glyph masks, and the blanks and blocks that stand in where the installed typeface
// (if any) has no glyph.
#include "platform/glyph_cache.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace verbalyn::device {
namespace {

GlyphMask Blank(int width, int height) {
  return GlyphMask{width, height, std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), 0)};
}

// A block where a letter would stand, inset as a letter is: without a typeface text still shows
// where it stands and in which colour.
GlyphMask SolidBlock(int width, int height) {
  GlyphMask mask = Blank(width, height);
  for (int y = 2; y < height - 2; ++y)
    for (int x = 1; x < width - 1; ++x)
      mask.ink[static_cast<std::size_t>(y * width + x)] = 1;
  return mask;
}

// The usual sign of a character the typeface has no glyph for.
GlyphMask OutlinedBox(int width, int height) {
  GlyphMask mask = SolidBlock(width, height);
  for (int y = 3; y < height - 3; ++y)
    for (int x = 2; x < width - 2; ++x)
      mask.ink[static_cast<std::size_t>(y * width + x)] = 0;
  return mask;
}

class GlyphCache {
public:
  void Install(std::unique_ptr<GlyphRasteriser> rasteriser) {
    std::lock_guard guard(mutex_);
    rasteriser_ = std::move(rasteriser);
  }

  const GlyphMask& Get(char16_t character, int width, int height, FontWeight weight) {
    const bool bold = weight == FontWeight::Bold;
    const std::uint64_t key = static_cast<std::uint64_t>(width) << 40 |
                              static_cast<std::uint64_t>(height) << 24 |
                              static_cast<std::uint64_t>(bold) << 16 | character;
    std::lock_guard guard(mutex_);
    auto [it, made] = masks_.try_emplace(key);
    if (made)
      it->second = Render(character, width, height, weight);
    return it->second;
  }

private:
  GlyphMask Render(char16_t character, int width, int height, FontWeight weight) {
    GlyphMask mask = Blank(width, height);
    if (character == u' ' || character == u'\t')
      return mask;
    switch (rasteriser_ ? rasteriser_->Render(character, weight, mask) : GlyphOutcome::NoTypeface) {
    case GlyphOutcome::Drawn:
      return mask;
    case GlyphOutcome::NotInTypeface:
      return OutlinedBox(width, height);
    case GlyphOutcome::NoTypeface:
      break;
    }
    return SolidBlock(width, height);
  }

  std::mutex mutex_;
  std::unique_ptr<GlyphRasteriser> rasteriser_;
  // Keyed by cell size, weight and character; the map's nodes never move, so masks handed out
  // stay put.
  std::unordered_map<std::uint64_t, GlyphMask> masks_;
};

GlyphCache& Cache() {
  static GlyphCache cache;
  return cache;
}

} // namespace

void InstallGlyphRasteriser(std::unique_ptr<GlyphRasteriser> rasteriser) {
  Cache().Install(std::move(rasteriser));
}

const GlyphMask& GlyphFor(char16_t character, int width, int height, FontWeight weight) {
  return Cache().Get(character, std::max(0, width), std::max(0, height), weight);
}

} // namespace verbalyn::device
