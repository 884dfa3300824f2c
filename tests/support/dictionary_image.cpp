// The example files, byte for byte.
#include "tests/support/dictionary_image.h"

#include <cstring>

namespace verbalyn::testing {

Bytes DictionaryHeader() {
  Bytes header(148, 0);
  std::memcpy(header.data(), "VQDX", 4);
  return header;
}

Bytes WorkedExample() {
  Bytes file = DictionaryHeader();
  const Bytes rest = {
      0x01, 0x03, 0x01, 0x00, 0x61, 0x63, 0x71,                         // LetterSets: {a c q}
      0x01, 0x03, 0x01, 0x00, 0x75, 0x69, 0x65,                         // LetterStrings: "uie"
      0x00, 0x80, 0x00, 0x09, 0x00, 0x00, 0x00, 0x0E, 0x00, 0x00, 0x00, // root
      0x10, 0x62, 0x64, 0x03, 0x00,                                     // a: children b, d
      0x22, 0x73, 0x00,                                                 // ab: end here, final s
      0xEF,                                                             // ad: leaf o
      0x10, 0x61, 0x00, 0x40, 0x0B,                                     // c: child a, link to 11
      0x24, 0x80, 0x00, 0x74, 0x00,                                     // q: chunk "uie", final t
  };
  file.insert(file.end(), rest.begin(), rest.end());
  return file;
}

Bytes WorkedExampleSequential() {
  Bytes file = DictionaryHeader();
  const Bytes rest = {
      0x01, 0x03, 0x01, 0x00, 0x61, 0x63, 0x71, 0x01, 0x03, 0x01, 0x00, 0x75, 0x69, 0x65, 0x00,
      0x80, 0x00, 0x07, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x00, 0x00, 0x11, 0x62, 0x64, // a: sequential b, d
      0x22, 0x73, 0x00, 0xEF, 0x10, 0x61, 0x00, 0x40, 0x0B, 0x24, 0x80, 0x00, 0x74, 0x00,
  };
  file.insert(file.end(), rest.begin(), rest.end());
  return file;
}

std::unique_ptr<std::uint8_t[]> Block(const Bytes& bytes) {
  auto block = std::make_unique<std::uint8_t[]>(bytes.size() ? bytes.size() : 1);
  if (!bytes.empty())
    std::memcpy(block.get(), bytes.data(), bytes.size());
  return block;
}

Bytes FileWithTree(const Bytes& tree, const Bytes& sets, const Bytes& strings) {
  Bytes file = DictionaryHeader();
  file.insert(file.end(), sets.begin(), sets.end());
  file.insert(file.end(), strings.begin(), strings.end());
  file.insert(file.end(), {0x00, 0x80, 0x00}); // root: first letters = entry 0; no offsets
  file.insert(file.end(), tree.begin(), tree.end());
  return file;
}

} // namespace verbalyn::testing
