// Reading and writing the registry export format.
#include "platform/registry_text.h"

#include <algorithm>

#include "platform/device_state.h"
#include "support/hex_digits.h"
#include "support/utf_codec.h"

namespace verbalyn::device {

namespace {

// Turns the text of a registry file into a tree of keys, and a tree back into text.
// ParseRegistryText brings its input to UTF-8, joins continued lines and hands each logical line
// to a RegistryReader, which remembers the current key: a section line sets it and the value lines
// after it write into it. FormatRegistryText walks the tree depth first and writes forms the same
// reader accepts, so the quoting, hex and name rules of both directions have to change together. A
// damaged line does not end the parse; it is counted in the caller's RegistryDamage, which keeps
// the line and reason of the first fault.
constexpr std::string_view kHeader = "Windows Registry Editor Version 5.00";
// Accepted when reading; FormatRegistryText writes kHeader only.
constexpr std::string_view kOldHeader = "REGEDIT4";

// Lone surrogates pass both ways, so that any name the program stored comes back the same.
bool Decode(std::string_view in, std::u16string& out) {
  // The conversion appends, so what an earlier call left has to go first.
  out.clear();
  return support::AppendUtf8ToUtf16(in, support::Malformed::KeepSurrogates, out);
}

// Appends to `out`, where Decode replaces it; callers start from an empty string.
void Encode(std::u16string_view in, std::string& out) {
  // Cannot fail: every unit has its bytes under this policy.
  (void)support::AppendUtf16ToUtf8(in, support::Malformed::KeepSurrogates, out);
}

// A quoted string with \\ and \" escapes, starting at `at` (on the opening quote). Moves `at`
// past the closing quote.
[[nodiscard]] bool ReadQuoted(std::string_view line, std::size_t& at, std::string& out) {
  if (at >= line.size() || line[at] != '"')
    return false;
  out.clear();
  for (++at; at < line.size(); ++at) {
    const char c = line[at];
    if (c == '"') {
      ++at;
      return true;
    }
    if (c == '\\') {
      // Any other escape, and a backslash at the very end, makes the whole string damaged.
      if (at + 1 >= line.size() || (line[at + 1] != '\\' && line[at + 1] != '"'))
        return false;
      // Taking the escaped character here keeps an escaped quote from being seen as the closing
      // one.
      out.push_back(line[++at]);
      continue;
    }
    out.push_back(c);
  }
  return false;
}

// Eight digits fill a DWORD exactly, so the size limit keeps the shift from losing any: "1f" gives
// 1 * 16 + 15 = 31. On failure `value` may be partly filled and must not be used.
[[nodiscard]] bool ReadHexNumber(std::string_view text, DWORD& value) {
  if (text.empty() || text.size() > 8)
    return false;
  value = 0;
  for (char c : text) {
    const int digit = support::HexDigitValue(c);
    if (digit < 0)
      return false;
    value = (value << 4) | static_cast<DWORD>(digit);
  }
  return true;
}

// Reads two-digit bytes separated by commas: "01,0a" gives 1 and 10. An empty list is good and
// means data of no length. A comma at the end is damage, since the next round finds no two
// characters after it.
[[nodiscard]] bool ReadHexBytes(std::string_view text, std::vector<BYTE>& out) {
  out.clear();
  std::size_t at = 0;
  auto skip = [&] {
    while (at < text.size() && (text[at] == ' ' || text[at] == '\t'))
      ++at;
  };
  skip();
  if (at == text.size())
    return true;
  for (;;) {
    skip();
    if (at + 2 > text.size())
      return false;
    const int high = support::HexDigitValue(text[at]);
    const int low = support::HexDigitValue(text[at + 1]);
    if (high < 0 || low < 0)
      return false;
    out.push_back(static_cast<BYTE>(high * 16 + low));
    at += 2;
    skip();
    if (at == text.size())
      return true;
    if (text[at] != ',')
      return false;
    ++at;
  }
}

// Dropping '\r' at the end lets files with CRLF line ends read like those with LF.
std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
    text.remove_suffix(1);
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
    text.remove_prefix(1);
  return text;
}

// Low byte first, with a closing NUL unit: "A" becomes 41 00 00 00. PrintableText undoes this, so
// both must agree on the terminator.
std::vector<BYTE> TextBytes(std::u16string_view text) {
  std::vector<BYTE> bytes;
  for (char16_t c : text) {
    bytes.push_back(static_cast<BYTE>(c & 0xFF));
    bytes.push_back(static_cast<BYTE>(c >> 8));
  }
  bytes.push_back(0);
  bytes.push_back(0);
  return bytes;
}

// Whether REG_SZ data can be written as a quoted string and read back to the same bytes.
bool PrintableText(const std::vector<BYTE>& data, std::u16string& text) {
  // The terminator is required because TextBytes adds one on reading; data without it would come
  // back two bytes longer.
  if (data.size() < 2 || data.size() % 2 != 0 || data[data.size() - 1] != 0 || data[data.size() - 2] != 0)
    return false;
  text.clear();
  // Stops before the terminator: for 41 00 00 00 only i = 0 is read.
  for (std::size_t i = 0; i + 2 < data.size(); i += 2) {
    const char16_t c = static_cast<char16_t>(data[i] | (data[i + 1] << 8));
    // A line break would split the value line, and a NUL inside the text is refused here too; such
    // data goes out as hex instead.
    if (c < 0x20 || c == 0x7F)
      return false;
    text.push_back(c);
  }
  return support::IsValidUtf16(text); // only paired surrogates survive UTF-8
}

// Escaping after the encoding works byte by byte, because in UTF-8 the bytes of a multi-byte
// character are all 0x80 or above and cannot be mistaken for a quote or backslash.
void Quote(std::u16string_view text, std::string& out) {
  out.push_back('"');
  std::string bytes;
  Encode(text, bytes);
  for (char c : bytes) {
    if (c == '"' || c == '\\')
      out.push_back('\\');
    out.push_back(c);
  }
  out.push_back('"');
}

// Names must survive a round trip through a line of text: no line breaks, no NUL.
bool NameFits(std::u16string_view name) {
  return std::none_of(name.begin(), name.end(),
                      [](char16_t c) { return c == 0 || c == u'\r' || c == u'\n'; });
}

// Writes the key's own section, then its subkeys with the longer path. A key without values still
// gets its section line; otherwise it would be gone after the next read.
void FormatKey(const RegistryKey& key, const std::string& path, std::string& out) {
  out += "[" + path + "]\n";
  for (const RegistryValue& value : key.values) {
    if (value.name.empty())
      out += "@";
    else
      Quote(value.name, out);
    out += "=";
    std::u16string text;
    // Each short form is used only if it reads back to the same type and bytes. Text that does not
    // qualify goes out as hex(1), and a type 4 value that is not four bytes long as hex(4).
    if (value.type == 1 && PrintableText(value.data, text)) {
      Quote(text, out);
    } else if (value.type == 4 && value.data.size() == 4) {
      // The first byte is the lowest: 10 00 00 00 is written as dword:00000010.
      const DWORD number = static_cast<DWORD>(value.data[0]) | (static_cast<DWORD>(value.data[1]) << 8) |
                           (static_cast<DWORD>(value.data[2]) << 16) |
                           (static_cast<DWORD>(value.data[3]) << 24);
      char buffer[20];
      std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
      out += buffer;
    } else {
      char buffer[32];
      if (value.type == 3)
        std::snprintf(buffer, sizeof buffer, "hex:");
      else
        std::snprintf(buffer, sizeof buffer, "hex(%x):", value.type);
      out += buffer;
      for (std::size_t i = 0; i < value.data.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", value.data[i]);
        out += buffer;
        if (i + 1 < value.data.size()) {
          out += ",";
          // Breaks the line after every 24th byte, but only when another byte follows, so a value
          // never ends in a backslash that would pull the next line into it.
          if ((i + 1) % 24 == 0)
            out += "\\\n  ";
        }
      }
    }
    out += "\n";
  }
  out += "\n";
  for (const RegistryKey* child : key.SortedSubkeys()) {
    std::string name;
    Encode(child->name, name);
    FormatKey(*child, path + "\\" + name, out);
  }
}

} // namespace

// Lookup goes by the lower-cased name, so every insertion and removal in `subkeys` must use Lower
// as well.
RegistryKey* RegistryKey::Child(std::u16string_view childName) const {
  auto it = subkeys.find(Lower(childName));
  return it == subkeys.end() ? nullptr : it->second.get();
}

// The first spelling stays: asking for "ABC" after "abc" was made answers the same key, still
// named "abc".
RegistryKey& RegistryKey::ChildOrNew(std::u16string_view childName) {
  auto& slot = subkeys[Lower(childName)];
  if (!slot) {
    slot = std::make_unique<RegistryKey>();
    slot->name = childName;
  }
  return *slot;
}

// The pointer leads into the `values` vector, so adding or removing a value can leave it dangling.
RegistryValue* RegistryKey::Value(std::u16string_view valueName) {
  for (RegistryValue& value : values)
    if (EqualsIgnoreCase(value.name, valueName))
      return &value;
  return nullptr;
}

// An existing value keeps its place and the spelling of its name; only type and data change. When
// a file repeats a name, the last line therefore wins.
void RegistryKey::SetValue(RegistryValue value) {
  if (RegistryValue* existing = Value(value.name)) {
    existing->type = value.type;
    existing->data = std::move(value.data);
    return;
  }
  values.push_back(std::move(value));
}

bool RegistryKey::RemoveValue(std::u16string_view valueName) {
  const auto before = values.size();
  std::erase_if(values, [&](const RegistryValue& value) { return EqualsIgnoreCase(value.name, valueName); });
  return values.size() != before;
}

// The pointers belong to this key's subkeys and are good only while those stay in the tree.
std::vector<const RegistryKey*> RegistryKey::SortedSubkeys() const {
  std::vector<const RegistryKey*> sorted;
  for (const auto& [lower, child] : subkeys)
    sorted.push_back(child.get());
  std::sort(sorted.begin(), sorted.end(), [](const RegistryKey* a, const RegistryKey* b) {
    const int order = CompareIgnoreCase(a->name, b->name);
    // The exact name settles a tie, so the order is fixed even for names that compare equal.
    return order != 0 ? order < 0 : a->name < b->name;
  });
  return sorted;
}

// A deep copy that shares no node with the original. RegistryStore::Change edits such a copy, so a
// change that is declined or cannot be written leaves the cached tree as it was.
std::unique_ptr<RegistryKey> RegistryKey::Clone() const {
  auto copy = std::make_unique<RegistryKey>();
  copy->name = name;
  copy->values = values;
  for (const auto& [lower, child] : subkeys)
    copy->subkeys[lower] = child->Clone();
  return copy;
}

// Stricter than lookup: letter case of names and the order of values count. With equal subkey
// counts, checking one side's keys against the other is enough.
bool RegistryKey::SameAs(const RegistryKey& other) const {
  if (name != other.name || values != other.values || subkeys.size() != other.subkeys.size())
    return false;
  for (const auto& [lower, child] : subkeys) {
    auto it = other.subkeys.find(lower);
    if (it == other.subkeys.end() || !child->SameAs(*it->second))
      return false;
  }
  return true;
}

std::vector<std::u16string> SplitKeyPath(std::u16string_view path) {
  std::vector<std::u16string> parts;
  std::u16string part;
  for (char16_t c : path) {
    if (c == u'\\') {
      if (!part.empty())
        parts.push_back(std::move(part));
      // A moved-from string has unspecified content, so it is emptied before the next part.
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  if (!part.empty())
    parts.push_back(std::move(part));
  return parts;
}

namespace {

// One file's reading: the tree so far, the key the value lines belong to, and what was damaged.
class RegistryReader {
public:
  RegistryReader(std::u16string_view rootName, RegistryDamage& damage)
      : rootName_(rootName), damage_(damage) {
    root_ = std::make_unique<RegistryKey>();
    root_->name = rootName;
  }

  // Reads one logical line (continuations already joined); a damaged line is skipped alone.
  void Line(std::string_view line, int lineNumber) {
    // Tested before anything else, so comments and blank lines may stand above the header and are
    // not counted inside a skipped section.
    if (line.empty() || line.front() == ';')
      return;
    if (!sawHeader_) {
      // Set by the first line that counts, whether or not it is the header, so a missing header is
      // reported once.
      sawHeader_ = true;
      if (line == kHeader || line == kOldHeader)
        return;
      Fault(lineNumber, "the first line is not the registry file header");
      if (line.front() != '[')
        return; // a section still reads: what follows it is sound
    }
    if (line.front() == '[') {
      // Until a good section comes, values would land in a key that is not known.
      const char* reason = Section(line);
      // A good section ends the skipping that a damaged one began.
      skippingSection_ = reason != nullptr;
      if (reason != nullptr) {
        current_ = nullptr;
        Fault(lineNumber, reason);
      }
      return;
    }
    if (skippingSection_) {
      // Counted without a reason of its own: the damaged section above has already been recorded
      // as a fault.
      ++damage_.skippedLines;
      return;
    }
    if (const char* reason = ValueLine(line))
      Fault(lineNumber, reason);
  }

  // Gives the tree away, so it is the last call on a reader. The check for earlier damage keeps an
  // empty text from being counted twice.
  std::unique_ptr<RegistryKey> Finish(int lineNumber) {
    if (!sawHeader_ && !damage_.Found())
      Fault(lineNumber, "no registry file header");
    return std::move(root_);
  }

  void Fault(int lineNumber, const char* reason) {
    // Only the first fault sets line and reason; later ones just raise the count.
    if (damage_.skippedLines++ == 0) {
      damage_.line = lineNumber;
      damage_.reason = reason;
    }
  }

private:
  // A [key] or [-key] section; null when read, else why it is damaged.
  const char* Section(std::string_view line) {
    if (line.back() != ']')
      return "a key section without its closing bracket";
    // The length is at least 2 here: a lone "[" has already failed the closing bracket test.
    std::string_view inner = line.substr(1, line.size() - 2);
    const bool remove = !inner.empty() && inner.front() == '-';
    if (remove)
      inner.remove_prefix(1);
    std::u16string path;
    if (!Decode(inner, path))
      return "a key name that is not UTF-8";
    auto parts = SplitKeyPath(path);
    if (parts.empty() || !EqualsIgnoreCase(parts.front(), rootName_))
      return "a key outside this file's root";
    // SplitKeyPath drops empty parts, so they show up only in the count: `ROOT\\A` has two
    // backslashes and would need three parts, but gives two.
    if (std::count(path.begin(), path.end(), u'\\') + 1 != static_cast<std::ptrdiff_t>(parts.size()))
      return "an empty key name";
    // The root is not counted, so 512 levels below it pass and 513 do not. This also bounds the
    // recursion of Clone, SameAs and FormatKey on a parsed tree.
    if (parts.size() - 1 > kMaxKeyDepth)
      return "keys nested too deep";
    for (std::size_t i = 1; i < parts.size(); ++i) {
      if (parts[i].size() > kMaxKeyNameLength)
        return "a key name longer than 255 units";
      if (!NameFits(parts[i]))
        return "a key name with a control character";
    }
    if (remove) {
      // Walks with Child rather than ChildOrNew, so removing a key that is not there creates
      // nothing and is no fault. The loop stops at the parent of the last part.
      RegistryKey* parent = root_.get();
      for (std::size_t i = 1; parent != nullptr && i + 1 < parts.size(); ++i)
        parent = parent->Child(parts[i]);
      if (parent != nullptr && parts.size() > 1)
        parent->subkeys.erase(Lower(parts.back()));
      // The section names no key to fill, so a value line after it is reported as outside any key.
      current_ = nullptr;
      return nullptr;
    }
    // Missing keys on the way are created, and a section that appears twice goes on filling the
    // same key.
    current_ = root_.get();
    for (std::size_t i = 1; i < parts.size(); ++i)
      current_ = &current_->ChildOrNew(parts[i]);
    return nullptr;
  }

  // A "name"=value line of the current key; null when read, else why it is damaged.
  const char* ValueLine(std::string_view line) {
    if (current_ == nullptr)
      return "a value outside any key";
    std::size_t pos = 0;
    std::u16string name;
    if (line.front() == '@') {
      pos = 1;
    } else {
      std::string raw;
      if (!ReadQuoted(line, pos, raw))
        return "a value name that is not a quoted string";
      if (!Decode(raw, name))
        return "a value name that is not UTF-8";
      // The default value is written as @, so an empty quoted name is not taken as a second
      // spelling of it.
      if (name.empty())
        return "an empty quoted value name";
    }
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
      ++pos;
    if (pos >= line.size() || line[pos] != '=')
      return "a value line without '='";
    ++pos;
    while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
      ++pos;
    std::string_view data = line.substr(pos);
    // Removes the value if the key has it; a missing one is no fault.
    if (data == "-") {
      current_->RemoveValue(name);
      return nullptr;
    }
    // Filled completely before the tree is touched, so a damaged line leaves an earlier value of
    // the same name alone.
    RegistryValue value;
    value.name = name;
    if (!data.empty() && data.front() == '"') {
      std::size_t q = 0;
      std::string raw;
      // `q` must land on the end, which refuses anything after the closing quote.
      if (!ReadQuoted(data, q, raw) || q != data.size())
        return "a text value that is not one quoted string";
      std::u16string decoded;
      if (!Decode(raw, decoded))
        return "a text value that is not UTF-8";
      value.type = 1;
      value.data = TextBytes(decoded);
    } else if (data.substr(0, 6) == "dword:") {
      DWORD number;
      if (!ReadHexNumber(data.substr(6), number))
        return "a dword value that is not 1 to 8 hex digits";
      value.type = 4;
      value.data = {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8),
                    static_cast<BYTE>(number >> 16), static_cast<BYTE>(number >> 24)};
    } else if (data.substr(0, 4) == "hex:" || data.substr(0, 4) == "hex(") {
      // Index of the colon before the bytes: 3 for "hex:". For "hex(7):" the bracket closes at 5,
      // the type is the one character at 4, and the colon is at 6.
      std::size_t colon = 3;
      value.type = 3;
      if (data[3] == '(') {
        const std::size_t close = data.find(')');
        if (close == std::string_view::npos || close + 1 >= data.size() || data[close + 1] != ':' ||
            !ReadHexNumber(data.substr(4, close - 4), value.type))
          return "a hex value with a bad type";
        colon = close + 1;
      }
      if (!ReadHexBytes(data.substr(colon + 1), value.data))
        return "a hex value with bad bytes";
    } else {
      return "a value of no known form";
    }
    current_->SetValue(std::move(value));
    return nullptr;
  }

  // A view, and below it a reference: the caller's name and damage record must outlive the reader.
  std::u16string_view rootName_;
  RegistryDamage& damage_;
  std::unique_ptr<RegistryKey> root_;
  // Points into the tree that `root_` owns; null before the first section, after a damaged one and
  // after a removal.
  RegistryKey* current_ = nullptr;
  bool sawHeader_ = false;
  bool skippingSection_ = false;
};

} // namespace

std::unique_ptr<RegistryKey> ParseRegistryText(std::string_view text, std::u16string_view rootName,
                                               RegistryDamage& damage) {
  // Clears what an earlier parse left, since Fault records a reason only while the count is zero.
  damage = RegistryDamage{};
  RegistryReader reader(rootName, damage);
  if (text.empty()) {
    // What a full disk or a writer killed half-way leaves behind.
    reader.Fault(1, "an empty file");
    return reader.Finish(1);
  }
  // A file saved as UTF-16 is turned into UTF-8 first; a last odd byte is a torn unit, left out.
  std::string converted;
  if (text.size() >= 2 && static_cast<unsigned char>(text[0]) == 0xFF &&
      static_cast<unsigned char>(text[1]) == 0xFE) {
    if (text.size() % 2 != 0)
      reader.Fault(1, "odd length for UTF-16 text");
    std::u16string wide;
    // Starts after the byte-order mark and takes the low byte first.
    for (std::size_t i = 2; i + 1 < text.size(); i += 2)
      wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(text[i]) |
                                           (static_cast<unsigned char>(text[i + 1]) << 8)));
    Encode(wide, converted);
    // From here `text` is a view of `converted`, which therefore has to live as long as the loop
    // below.
    text = converted;
  } else if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") {
    text.remove_prefix(3);
  }

  int lineNumber = 0;
  std::size_t at = 0;
  while (at <= text.size()) {
    // One logical line: a line ending in a backslash (a long hex value) goes on in the next, so a
    // damaged value is skipped with all its lines.
    std::string logical;
    const int firstLine = ++lineNumber;
    for (;;) {
      const std::size_t end = text.find('\n', at);
      std::string_view raw =
          text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
      // One past the size marks the end. A text that ends in '\n' yields one more empty line,
      // which the reader ignores.
      at = end == std::string_view::npos ? text.size() + 1 : end + 1;
      std::string_view line = Trim(raw);
      // On the last line there is nothing to join, so its backslash stays in the text handed to
      // the reader.
      if (!line.empty() && line.back() == '\\' && at <= text.size()) {
        logical += line.substr(0, line.size() - 1);
        ++lineNumber;
        continue;
      }
      logical += line;
      break;
    }
    reader.Line(Trim(logical), firstLine);
  }
  return reader.Finish(1);
}

std::string FormatRegistryText(const RegistryKey& root, std::u16string_view rootName) {
  std::string out(kHeader);
  out += "\n\n";
  std::string name;
  Encode(rootName, name);
  // A root without values gets no section of its own; nothing is lost, as the reader starts with a
  // root. An empty tree is the header alone, which reads back undamaged.
  if (!root.values.empty())
    FormatKey(root, name, out);
  else
    for (const RegistryKey* child : root.SortedSubkeys()) {
      std::string childName;
      Encode(child->name, childName);
      FormatKey(*child, name + "\\" + childName, out);
    }
  return out;
}

} // namespace verbalyn::device
