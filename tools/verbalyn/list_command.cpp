// `verbalyn list`: the misspelled words of files, one a line, streaming through fixed buffers;
// markup, where the text has any, is blanked line by line before the words are checked.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

#include "filters/markup_filter.h"
#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/engine_text.h"
#include "tools/verbalyn/exit_codes.h"
#include "tools/verbalyn/standard_streams.h"

namespace verbalyn::tools {

namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

bool EndsToken(unsigned char c) { return c <= 0x20 || c == 0xA0 || std::strchr("()*+<=>[]{}", c) != nullptr; }

class Lister {
public:
  explicit Lister(Speller& speller) : speller_(speller) {}

  // Whether more text follows what has been read.
  enum class Input { Continues, Ended };

  // Checks what can be checked of `text` now and, while the input continues, keeps the
  // unfinished token for later; words go out in `encoding`. A token longer than the engine
  // takes in one piece is accepted, as Speller::Check accepts it, and dropped as it comes in,
  // so that it is never held whole.
  void Feed(std::string& text, Input input, TextEncoding encoding) {
    if (skipping_) {
      std::size_t end = 0;
      while (end < text.size() && !EndsToken(static_cast<unsigned char>(text[end])))
        ++end;
      text.erase(0, end);
      skipping_ = text.empty() && input == Input::Continues;
      if (text.empty())
        return;
    }
    std::size_t cut = text.size();
    if (input == Input::Continues) {
      while (cut > 0 && !EndsToken(static_cast<unsigned char>(text[cut - 1])))
        --cut;
      if (cut == 0) {
        // All of it is one token, begun after a separator.
        if (text.size() > kMaxEnginePiece) {
          text.clear();
          skipping_ = true;
        }
        return;
      }
    }
    speller_.Check(std::string_view(text).substr(0, cut), [&](const Misspelling& m) {
      out_ += ToOutput(std::string_view(text).substr(m.offset, m.length), encoding);
      out_ += '\n';
      ++found_;
    });
    text.erase(0, cut);
    std::fwrite(out_.data(), 1, out_.size(), stdout);
    out_.clear();
  }

  std::size_t Found() const { return found_; }

private:
  Speller& speller_;
  std::string out_;
  std::size_t found_ = 0;
  bool skipping_ = false; // inside a token too long to check, whose start has been dropped
};

// Moves the complete lines of `pending` into `out` with their markup blanked, and the line begun
// as well once it is a block long, as a piece of its line; all of it when the input has ended.
void FilterLines(filters::MarkupFilter& filter, std::string& pending, std::string& out, Lister::Input input) {
  std::size_t start = 0;
  for (std::size_t end; (end = pending.find('\n', start)) != std::string::npos; start = end + 1)
    filter.BlankLine(std::span<char>(pending.data() + start, end - start));
  const std::size_t rest = pending.size() - start;
  if (input == Lister::Input::Ended) {
    filter.BlankLine(std::span<char>(pending.data() + start, rest));
    start = pending.size();
  } else if (rest >= kBlockSize) {
    const std::size_t cut = start + filters::PieceCut(std::string_view(pending).substr(start));
    filter.Blank(std::span<char>(pending.data() + start, cut - start), filters::LineEnd::Later);
    start = cut;
  }
  out.append(pending, 0, start);
  pending.erase(0, start);
}

// Plain text goes from the decoder to the lister; with a filter, through it a line at a time.
[[nodiscard]] bool ListStream(std::FILE* file, Lister& lister, TextEncoding encoding,
                              filters::MarkupFilter* filter) {
  EngineTextDecoder decoder(encoding);
  std::string text;
  std::string pending; // decoded and not yet filtered: the line begun
  std::string& decoded = filter != nullptr ? pending : text;
  char block[kBlockSize];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file);
    if (n > 0) {
      decoder.Decode(std::string_view(block, n), decoded);
      if (filter != nullptr)
        FilterLines(*filter, pending, text, Lister::Input::Continues);
      lister.Feed(text, Lister::Input::Continues, decoder.Resolved());
    }
    if (n < sizeof block) {
      if (std::ferror(file))
        return false;
      decoder.Finish(decoded);
      if (filter != nullptr)
        FilterLines(*filter, pending, text, Lister::Input::Ended);
      lister.Feed(text, Lister::Input::Ended, decoder.Resolved());
      return true;
    }
  }
}

} // namespace

int RunList(const CheckOptions& options) {
  Speller speller;
  std::string error;
  if (!speller.Open(options.speller, error)) {
    StandardError() << "verbalyn: " << error << "\n";
    return kExitTrouble;
  }
  Lister lister(speller);
  if (options.operands.empty()) {
    const auto filter = filters::MakeMarkupFilter(options.markup.value_or(filters::MarkupMode::Text));
    if (!ListStream(stdin, lister, options.encoding, filter.get())) {
      StandardError() << "verbalyn: cannot read standard input: " << std::strerror(errno) << "\n";
      return kExitTrouble;
    }
  }
  for (const std::string& path : options.operands) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      StandardError() << "verbalyn: cannot read '" << path << "': " << std::strerror(errno) << "\n";
      return kExitTrouble;
    }
    const auto filter = filters::MakeMarkupFilter(options.markup.value_or(filters::MarkupModeForPath(path)));
    const bool ok = ListStream(file, lister, options.encoding, filter.get());
    const int savedErrno = errno;
    std::fclose(file);
    if (!ok) {
      StandardError() << "verbalyn: cannot read '" << path << "': " << std::strerror(savedErrno) << "\n";
      return kExitTrouble;
    }
  }
  if (std::fflush(stdout) != 0)
    return kExitTrouble;
  return options.fail && lister.Found() > 0 ? kExitFound : kExitFine;
}

} // namespace verbalyn::tools
