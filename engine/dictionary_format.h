// Constants of the main dictionary file (.vld): a 148-byte header, two grouped tables of
// letter sets and letter strings, then the node area of the letter tree. Shared by the reader
// and the dictionary compiler.
#pragma once

#include <cstddef>
#include <cstdint>

namespace verbalyn {

inline constexpr char kDictionaryMagic[5] = {'V', 'Q', 'D', 'X', 0}; // read with its NUL
inline constexpr std::size_t kDictionaryHeaderSize = 148;

// Header byte of a node.
inline constexpr std::uint8_t NF_LEAF = 0x80; // one last letter in the low seven bits
inline constexpr std::uint8_t NF_LINK = 0x40; // continue elsewhere, consuming nothing
inline constexpr std::uint8_t NF_LONG = 0x20; // with NF_LINK: the three-byte form
// Inner nodes (NF_LEAF and NF_LINK clear).
inline constexpr std::uint8_t NF_SEQUENTIAL = 0x01;
inline constexpr std::uint8_t NF_END_HERE = 0x02;
inline constexpr std::uint8_t NF_CHUNK = 0x04;
inline constexpr std::uint8_t NF_END_AFTER_CHUNK = 0x08;
inline constexpr std::uint8_t NF_CHILDREN = 0x10;
inline constexpr std::uint8_t NF_FINALS = 0x20;

// The root's header bit that makes lookup skip two bytes before the first-letter field.
inline constexpr std::uint8_t kRootSkipField = 0x20;

// A letter field whose first byte has this bit is a 15-bit table index, high byte first.
inline constexpr std::uint8_t kLetterFieldReference = 0x80;
inline constexpr unsigned kMaxTableIndex = 0x7FFF;

inline constexpr std::uint32_t kShortLinkReach = 0x1FFF;   // 8191 bytes into the node area
inline constexpr std::uint32_t kLongLinkReach = 0x1FFFFF;  // 2 097 151 bytes
inline constexpr std::uint32_t kChildOffsetReach = 0xFFFF; // beyond the end of the offset list

inline std::uint16_t ReadLittle16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t ReadLittle32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

} // namespace verbalyn
