// The character-level reading of HTML markup.
#include "filters/html_markup.h"

#include "filters/line_characters.h"

namespace verbalyn::filters {

namespace {

constexpr std::size_t kNameKept = 8;
constexpr std::size_t kLongestEntity = 32;

bool IsHexDigit(char c) { return IsAsciiDigit(c) || (LowerAscii(c) >= 'a' && LowerAscii(c) <= 'f'); }

// A name stops growing at nine characters, since the size is tested before the push. That is
// longer than script, style, alt and title, so a longer name cannot be cut down into one of them.
void Keep(std::string& name, char c) {
  if (name.size() <= kNameKept)
    name.push_back(LowerAscii(c));
}

// Whether `text` holds `word` at `at`, ASCII letter case aside.
bool HoldsAt(std::span<const char> text, std::size_t at, std::string_view word) {
  // `at` must not lie past the end, or the subtraction wraps. `word` must be given in lower case,
  // as only the text is folded.
  if (text.size() - at < word.size())
    return false;
  for (std::size_t k = 0; k < word.size(); ++k) {
    if (LowerAscii(text[at + k]) != word[k])
      return false;
  }
  return true;
}

} // namespace

// The whole entity must fit in 32 characters and hold at least one digit or letter before its ';':
// &#233; gives 6, &#x; gives 0.
std::size_t HtmlMarkup::EntityLength(std::span<const char> text, std::size_t at) {
  if (at >= text.size() || text[at] != '&')
    return 0;
  const std::size_t limit = std::min(text.size(), at + kLongestEntity);
  std::size_t i = at + 1;
  if (i < limit && text[i] == '#') {
    ++i;
    const bool hex = i < limit && (text[i] == 'x' || text[i] == 'X');
    if (hex)
      ++i;
    const std::size_t digits = i;
    while (i < limit && (hex ? IsHexDigit(text[i]) : IsAsciiDigit(text[i])))
      ++i;
    if (i == digits)
      return 0;
  } else {
    if (i >= limit || !IsAsciiLetter(text[i]))
      return 0;
    while (i < limit && (IsAsciiLetter(text[i]) || IsAsciiDigit(text[i])))
      ++i;
  }
  return i < limit && text[i] == ';' ? i + 1 - at : 0;
}

// An open declaration ends here too, not just a tag.
void HtmlMarkup::CloseTag() {
  if (state_ != State::Comment && state_ != State::RawText)
    state_ = State::Text;
}

std::size_t HtmlMarkup::Begin(std::span<char> text, std::size_t at) {
  if (text[at] == '&') {
    const std::size_t length = EntityLength(text, at);
    BlankRange(text, at, at + length);
    return at + (length == 0 ? 1 : length);
  }
  if (text[at] != '<' || at + 1 >= text.size())
    return at + 1;
  const char next = text[at + 1];
  std::size_t opened = 0;
  closingTag_ = false;
  selfClosing_ = false;
  tagName_.clear();
  // Tested ahead of the '!' below, which would take a comment for a declaration and end it at its
  // first '>'.
  if (HoldsAt(text, at, "<!--")) {
    state_ = State::Comment;
    dashes_ = 0;
    opened = 4;
  } else if (next == '!' || next == '?') {
    state_ = State::Declaration;
    opened = 2;
  } else if (next == '/' && at + 2 < text.size() && IsAsciiLetter(text[at + 2])) {
    state_ = State::TagName;
    closingTag_ = true;
    opened = 2;
  } else if (IsAsciiLetter(next)) {
    state_ = State::TagName;
    opened = 1;
  } else {
    return at + 1;
  }
  BlankRange(text, at, at + opened);
  return at + opened;
}

// The name of a closing tag is read into tagName_ too, so without closingTag_ the end of a script
// would begin raw text again.
void HtmlMarkup::TagEnded() {
  if (!closingTag_ && !selfClosing_ && (tagName_ == "script" || tagName_ == "style")) {
    state_ = State::RawText;
    rawTextEnd_ = "</" + tagName_;
  } else {
    state_ = State::Text;
  }
}

std::size_t HtmlMarkup::Value(std::span<char> text, std::size_t at) {
  if (!checkedValue_) {
    text[at] = ' ';
    return at + 1;
  }
  // EntityLength answers 0 for an ordinary character, which makes the range empty and leaves the
  // character as text to check.
  const std::size_t entity = EntityLength(text, at);
  BlankRange(text, at, at + entity);
  return at + (entity == 0 ? 1 : entity);
}

// Runs the states until the markup or the text ends; state_ and the names carry an unfinished tag
// over to the next call. A state that leaves text[i] unread hands it to another that consumes it
// within two further steps, so the loop always comes to an end.
std::size_t HtmlMarkup::Blank(std::span<char> text, std::size_t at) {
  std::size_t i = at;
  if (state_ == State::Text) {
    if (i >= text.size())
      return i;
    i = Begin(text, i);
    if (state_ == State::Text)
      return i;
  }
  while (i < text.size() && state_ != State::Text) {
    // Copied first, because several cases overwrite text[i] with a space before they test the
    // character.
    const char c = text[i];
    switch (state_) {
    case State::Text:
      break;
    case State::Comment:
      text[i++] = ' ';
      // dashes_ is the run of '-' directly before c, so three dashes and a '>' end the comment as
      // well as two do, and one does not.
      if (c == '>' && dashes_ >= 2)
        state_ = State::Text;
      dashes_ = c == '-' ? dashes_ + 1 : 0;
      break;
    case State::Declaration:
      text[i++] = ' ';
      if (c == '>')
        state_ = State::Text;
      break;
    case State::RawText:
      if (c == '<' && HoldsAt(text, i, rawTextEnd_)) {
        // Just the "</" is blanked here; TagName then reads the name, so the closing tag passes
        // through the same states as other tags up to its '>'.
        BlankRange(text, i, i + 2);
        i += 2;
        state_ = State::TagName;
        closingTag_ = true;
        tagName_.clear();
      } else {
        text[i++] = ' ';
      }
      break;
    case State::TagName:
      if (IsLineSpace(c) || c == '/' || c == '>') {
        state_ = State::Tag;
      } else {
        Keep(tagName_, c);
        text[i++] = ' ';
      }
      break;
    case State::Tag:
      if (c == '>') {
        text[i++] = ' ';
        TagEnded();
      } else if (c == '/' || IsLineSpace(c)) {
        // A space after the '/' takes the mark back, so the tag counts as self-closing when the
        // '/' stands directly before the '>'.
        selfClosing_ = c == '/';
        text[i++] = ' ';
      } else {
        selfClosing_ = false;
        attributeName_.clear();
        state_ = State::AttributeName;
      }
      break;
    case State::AttributeName:
      if (c == '=') {
        text[i++] = ' ';
        state_ = State::BeforeValue;
      } else if (IsLineSpace(c)) {
        text[i++] = ' ';
        state_ = State::AfterAttributeName;
      } else if (c == '>' || c == '/') {
        state_ = State::Tag;
      } else {
        Keep(attributeName_, c);
        text[i++] = ' ';
      }
      break;
    case State::AfterAttributeName:
      if (IsLineSpace(c)) {
        text[i++] = ' ';
      } else if (c == '=') {
        text[i++] = ' ';
        state_ = State::BeforeValue;
      } else {
        state_ = State::Tag;
      }
      break;
    case State::BeforeValue:
      checkedValue_ = attributeName_ == "alt" || attributeName_ == "title";
      if (IsLineSpace(c)) {
        text[i++] = ' ';
      } else if (c == '"' || c == '\'') {
        quote_ = c;
        text[i++] = ' ';
        state_ = State::QuotedValue;
      } else if (c == '>') {
        state_ = State::Tag;
      } else {
        state_ = State::UnquotedValue;
      }
      break;
    case State::QuotedValue:
      // Inside quotes a '>' belongs to the value and does not end the tag.
      if (c == quote_) {
        text[i++] = ' ';
        state_ = State::Tag;
      } else {
        i = Value(text, i);
      }
      break;
    case State::UnquotedValue:
      // A '/' is part of an unquoted value, so one at its end does not make the tag self-closing.
      if (IsLineSpace(c) || c == '>') {
        state_ = State::Tag;
      } else {
        i = Value(text, i);
      }
      break;
    }
  }
  return i;
}

} // namespace verbalyn::filters
