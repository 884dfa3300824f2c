// Per-test scratch directories under the system's temporary folder.
#include "tests/support/temp_dir.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "support/utf_codec.h"

namespace verbalyn::testing {

// Makes a uniquely named directory, reads and writes files in it byte for byte, and deletes the
// whole tree at the end. Names are relative to that directory, and Write creates no missing
// parent, so a test makes subdirectories itself first.
TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "verbalyn-test-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so the pattern must be writable and holds the real
  // path afterwards.
  if (::mkdtemp(pattern.data()) == nullptr)
    throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failure instead of throwing, which a destructor must not
  // do.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::u16string TempDir::File16(const std::string& name) const { return Utf16(File(name)); }

void TempDir::Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
  std::ofstream out(File(name), std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void TempDir::Write(const std::string& name, const std::string& text) const {
  std::ofstream out(File(name), std::ios::binary);
  out << text;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(File(name), std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

std::vector<std::string> TempDir::Names() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(path_))
    names.push_back(entry.path().filename().string());
  // Directory iteration has no fixed order; sorting lets tests compare whole lists.
  std::sort(names.begin(), names.end());
  return names;
}

std::u16string Utf16(const std::string& utf8) {
  // Replace turns malformed bytes into U+FFFD instead of failing, so there is a value to
  // dereference.
  return *support::Utf8ToUtf16(utf8, support::Malformed::Replace);
}

} // namespace verbalyn::testing
