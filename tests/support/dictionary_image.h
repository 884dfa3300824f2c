// Hand-made main dictionary images for tests: the seven-word example file in its two layouts,
// and builders for headers and for a file around one hand-made sub-tree.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

namespace verbalyn::testing {

using Bytes = std::vector<std::uint8_t>;

// The 148-byte header: magic, its NUL, zeros.
Bytes DictionaryHeader();

// The 192-byte file holding ab, abs, ado, cab, cabs, cado and quiet.
Bytes WorkedExample();
// The same words with the sub-tree of "a" stored with sequential children: 190 bytes.
Bytes WorkedExampleSequential();
// The words the two example files hold.
inline const char* const kWorkedExampleWords[] = {"ab", "abs", "ado", "cab", "cabs", "cado", "quiet"};

// A file with the one first letter "a" whose sub-tree is `tree`, at node area offset 3 and so
// ending the file, with `sets` as LetterSets and `strings` as LetterStrings. The first entry of
// `sets` must be {a}.
Bytes FileWithTree(const Bytes& tree, const Bytes& sets = {0x01, 0x01, 0x01, 0x00, 'a'},
                   const Bytes& strings = {0x00});

// A copy of `bytes` in a block of its own, as MainDictionary::Adopt takes it.
std::unique_ptr<std::uint8_t[]> Block(const Bytes& bytes);

} // namespace verbalyn::testing
