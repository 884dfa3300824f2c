// Reading, checking and writing the commonness side file.
#include "engine/commonness_file.h"

#include <array>
#include <cstring>
#include <new>

#include "engine/host_file.h"
#include "engine/host_path.h"
#include "engine/verbalyn_engine.h"

namespace verbalyn {

namespace {

// Writes and validates the side file that gives each dictionary word a 4-bit level.
// BuildCommonnessFile lays down a 24-byte header and then the packed levels, and Check accepts
// that same layout. Load and Adopt differ only in where the bytes come from: both empty the table,
// run Check over the whole file, and fill the members only when it returns Loaded. The CRC-32 of
// the dictionary image ties a file to one exact build.
constexpr std::uint8_t kMagic[4] = {'V', 'Q', 'D', 'C'};
constexpr std::uint16_t kVersion = 1;

// Entry n is the remainder of byte n after eight shifts, so Crc32 can take a whole byte per step.
// For n = 128, seven shifts bring the bit down to 1 and the eighth gives 0xEDB88320.
constexpr std::array<std::uint32_t, 256> MakeCrcTable() {
  std::array<std::uint32_t, 256> table{};
  for (std::uint32_t n = 0; n < 256; ++n) {
    std::uint32_t c = n;
    for (int k = 0; k < 8; ++k)
      c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}
constexpr std::array<std::uint32_t, 256> kCrcTable = MakeCrcTable();

std::uint16_t ReadU16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t ReadU32(const std::uint8_t* p) {
  // Each byte is widened before its shift: as a plain int, a top byte of 0x80 or more would be
  // shifted into the sign bit.
  return std::uint32_t{p[0]} | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
         std::uint32_t{p[3]} << 24;
}
void AppendU16(std::vector<std::uint8_t>& out, std::uint16_t value) {
  out.push_back(static_cast<std::uint8_t>(value));
  out.push_back(static_cast<std::uint8_t>(value >> 8));
}
void AppendU32(std::vector<std::uint8_t>& out, std::uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// Rounds up without adding 1 first, which would wrap to 0 for the largest count. Five words take 2
// + 1 = 3 bytes.
std::size_t LevelBytes(std::uint32_t wordCount) { return wordCount / 2 + wordCount % 2; }

using Status = CommonnessTable::Status;

// Every check of the file against the dictionary it claims to belong to.
Status Check(std::span<const std::uint8_t> file, std::span<const std::uint8_t> image,
             std::uint32_t wordCount) {
  // Must come first: the header reads below rely on at least 24 bytes being there.
  if (file.size() < kCommonnessHeaderSize || file.size() > kCommonnessHeaderSize + kMaxCommonnessLevelBytes)
    return Status::Damaged;
  const std::uint8_t* header = file.data();
  if (std::memcmp(header, kMagic, sizeof kMagic) != 0 || ReadU16(header + 4) != kVersion ||
      ReadU16(header + 6) != 0 || ReadU32(header + 20) != 0)
    return Status::Damaged;
  // A file made for another dictionary usually has another length too: it is foreign, and the
  // cheap comparisons come before the CRC.
  if (ReadU32(header + 8) != image.size() || ReadU32(header + 16) != wordCount ||
      ReadU32(header + 12) != Crc32(image))
    return Status::Foreign;
  // The header's word count equals wordCount by now, so a wrong length means a cut or padded file,
  // not a foreign one. Five words need 24 + 3 = 27 bytes.
  if (file.size() != kCommonnessHeaderSize + LevelBytes(wordCount))
    return Status::Damaged;
  const std::span<const std::uint8_t> levels = file.subspan(kCommonnessHeaderSize);
  for (const std::uint8_t pair : levels) {
    // A nibble can hold 11 to 15, which are no levels.
    if ((pair & 0x0Fu) > kMaxCommonnessLevel || (pair >> 4) > kMaxCommonnessLevel)
      return Status::Damaged;
  }
  // The nibble after the last word of an odd count is no word's.
  if (wordCount % 2 != 0 && (levels.back() >> 4) != 0)
    return Status::Damaged;
  return Status::Loaded;
}

} // namespace

std::uint32_t Crc32(std::span<const std::uint8_t> bytes) {
  // Empty input gives 0, since the two inversions cancel.
  std::uint32_t crc = 0xFFFFFFFFu;
  for (const std::uint8_t byte : bytes)
    crc = kCrcTable[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

Status CommonnessTable::Load(const char16_t* vldPath, std::span<const std::uint8_t> image,
                             std::uint32_t wordCount) {
  // Emptied up front, so that no early return leaves an earlier dictionary's levels behind.
  Clear();
  if (vldPath == nullptr)
    return Status::Missing;
  const std::size_t length = Utf16Length(vldPath, SC_MAX_PATH);
  const std::u16string path = CommonnessFilePath(std::u16string_view(vldPath, length));
  // The path is measured again because a name without ".vld" grows by four characters.
  if (length == SC_MAX_PATH || path.size() >= SC_MAX_PATH)
    return Status::Missing; // no side file can have that name
  HostFile file = HostFile::OpenExisting(path.c_str(), FileSharing::SharedRead);
  if (!file.IsOpen())
    return HostPathExists(path.c_str()) ? Status::Unreadable : Status::Missing;
  std::uint64_t size = 0;
  if (!file.Size(size))
    return Status::Unreadable;
  // Refused before reading: no dictionary has levels for that many words.
  if (size < kCommonnessHeaderSize || size > kCommonnessHeaderSize + kMaxCommonnessLevelBytes)
    return Status::Damaged;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return Status::Unreadable;
  }
  if (!file.ReadExactly(bytes))
    return Status::Unreadable;
  const Status status = Check(bytes, image, wordCount);
  if (status != Status::Loaded)
    return status;
  // Level indexes from the first level byte, so the header must go.
  bytes.erase(bytes.begin(), bytes.begin() + kCommonnessHeaderSize);
  levels_ = std::move(bytes);
  wordCount_ = wordCount;
  loaded_ = true;
  return Status::Loaded;
}

Status CommonnessTable::Adopt(std::span<const std::uint8_t> file, std::span<const std::uint8_t> image,
                              std::uint32_t wordCount) {
  Clear();
  const Status status = Check(file, image, wordCount);
  if (status != Status::Loaded)
    return status;
  levels_.assign(file.begin() + kCommonnessHeaderSize, file.end());
  wordCount_ = wordCount;
  loaded_ = true;
  return Status::Loaded;
}

void CommonnessTable::Clear() {
  levels_.clear();
  // clear() alone would keep the old capacity allocated.
  levels_.shrink_to_fit();
  wordCount_ = 0;
  loaded_ = false;
}

std::vector<std::uint8_t> BuildCommonnessFile(std::span<const std::uint8_t> image,
                                              std::span<const std::uint8_t> levels) {
  const auto wordCount = static_cast<std::uint32_t>(levels.size());
  std::vector<std::uint8_t> file(kMagic, kMagic + sizeof kMagic);
  AppendU16(file, kVersion);
  AppendU16(file, 0);
  AppendU32(file, static_cast<std::uint32_t>(image.size()));
  AppendU32(file, Crc32(image));
  AppendU32(file, wordCount);
  AppendU32(file, 0);
  // The zero fill matters: the loop only ORs nibbles in, and Check rejects an odd count whose
  // spare nibble is not 0.
  file.resize(kCommonnessHeaderSize + LevelBytes(wordCount), 0);
  for (std::uint32_t i = 0; i < wordCount; ++i) {
    const unsigned level = levels[i] <= kMaxCommonnessLevel ? levels[i] : 0;
    // Word 5 with level 7 goes to byte 24 + 2 = 26, shifted by 4, as 0x70.
    file[kCommonnessHeaderSize + i / 2] |= static_cast<std::uint8_t>(level << (i % 2 * 4));
  }
  return file;
}

} // namespace verbalyn
