// How common each word of a main dictionary is: the side file X.vlc beside X.vld, one 4-bit
// level a word in word-number order (see word_numbering.h). The file names the size and CRC-32 of
// the dictionary image it was made for, so that one left over from another build of the
// dictionary is recognised and not used.
//
// Layout, little-endian: "VQDC", u16 version 1, u16 0, u32 size of the .vld image, u32 its CRC-32,
// u32 word count, u32 0; then ceil(count / 2) bytes of levels, an even-numbered word in the low
// nibble. Level 0: in no list; 1 to 10: the SCOWL sizes of kCommonnessLevels.
#pragma once

#include <cstddef>
#include <cstdint>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace verbalyn {

// The SCOWL size each level stands for, level 1 first: the smaller the size, the more common.
inline constexpr unsigned kCommonnessLevels[] = {10, 20, 35, 40, 50, 55, 60, 70, 80, 95};
inline constexpr unsigned kMaxCommonnessLevel = std::size(kCommonnessLevels);

// The level of a SCOWL size; 0 for a size that is none of the ten.
constexpr unsigned CommonnessLevelOfSize(unsigned scowlSize) {
  for (unsigned i = 0; i < kMaxCommonnessLevel; ++i) {
    if (kCommonnessLevels[i] == scowlSize)
      return i + 1;
  }
  return 0;
}

inline constexpr std::size_t kCommonnessHeaderSize = 24;
// Levels of more words than this are no file of ours (a dictionary holds far fewer words).
inline constexpr std::size_t kMaxCommonnessLevelBytes = 8u << 20;

// The side file's name for the dictionary at `vldPath`: ".vld" replaced by ".vlc", or ".vlc"
// appended to a name that does not end in ".vld".
template <typename Char> std::basic_string<Char> CommonnessFilePath(std::basic_string_view<Char> vldPath) {
  static constexpr Char kVld[] = {'.', 'v', 'l', 'd'};
  static constexpr Char kVlc[] = {'.', 'v', 'l', 'c'};
  std::basic_string<Char> path(vldPath);
  if (path.size() >= 4 &&
      std::basic_string_view<Char>(path).substr(path.size() - 4) == std::basic_string_view<Char>(kVld, 4))
    path.resize(path.size() - 4);
  path.append(kVlc, 4);
  return path;
}

// CRC-32 as zlib and PNG compute it (reflected polynomial 0xEDB88320, all ones in and out).
std::uint32_t Crc32(std::span<const std::uint8_t> bytes);

class CommonnessTable {
public:
  enum class Status { Loaded, Missing, Unreadable, Foreign, Damaged };

  // Reads the side file beside the dictionary at `vldPath`, which holds `image` and `wordCount`
  // words. Missing when there is no such file (or its name would not fit a path); Unreadable
  // when it exists but cannot be read; Foreign when it was made for another image or word
  // count; Damaged when its header is bad, a level is out of range or its length is not the
  // header and ceil(wordCount / 2) bytes. Anything but Loaded leaves the table empty.
  [[nodiscard]] Status Load(const char16_t* vldPath, std::span<const std::uint8_t> image,
                            std::uint32_t wordCount);
  // The same checks on a file's bytes in memory, which are copied.
  [[nodiscard]] Status Adopt(std::span<const std::uint8_t> file, std::span<const std::uint8_t> image,
                             std::uint32_t wordCount);

  bool IsLoaded() const { return loaded_; }
  // The level of word `wordNumber`; 0 when nothing is loaded or the number is out of range.
  unsigned Level(std::uint32_t wordNumber) const {
    if (wordNumber >= wordCount_)
      return 0;
    return (levels_[wordNumber / 2] >> (wordNumber % 2 * 4)) & 0x0Fu;
  }
  void Clear();

private:
  std::vector<std::uint8_t> levels_;
  std::uint32_t wordCount_ = 0; // 0 while not loaded
  bool loaded_ = false;
};

// The side file for `image`, whose word i has level levels[i]; a level above kMaxCommonnessLevel
// is stored as 0.
std::vector<std::uint8_t> BuildCommonnessFile(std::span<const std::uint8_t> image,
                                              std::span<const std::uint8_t> levels);

} // namespace verbalyn
