// The markup of HTML and XML, read a character at a time so that it may go on from line to
// line: tags and their attributes (the values of alt and title are text to check), comments,
// declarations (<!DOCTYPE>, <?xml?>), entities, and the contents of script and style elements.
// The HTML filter is this alone; the Markdown filter uses it for the HTML inside Markdown.
#pragma once

#include <cstddef>
#include <span>
#include <string>

namespace verbalyn::filters {

class HtmlMarkup {
public:
  // Inside a tag, comment, declaration or script or style element: the next text goes on in it.
  bool Open() const { return state_ != State::Text; }

  // Blanks the markup that is open, or that begins at `text[at]` ('<' before a letter, '/', '!'
  // or '?'; an entity such as &nbsp; &#233; &#x20;), and returns where it ends: past its last
  // character, or text.size() when it goes on. Where no markup is open or begins, nothing is
  // blanked and the answer is at + 1.
  std::size_t Blank(std::span<char> text, std::size_t at);

  // Closes a tag left open (Markdown ends one at a blank line); comments and script stay open.
  void CloseTag();
  // The line has ended: "--" and ">" on two lines do not end a comment.
  void EndLine() { dashes_ = 0; }

  // The length of the entity at `text[at]`, its ';' included; 0 when there is none.
  static std::size_t EntityLength(std::span<const char> text, std::size_t at);

private:
  enum class State {
    Text,
    TagName,
    Tag, // between attributes
    AttributeName,
    AfterAttributeName,
    BeforeValue,
    QuotedValue,
    UnquotedValue,
    Comment,
    Declaration,
    RawText, // the contents of a script or style element
  };

  std::size_t Begin(std::span<char> text, std::size_t at);
  // A character of an attribute value: kept when the value is text, with its entities blanked.
  std::size_t Value(std::span<char> text, std::size_t at);
  void TagEnded();

  State state_ = State::Text;
  std::string tagName_;       // lower case, cut short: only script and style matter
  std::string attributeName_; // likewise, for alt and title
  std::string rawTextEnd_;    // "script" or "style" inside RawText
  bool closingTag_ = false;
  bool selfClosing_ = false;
  bool checkedValue_ = false; // the value being read is text
  char quote_ = 0;
  int dashes_ = 0; // '-' just read inside a comment
};

} // namespace verbalyn::filters
