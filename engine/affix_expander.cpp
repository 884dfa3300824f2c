// Expanding a hunspell .aff and .dic pair into words. Text is decoded at once into single bytes:
// ISO 8859-1 letters stand for themselves, and each other character of the sources gets a byte
// of the control ranges, which no word holds, so that rules and conditions naming it still work
// on single bytes and the forms holding it are found and left out at the end.
#include "engine/affix_expander.h"

#include <algorithm>
#include <array>
#include <bitset>
#include <charconv>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "engine/dictionary_builder.h"
#include "support/utf_codec.h"

namespace verbalyn {

namespace {

using Flag = std::uint32_t;
using Flags = std::vector<Flag>; // ascending, without duplicates
// Marks a special flag that the .aff never names. ParseFlags keeps a numeric flag below this
// value, and Has answers false for it, so an unset NEEDAFFIX or FORBIDDENWORD matches no stem or
// rule.
constexpr Flag kNoFlag = 0xFFFFFFFF;

// The binary search holds only on sorted flags, so a list tested here must come out of ParseFlags,
// which sorts it.
bool Has(const Flags& flags, Flag flag) {
  return flag != kNoFlag && std::binary_search(flags.begin(), flags.end(), flag);
}

// Bytes that no ISO 8859-1 word holds: the C0 and C1 controls and DEL.
constexpr bool IsUnwritable(unsigned char c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// A character beyond the slots: every such character shares it.
constexpr unsigned char kOverflowByte = 0x7F;

enum class Encoding { Latin1, Latin9, Utf8 };

// Decodes source text into the single bytes described at the top of this file.
class SourceText {
public:
  // Fills the slots that foreign characters will take. NUL, 0x09 to 0x0D and 0x7F are left out,
  // the last because it is the shared overflow byte; that leaves 26 slots from the first loop and
  // 32 from the second, 58 in all.
  explicit SourceText(Encoding encoding) : encoding_(encoding) {
    for (unsigned c = 1; c < 0x20; ++c) {
      if (c < 0x09 || c > 0x0D)
        slots_.push_back(static_cast<unsigned char>(c));
    }
    for (unsigned c = 0x80; c <= 0x9F; ++c)
      slots_.push_back(static_cast<unsigned char>(c));
  }

  // Replaces `out` with one byte for each character of `raw`, so that a condition's positions
  // count characters and not the bytes of a UTF-8 sequence.
  void Decode(std::string_view raw, std::string& out) {
    out.clear();
    if (encoding_ != Encoding::Utf8) {
      for (const char c : raw)
        out.push_back(ByteOf(Latin(static_cast<unsigned char>(c))));
      return;
    }
    for (std::size_t i = 0; i < raw.size();) {
      char32_t code = 0;
      // A byte that starts no well-formed sequence becomes one overflow byte, and decoding resumes
      // at the very next byte, so a damaged line still yields a stem but one that Emit cannot
      // write.
      const std::size_t length = support::DecodeUtf8(raw, i, code, support::Malformed::Reject);
      if (length == 0) {
        out.push_back(static_cast<char>(kOverflowByte));
        ++i;
        continue;
      }
      out.push_back(ByteOf(code));
      i += length;
    }
  }

private:
  // The code point of an ISO 8859-1 or ISO 8859-15 byte.
  char32_t Latin(unsigned char c) const {
    // ISO 8859-15 differs from ISO 8859-1 at these eight bytes; the rest keep their own value as
    // code point.
    if (encoding_ == Encoding::Latin9) {
      switch (c) {
      case 0xA4:
        return 0x20AC;
      case 0xA6:
        return 0x0160;
      case 0xA8:
        return 0x0161;
      case 0xB4:
        return 0x017D;
      case 0xB8:
        return 0x017E;
      case 0xBC:
        return 0x0152;
      case 0xBD:
        return 0x0153;
      case 0xBE:
        return 0x0178;
      default:
        break;
      }
    }
    return c;
  }

  // Gives foreign characters their slots in the order they are first met: the first gets 0x01, the
  // second 0x02, and from the 59th on they share 0x7F. A control character in the source goes
  // through the map too, so it cannot be mistaken for another character's slot.
  char ByteOf(char32_t code) {
    if (code < 0x100 && !IsUnwritable(static_cast<unsigned char>(code)))
      return static_cast<char>(code);
    const auto [at, added] = foreign_.try_emplace(code, kOverflowByte);
    if (added && next_ < slots_.size())
      at->second = slots_[next_++];
    return static_cast<char>(at->second);
  }

  Encoding encoding_;
  std::vector<unsigned char> slots_;
  std::size_t next_ = 0;
  // Remembers the byte given to each foreign character. The .aff and the .dic must be decoded by
  // the same object, or a rule and a stem would hold different bytes for one character.
  std::unordered_map<char32_t, unsigned char> foreign_;
};

enum class FlagType { Char, Long, Num, Utf8 };

// A condition: one set of allowed bytes per position; empty matches everything.
using Condition = std::vector<std::bitset<256>>;

// Turns a rule's condition into byte sets, one per position: "[^ay]e" becomes two sets, the first
// with everything but a and y, the second with e alone. Inside brackets a hyphen stands for
// itself; there are no ranges.
Condition ParseCondition(std::string_view text) {
  Condition condition;
  // A lone "." gives no position at all, so it sets no minimum length on the word, whereas a "."
  // within a longer condition takes up one position.
  if (text == ".")
    return condition;
  for (std::size_t i = 0; i < text.size(); ++i) {
    std::bitset<256> allowed;
    const char c = text[i];
    if (c == '.') {
      allowed.set();
    } else if (c == '[') {
      std::size_t j = i + 1;
      const bool negated = j < text.size() && text[j] == '^';
      if (negated)
        ++j;
      for (; j < text.size() && text[j] != ']'; ++j)
        allowed.set(static_cast<unsigned char>(text[j]));
      // Flipping covers all 256 bytes, so a negated set also accepts the slot bytes of foreign
      // characters that it does not name.
      if (negated)
        allowed.flip();
      // Leaves `i` on the closing bracket, which the loop's increment then steps over. Without a
      // closing bracket `j` is the text's size, and the loop ends after this set.
      i = j;
    } else {
      allowed.set(static_cast<unsigned char>(c));
    }
    condition.push_back(allowed);
  }
  return condition;
}

// One rule: `strip` is taken off the word's end or start and `add` put in its place.
// `continuation` holds the flags of affixes that may follow on the form. The two booleans are
// derived from it at the end of ReadAff, not when the line is read.
struct AffixEntry {
  std::string strip;
  std::string add;
  Condition condition;
  Flags continuation;
  bool needAffix = false; // the form is a word only with a further affix
  bool circumfix = false; // the form needs the other side's circumfix too
};

struct AffixClass {
  bool cross = false;
  std::vector<AffixEntry> entries;
};

enum class Side { Prefix, Suffix };

// Holds the rules and the growing result for one pair. ReadAff must succeed before ReadDic, since
// it creates the decoder and the rule tables, and Finish comes last because it moves the result
// out.
class Expander {
public:
  bool ReadAff(std::string_view aff, std::string& error);
  void ReadDic(std::string_view dic);
  AffixExpansion Finish();

private:
  using Fields = std::vector<std::string_view>;

  Flags ParseFlags(std::string_view raw, bool aliasable) const;
  Flag ParseOneFlag(std::string_view raw) const {
    const Flags flags = ParseFlags(raw, false);
    return flags.empty() ? kNoFlag : flags.front();
  }
  void ReadAffixLine(const Fields& fields, Side side);
  bool Matches(const AffixEntry& entry, std::string_view word, Side side) const;
  static void Apply(const AffixEntry& entry, std::string_view word, Side side, std::string& out);
  void ExpandStem(const std::string& stem, const Flags& flags);
  void Emit(std::string_view word);

  // Null until ReadAff has learnt the encoding; it then points into `ownedText_`, and reading
  // rules or stems depends on it.
  SourceText* text_ = nullptr;
  std::unique_ptr<SourceText> ownedText_;
  FlagType flagType_ = FlagType::Char;
  std::vector<Flags> aliases_;
  Flag needAffix_ = kNoFlag, forbidden_ = kNoFlag, onlyInCompound_ = kNoFlag, circumfix_ = kNoFlag;
  bool fullStrip_ = false;
  std::unordered_map<Flag, AffixClass> prefixes_, suffixes_;
  // The class whose entries the next lines are, and how many are still to come.
  AffixClass* open_ = nullptr;
  Side openSide_ = Side::Prefix;
  Flag openFlag_ = kNoFlag;
  std::size_t openRemaining_ = 0;

  AffixExpansion result_;
  std::vector<std::string> unwritable_;
  // Decoded stems that carry the forbidden flag. ReadDic fills the set completely before it
  // expands the first stem, so Emit can consult it for any form.
  std::unordered_set<std::string> forbiddenWords_;
  // The .aff's OCONV pairs: how a stored letter is written out (Dutch stores the ij ligature,
  // which ISO 8859-1 lacks, and writes it as "ij").
  std::vector<std::pair<std::string, std::string>> outputConversions_;
};

// The fields are views into `line`, so the source text must outlive them. Runs of blanks count as
// one separator, and no empty field is ever returned.
std::vector<std::string_view> SplitFields(std::string_view line) {
  std::vector<std::string_view> fields;
  std::size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t'))
      ++i;
    const std::size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t')
      ++i;
    if (i > start)
      fields.push_back(line.substr(start, i - start));
  }
  return fields;
}

// Skips a UTF-8 byte order mark, which would otherwise stick to the first keyword or word, and
// drops the CR of CRLF line ends. Empty lines are visited too; a final newline does not add one.
template <typename Visit> void ForEachLine(std::string_view text, Visit visit) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF")
    text.remove_prefix(3);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    visit(line);
    start = end + 1;
  }
}

// True only when the whole text is one number that fits: "12" passes, while "12a", "-1" and the
// empty text fail.
bool ParseNumber(std::string_view text, std::size_t& number) {
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), number);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads a flag field from its raw bytes, not from decoded text, in the form that FLAG chose. With
// aliases present, an `aliasable` field that is a number is an index counted from 1: "2" gives
// `aliases_[1]`, and an index out of range gives no flags.
Flags Expander::ParseFlags(std::string_view raw, bool aliasable) const {
  Flags flags;
  std::size_t alias = 0;
  if (aliasable && !aliases_.empty() && ParseNumber(raw, alias))
    return alias >= 1 && alias <= aliases_.size() ? aliases_[alias - 1] : flags;
  switch (flagType_) {
  case FlagType::Char:
    for (const char c : raw)
      flags.push_back(static_cast<unsigned char>(c));
    break;
  case FlagType::Long:
    // Two bytes make one flag, the first in the high byte: "Aa" is 0x4161. An odd last byte stands
    // alone in the high byte.
    for (std::size_t i = 0; i < raw.size(); i += 2) {
      Flag flag = static_cast<unsigned char>(raw[i]) << 8;
      if (i + 1 < raw.size())
        flag |= static_cast<unsigned char>(raw[i + 1]);
      flags.push_back(flag);
    }
    break;
  case FlagType::Num:
    // Fields that are no number are passed over, so "12,,7" gives 12 and 7. The loop also ends for
    // an empty text, because `start` always moves past `end`.
    for (std::size_t start = 0; start <= raw.size();) {
      std::size_t end = raw.find(',', start);
      if (end == std::string_view::npos)
        end = raw.size();
      std::size_t number = 0;
      if (ParseNumber(raw.substr(start, end - start), number) && number < kNoFlag)
        flags.push_back(static_cast<Flag>(number));
      start = end + 1;
    }
    break;
  case FlagType::Utf8:
    for (std::size_t i = 0; i < raw.size();) {
      char32_t code = 0;
      std::size_t length = support::DecodeUtf8(raw, i, code, support::Malformed::Reject);
      if (length == 0) {
        code = static_cast<unsigned char>(raw[i]);
        length = 1;
      }
      flags.push_back(code);
      i += length;
    }
    break;
  }
  // Has needs ascending order, and a flag left in twice would make ExpandStem run its class twice.
  std::sort(flags.begin(), flags.end());
  flags.erase(std::unique(flags.begin(), flags.end()), flags.end());
  return flags;
}

// Goes over the lines several times because a keyword may stand after the lines that depend on it.
// False leaves the reason in `error`, and the object must then not be used further.
bool Expander::ReadAff(std::string_view aff, std::string& error) {
  std::vector<Fields> lines;
  ForEachLine(aff, [&](std::string_view line) {
    Fields fields = SplitFields(line);
    if (!fields.empty() && fields[0][0] != '#')
      lines.push_back(std::move(fields));
  });
  // The encoding and the flag type first, then the aliases: the rest is read through them.
  Encoding encoding = Encoding::Latin1;
  for (const Fields& f : lines) {
    if (f[0] == "SET" && f.size() > 1) {
      if (f[1] == "UTF-8" || f[1] == "utf-8") {
        encoding = Encoding::Utf8;
      } else if (f[1] == "ISO8859-1" || f[1] == "ISO-8859-1") {
        encoding = Encoding::Latin1;
      } else if (f[1] == "ISO8859-15" || f[1] == "ISO-8859-15") {
        encoding = Encoding::Latin9;
      } else {
        error = "unknown encoding SET " + std::string(f[1]);
        return false;
      }
    } else if (f[0] == "FLAG" && f.size() > 1) {
      if (f[1] == "long") {
        flagType_ = FlagType::Long;
      } else if (f[1] == "num") {
        flagType_ = FlagType::Num;
      } else if (f[1] == "UTF-8" || f[1] == "utf-8") {
        flagType_ = FlagType::Utf8;
      } else {
        error = "unknown flag type FLAG " + std::string(f[1]);
        return false;
      }
    }
  }
  ownedText_ = std::make_unique<SourceText>(encoding);
  text_ = ownedText_.get();
  for (const Fields& f : lines) {
    if (f[0] != "OCONV" || f.size() < 3) // "OCONV count" is the header
      continue;
    std::string from, to;
    text_->Decode(f[1], from);
    text_->Decode(f[2], to);
    if (!from.empty())
      outputConversions_.emplace_back(std::move(from), std::move(to));
  }
  bool aliasHeader = true;
  for (const Fields& f : lines) {
    if (f[0] != "AF" || f.size() < 2)
      continue;
    // The first AF line gives the count and is skipped, so the second AF line becomes alias 1. An
    // alias that yields no flags is still stored, which keeps the numbers of the later ones right.
    if (aliasHeader) { // "AF count"
      aliasHeader = false;
      continue;
    }
    // Not aliasable: with FLAG num, a lone number here is a flag and must not be looked up among
    // the aliases read so far.
    aliases_.push_back(ParseFlags(f[1], false));
  }

  static constexpr std::array<std::string_view, 5> kCompounding = {
      "COMPOUNDFLAG", "COMPOUNDRULE", "COMPOUNDBEGIN", "COMPOUNDMIDDLE", "COMPOUNDEND"};
  for (const Fields& f : lines) {
    const std::string_view key = f[0];
    if (key == "PFX" || key == "SFX") {
      ReadAffixLine(f, key == "PFX" ? Side::Prefix : Side::Suffix);
      continue;
    }
    // A line with another keyword ends the open class, so the next PFX or SFX line is read as a
    // header. Comment lines were dropped earlier and do not interrupt a class.
    open_ = nullptr;
    if (std::find(kCompounding.begin(), kCompounding.end(), key) != kCompounding.end()) {
      if (std::find(result_.compounding.begin(), result_.compounding.end(), key) == result_.compounding.end())
        result_.compounding.emplace_back(key);
    } else if (key == "FULLSTRIP") {
      fullStrip_ = true;
    } else if (f.size() > 1) {
      if (key == "NEEDAFFIX" || key == "PSEUDOROOT")
        needAffix_ = ParseOneFlag(f[1]);
      else if (key == "FORBIDDENWORD")
        forbidden_ = ParseOneFlag(f[1]);
      else if (key == "ONLYINCOMPOUND")
        onlyInCompound_ = ParseOneFlag(f[1]);
      else if (key == "CIRCUMFIX")
        circumfix_ = ParseOneFlag(f[1]);
    }
  }
  // The special flags may be named after the rules that carry them. A rule whose forms exist
  // only inside compounds gives nothing here.
  for (auto* side : {&prefixes_, &suffixes_}) {
    // Runs after the whole .aff has been read, when the special flags are known. Entries are
    // erased here before any stem is expanded, so the pointers that ExpandStem takes to
    // continuations stay valid.
    for (auto& [flag, affixClass] : *side) {
      auto& entries = affixClass.entries;
      entries.erase(
          std::remove_if(entries.begin(), entries.end(),
                         [&](const AffixEntry& entry) { return Has(entry.continuation, onlyInCompound_); }),
          entries.end());
      for (AffixEntry& entry : entries) {
        entry.needAffix = Has(entry.continuation, needAffix_);
        entry.circumfix = Has(entry.continuation, circumfix_);
      }
    }
  }
  return true;
}

void Expander::ReadAffixLine(const Fields& f, Side side) {
  if (f.size() < 4)
    return;
  const Flag flag = ParseOneFlag(f[1]);
  if (flag == kNoFlag)
    return;
  // Tells a header from an entry by the state of the open class: after "SFX S Y 2" the next two
  // SFX lines for S are entries, and a third would be a header again. A change of side or flag
  // starts a new class at once.
  if (open_ == nullptr || openRemaining_ == 0 || openSide_ != side || openFlag_ != flag) {
    // "PFX flag Y|N count"
    std::size_t count = 0;
    // Closing the class on an unreadable header makes the entry lines below it be tried as headers
    // as well, instead of joining the class before.
    if ((f[2] != "Y" && f[2] != "N") || !ParseNumber(f[3], count)) {
      open_ = nullptr;
      return;
    }
    auto& classes = side == Side::Prefix ? prefixes_ : suffixes_;
    // The pointer stays valid while other classes are added, since an unordered_map does not move
    // its elements. A second header for the same flag adds to the entries already there and sets
    // `cross` anew.
    open_ = &classes[flag];
    open_->cross = f[2] == "Y";
    openSide_ = side;
    openFlag_ = flag;
    openRemaining_ = count;
    return;
  }
  // "PFX flag strip add[/continuation] [condition [morphology...]]"
  --openRemaining_;
  AffixEntry entry;
  // "0" is the notation for nothing, here and for the added text, and leaves the string empty.
  if (f[2] != "0")
    text_->Decode(f[2], entry.strip);
  std::string_view add = f[3];
  // The continuation must be cut off before decoding, because its bytes are flags and not letters.
  // It may be an alias number, as in "ed/3".
  if (const std::size_t slash = add.find('/'); slash != std::string_view::npos) {
    entry.continuation = ParseFlags(add.substr(slash + 1), true);
    add = add.substr(0, slash);
  }
  if (add != "0")
    text_->Decode(add, entry.add);
  std::string condition;
  if (f.size() > 4)
    text_->Decode(f[4], condition);
  entry.condition = ParseCondition(condition.empty() ? std::string_view(".") : condition);
  open_->entries.push_back(std::move(entry));
}

// Says whether a rule applies to `word`; Apply relies on a true answer. The condition is tested on
// the word before stripping. Strip "y", add "ies", condition "[^aeiou]y": in "party" the last two
// letters t and y pass, giving "parties"; "day" fails on its a.
bool Expander::Matches(const AffixEntry& entry, std::string_view word, Side side) const {
  // A rule that strips the whole word is refused unless the .aff has FULLSTRIP. The length test
  // also keeps the substr calls below within the word.
  if (word.size() < entry.strip.size() || (word.size() == entry.strip.size() && !fullStrip_))
    return false;
  const std::size_t n = entry.condition.size();
  if (word.size() < n)
    return false;
  if (side == Side::Prefix) {
    if (word.substr(0, entry.strip.size()) != entry.strip)
      return false;
    for (std::size_t i = 0; i < n; ++i) {
      if (!entry.condition[i].test(static_cast<unsigned char>(word[i])))
        return false;
    }
    return true;
  }
  if (word.substr(word.size() - entry.strip.size()) != entry.strip)
    return false;
  const std::size_t from = word.size() - n;
  for (std::size_t i = 0; i < n; ++i) {
    if (!entry.condition[i].test(static_cast<unsigned char>(word[from + i])))
      return false;
  }
  return true;
}

// Call it only after Matches, as the sizes are subtracted without a check. `out` must not be the
// string that `word` views, because it is overwritten first; hence the separate buffers in
// ExpandStem.
void Expander::Apply(const AffixEntry& entry, std::string_view word, Side side, std::string& out) {
  if (side == Side::Prefix) {
    out.assign(entry.add);
    out.append(word.substr(entry.strip.size()));
  } else {
    out.assign(word.substr(0, word.size() - entry.strip.size()));
    out.append(entry.add);
  }
}

// Every form passes through here. Output conversion comes before the test for writable bytes, so a
// foreign letter with a spelling in ISO 8859-1 is saved by it. Repeated forms may arrive, since
// different rules can make the same word.
void Expander::Emit(std::string_view word) {
  std::string converted;
  if (!outputConversions_.empty()) {
    converted.assign(word);
    // Pairs apply in the .aff's order, each on the result of those before. The search resumes
    // behind the inserted text, so a pair whose output contains its input still ends: "a" to "aa"
    // turns "bab" into "baab" and stops.
    for (const auto& [from, to] : outputConversions_)
      for (std::size_t at = converted.find(from); at != std::string::npos;
           at = converted.find(from, at + to.size()))
        converted.replace(at, from.size(), to);
    word = converted;
  }
  const bool writable = !word.empty() && word.size() <= kMaxDictionaryWordLength &&
                        std::none_of(word.begin(), word.end(),
                                     [](char c) { return IsUnwritable(static_cast<unsigned char>(c)); });
  if (!forbiddenWords_.empty() && forbiddenWords_.count(std::string(word)) != 0)
    return;
  if (writable)
    result_.words.Add(word);
  else
    unwritable_.emplace_back(word);
}

// Emits the stem, then its suffixed forms, then the prefixed ones, which are built on the stem and
// on the collected suffix forms. Forms that cannot stand alone are still collected, because a
// prefix may complete them.
void Expander::ExpandStem(const std::string& stem, const Flags& flags) {
  if (Has(flags, forbidden_) || Has(flags, onlyInCompound_))
    return;
  if (!Has(flags, needAffix_))
    Emit(stem);

  // A suffixed form kept for the prefix steps. `cross` tells whether the stem's own prefixes may
  // join it, and `continuations` points at the flag lists of the one or two suffixes used; the
  // second is null after a single suffix.
  struct SuffixForm {
    std::string word;
    bool cross;
    bool needAffix;
    bool circumfix;
    const Flags* continuations[2];
  };
  std::vector<SuffixForm> forms;
  std::string once, twice;
  for (const Flag flag : flags) {
    const auto found = suffixes_.find(flag);
    if (found == suffixes_.end())
      continue;
    for (const AffixEntry& first : found->second.entries) {
      if (!Matches(first, stem, Side::Suffix))
        continue;
      Apply(first, stem, Side::Suffix, once);
      forms.push_back(
          {once, found->second.cross, first.needAffix, first.circumfix, {&first.continuation, nullptr}});
      // The second suffix is chosen by the first one's continuation, not by the stem's flags, and
      // its condition is tested on the form already made: "hope" gives "hopeful" in `once`, then
      // "hopefully" in `twice`.
      for (const Flag next : first.continuation) {
        const auto second = suffixes_.find(next);
        if (second == suffixes_.end())
          continue;
        for (const AffixEntry& outer : second->second.entries) {
          if (!Matches(outer, once, Side::Suffix))
            continue;
          Apply(outer, once, Side::Suffix, twice);
          // The inner suffix's need for a further affix is met by the outer one, so only the outer
          // one's counts. A circumfix on either level still calls for a prefix.
          forms.push_back({twice,
                           found->second.cross && second->second.cross,
                           outer.needAffix,
                           first.circumfix || outer.circumfix,
                           {&first.continuation, &outer.continuation}});
        }
      }
    }
  }
  // Forms marked as circumfix or as needing an affix wait for a prefix: with circumfix rules "ge"
  // and "t", "spielt" is held back here, and "gespielt" comes out of the prefix step if both
  // classes allow cross products.
  for (const SuffixForm& form : forms) {
    if (!form.needAffix && !form.circumfix)
      Emit(form.word);
  }

  std::string prefixed, inner;
  // Applies one prefix class. With `byStem` the prefix is a flag of the stem, so it is also put on
  // the bare stem; without it, it goes just on what `forms` holds at the time of the call.
  auto prefixForms = [&](const AffixClass& prefixClass, bool byStem) {
    for (const AffixEntry& prefix : prefixClass.entries) {
      if (byStem && Matches(prefix, stem, Side::Prefix)) {
        Apply(prefix, stem, Side::Prefix, prefixed);
        if (!prefix.needAffix && !prefix.circumfix)
          Emit(prefixed);
        // Suffixes the prefix's continuation allows.
        for (const Flag next : prefix.continuation) {
          const auto suffixClass = suffixes_.find(next);
          if (suffixClass == suffixes_.end())
            continue;
          for (const AffixEntry& suffix : suffixClass->second.entries) {
            if (!Matches(suffix, prefixed, Side::Suffix))
              continue;
            Apply(suffix, prefixed, Side::Suffix, inner);
            // Both sides must be circumfix rules or neither, so a half of a circumfix never pairs
            // with an ordinary affix. The prefix's own need for an affix is met by this suffix.
            if (prefix.circumfix == suffix.circumfix && !suffix.needAffix)
              Emit(inner);
          }
        }
      }
      for (const SuffixForm& form : forms) {
        // A stem's own prefix goes with its suffixes when both allow it; a prefix that a
        // suffix's continuation names goes with that suffix regardless.
        if (byStem && !(prefixClass.cross && form.cross))
          continue;
        // Here prefix and suffix meet each other's need for a further affix, so `needAffix` is not
        // looked at. The prefix's condition is tested on the suffixed form, not on the stem.
        if (prefix.circumfix != form.circumfix || !Matches(prefix, form.word, Side::Prefix))
          continue;
        Apply(prefix, form.word, Side::Prefix, prefixed);
        Emit(prefixed);
      }
    }
  };
  for (const Flag flag : flags) {
    const auto found = prefixes_.find(flag);
    if (found != prefixes_.end())
      prefixForms(found->second, true);
  }
  // Prefixes named only by a suffix's continuation, with the forms of that suffix.
  std::vector<SuffixForm> all = std::move(forms);
  // Works from `all`, because `forms` is refilled with one form at a time: the lambda reads
  // `forms` by reference, and a prefix named by one suffix must not reach the forms of the others.
  for (SuffixForm& form : all) {
    for (const Flags* continuation : form.continuations) {
      if (continuation == nullptr)
        continue;
      for (const Flag flag : *continuation) {
        const auto found = prefixes_.find(flag);
        // A prefix that the stem names itself has been handled by the loop above and is not tried
        // again.
        if (found == prefixes_.end() || Has(flags, flag))
          continue;
        forms.assign(1, form);
        prefixForms(found->second, false);
      }
    }
  }
}

// A .dic line's word (slashes unescaped) and flag field; false for the count line, comments and
// empty words.
bool ParseDicLine(std::string_view line, bool first, std::string& word, std::string_view& flagText) {
  std::size_t count = 0;
  // A lone number is the count only on the first line; further down, "1984" is an ordinary word.
  if (first) {
    const auto fields = SplitFields(line);
    if (fields.size() == 1 && ParseNumber(fields[0], count))
      return false;
  }
  // Lines that begin with a tab are comments; morphological fields follow a tab or a space.
  if (line.empty() || line[0] == '\t')
    return false;
  line = line.substr(0, line.find_first_of(" \t"));
  word.clear();
  flagText = {};
  // Splits at the first slash that has no backslash before it: `km\/h/S` gives the word "km/h" and
  // the flag field "S". `flagText` is a view into the .dic text, while `word` is a copy.
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '/') {
      word.push_back('/');
      ++i;
    } else if (line[i] == '/') {
      flagText = line.substr(i + 1);
      break;
    } else {
      word.push_back(line[i]);
    }
  }
  return !word.empty();
}

// Reads the .dic twice when the .aff names a forbidden flag: first to collect the forbidden words,
// then to expand. One pass would let through forms made before the line that forbids them.
void Expander::ReadDic(std::string_view dic) {
  std::string raw, stem;
  std::string_view flagText;
  // A forbidden word is no word, whichever other stem's rules make it.
  if (forbidden_ != kNoFlag) {
    bool first = true;
    ForEachLine(dic, [&](std::string_view line) {
      // The exchange marks the first line visited, whether or not it is accepted. The second pass
      // has its own `first`, as it meets the count line again.
      if (ParseDicLine(line, std::exchange(first, false), raw, flagText) &&
          Has(ParseFlags(flagText, true), forbidden_)) {
        text_->Decode(raw, stem);
        forbiddenWords_.insert(stem);
      }
    });
  }
  bool first = true;
  ForEachLine(dic, [&](std::string_view line) {
    if (!ParseDicLine(line, std::exchange(first, false), raw, flagText))
      return;
    // Counts each word line, also those whose flags make ExpandStem emit nothing.
    ++result_.stems;
    text_->Decode(raw, stem);
    ExpandStem(stem, ParseFlags(flagText, true));
  });
}

// Forms were gathered with repeats, so they are sorted and reduced before counting. The result is
// moved out, which leaves the object spent: call this once.
AffixExpansion Expander::Finish() {
  std::sort(unwritable_.begin(), unwritable_.end());
  unwritable_.erase(std::unique(unwritable_.begin(), unwritable_.end()), unwritable_.end());
  result_.unwritable = unwritable_.size();
  result_.ok = true;
  return std::move(result_);
}

} // namespace

// On failure the caller gets a fresh result with `ok` false and the error text, and what the
// expander had gathered is dropped. Both texts must stay alive during the call, as the fields are
// views into them.
AffixExpansion ExpandHunspellDictionary(std::string_view aff, std::string_view dic) {
  Expander expander;
  AffixExpansion failed;
  if (!expander.ReadAff(aff, failed.error))
    return failed;
  expander.ReadDic(dic);
  return expander.Finish();
}

} // namespace verbalyn
