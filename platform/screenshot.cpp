// PNG encoding of the screen: one IDAT chunk deflated by zlib, every row unfiltered (the screen
// is mostly flat colour, which deflate takes well as it is).
#include "platform/screenshot.h"

#include <fstream>

#include <zlib.h>

#include "platform/device_state.h"

namespace verbalyn::device {
namespace {

// Turns the framebuffer into a PNG and writes it to a host file. Pixels become filter-prefixed RGB
// rows, the rows are deflated as one block, and the block is framed between header and end chunks.
// Every multi-byte number goes through the big-endian writer, since PNG stores the most
// significant byte first. An encoding failure travels as an empty vector, which the saving step
// turns into false.
void PutBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void PutChunk(std::vector<std::uint8_t>& out, const char (&type)[5], const std::vector<std::uint8_t>& data) {
  PutBigEndian(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  // Four of the array's five characters are taken, so the literal's terminator stays out of the
  // chunk.
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  // The check covers the type and the data, not the length.
  const uLong crc = crc32(crc32(0, nullptr, 0), out.data() + start, static_cast<uInt>(out.size() - start));
  PutBigEndian(out, static_cast<std::uint32_t>(crc));
}

} // namespace

std::vector<std::uint8_t> EncodePng(std::span<const COLORREF> pixels, int width, int height) {
  // Both sides are widened before the product, so large dimensions cannot overflow int.
  if (width <= 0 || height <= 0 ||
      pixels.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height))
    return {};
  std::vector<std::uint8_t> rows;
  // One filter byte and three colour bytes per pixel: a 2 x 2 image takes 2 * (1 + 6) = 14 bytes.
  rows.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
  for (int y = 0; y < height; ++y) {
    rows.push_back(0); // filter: none
    for (int x = 0; x < width; ++x) {
      const COLORREF colour = pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x];
      rows.insert(rows.end(), {GetRValue(colour), GetGValue(colour), GetBValue(colour)});
    }
  }
  // The bound is the worst case for this input; compress2 replaces it with the length really used,
  // and the resize below drops the rest.
  uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
  std::vector<std::uint8_t> packed(packedSize);
  if (compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), Z_BEST_SPEED) !=
      Z_OK)
    return {};
  packed.resize(packedSize);

  std::vector<std::uint8_t> header;
  PutBigEndian(header, static_cast<std::uint32_t>(width));
  PutBigEndian(header, static_cast<std::uint32_t>(height));
  header.insert(header.end(), {8, 2, 0, 0, 0}); // 8 bits, RGB, deflate, no filter choice, not interlaced

  std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutChunk(png, "IHDR", header);
  PutChunk(png, "IDAT", packed);
  PutChunk(png, "IEND", {});
  return png;
}

bool SaveScreenshot(const std::string& path) {
  const std::vector<COLORREF> screen = Device::Get().Framebuffer();
  const std::vector<std::uint8_t> png = EncodePng(screen, kScreenWidth, kScreenHeight);
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  // Closing flushes the buffered bytes, so a write that fails only at that point still shows in
  // fail().
  file.close();
  return !png.empty() && !file.fail();
}

} // namespace verbalyn::device
