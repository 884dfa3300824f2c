// The screen as a PNG file: read back chunk by chunk with zlib, as an image viewer would.
#include "platform/screenshot.h"

#include <cstring>
#include <fstream>
#include <iterator>

#include <zlib.h>

#include "platform/gdi_api.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Checks a PNG by taking it apart again. Decode walks the chunks, using BigEndian for each length
// and CRC, gathers the packed image data on the way and inflates it at the end into an Image. One
// test feeds it the encoder's output for six known pixels; the other draws on the screen, saves to
// a file and decodes what is read back. Decode's own checks are non-fatal, so it returns an Image
// even for bad input, and a caller must check the size before indexing into rows.
class ScreenshotTest : public DeviceTest {};

std::uint32_t BigEndian(const std::uint8_t* bytes) {
  // Each byte is widened to unsigned before the shift; promoted to a signed int, a top byte of
  // 0x80 or more would reach the sign bit.
  return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 |
         bytes[3];
}

struct Image {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  std::vector<std::uint8_t> rows; // as inflated: a filter byte, then RGB, for each row
};

// Walks the chunks, checking each one's CRC, and inflates the image data.
Image Decode(const std::vector<std::uint8_t>& png) {
  const std::uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  Image image;
  EXPECT_GE(png.size(), sizeof signature);
  if (png.size() < sizeof signature || std::memcmp(png.data(), signature, sizeof signature) != 0) {
    ADD_FAILURE() << "no PNG signature";
    return image;
  }
  std::vector<std::uint8_t> packed;
  std::vector<std::string> types;
  for (std::size_t at = sizeof signature; at + 12 <= png.size();) {
    const std::uint32_t length = BigEndian(&png[at]);
    // Tested before data + length is read, because both the CRC and the data lie at offsets that
    // the length decides.
    if (at + 12 + length > png.size()) {
      ADD_FAILURE() << "chunk runs past the end";
      return image;
    }
    const std::uint8_t* type = &png[at + 4];
    const std::uint8_t* data = type + 4;
    // A PNG CRC covers the type and the data but not the length field, hence 4 + length bytes
    // counted from the type.
    EXPECT_EQ(BigEndian(data + length), crc32(0, type, 4 + length)) << "CRC of chunk " << types.size();
    types.emplace_back(type, type + 4);
    if (types.back() == "IHDR" && length == 13) {
      image.width = BigEndian(data);
      image.height = BigEndian(data + 4);
      EXPECT_EQ(std::vector<std::uint8_t>(data + 8, data + 13), (std::vector<std::uint8_t>{8, 2, 0, 0, 0}));
    }
    if (types.back() == "IDAT")
      packed.insert(packed.end(), data, data + length);
    at += 12 + length;
  }
  EXPECT_EQ(types, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
  // Three bytes for each pixel and one filter byte for each row: a 3 by 2 image gives 3 * 2 * 3 +
  // 2 = 20.
  uLongf size = image.width * image.height * 3 + image.height;
  image.rows.resize(size);
  EXPECT_EQ(uncompress(image.rows.data(), &size, packed.data(), static_cast<uLong>(packed.size())), Z_OK);
  // uncompress has replaced the capacity in size with the number of bytes it wrote, so a short
  // stream shows as a shorter rows vector.
  image.rows.resize(size);
  return image;
}

TEST_F(ScreenshotTest, PixelsComeBackInTheirColours) {
  const std::vector<COLORREF> pixels = {RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255),
                                        RGB(1, 2, 3),   0xFFFFFF,       0x000000};
  const Image image = Decode(device::EncodePng(pixels, 3, 2));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(image.rows, (std::vector<std::uint8_t>{0, 255, 0, 0, 0,   255, 0,   0, 0, 255, //
                                                   0, 1,   2, 3, 255, 255, 255, 0, 0, 0}));
  EXPECT_TRUE(device::EncodePng(pixels, 2, 2).empty()); // not as many pixels as the size says
  EXPECT_TRUE(device::EncodePng({}, 0, 0).empty());
}

TEST_F(ScreenshotTest, SavesTheWholeScreen) {
  HDC dc = GetDC(nullptr);
  const RECT square{10, 20, 30, 40};
  FillRect(dc, &square, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(nullptr, dc);
  const std::string path = DataDirectory().File("screen.png");
  ASSERT_TRUE(device::SaveScreenshot(path));
  std::ifstream file(path, std::ios::binary);
  const std::vector<std::uint8_t> png{std::istreambuf_iterator<char>(file), {}};
  const Image image = Decode(png);
  ASSERT_EQ(image.width, static_cast<std::uint32_t>(device::kScreenWidth));
  ASSERT_EQ(image.height, static_cast<std::uint32_t>(device::kScreenHeight));
  auto red = [&](int x, int y) {
    return image.rows[static_cast<std::size_t>(y * (1 + 3 * device::kScreenWidth) + 1 + 3 * x)];
  };
  // FillRect leaves out the right and bottom edges, so (29, 39) is the last black pixel of the
  // square, while x = 30 and x = 9 still show the white around it.
  EXPECT_EQ(red(10, 20), 0);
  EXPECT_EQ(red(29, 39), 0);
  EXPECT_EQ(red(30, 39), 255);
  EXPECT_EQ(red(9, 20), 255);

  EXPECT_FALSE(device::SaveScreenshot(DataDirectory().File("no/such/folder/screen.png")));
}

} // namespace
} // namespace verbalyn::testing
