// `verbalyn list`: the misspelled words of files, one a line, streaming through fixed buffers.
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "tools/verbalyn/check_commands.h"
#include "tools/verbalyn/engine_text.h"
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

[[nodiscard]] bool ListStream(std::FILE* file, Lister& lister, TextEncoding encoding) {
  EngineTextDecoder decoder(encoding);
  std::string text;
  char block[kBlockSize];
  for (;;) {
    const std::size_t n = std::fread(block, 1, sizeof block, file);
    if (n > 0) {
      decoder.Decode(std::string_view(block, n), text);
      lister.Feed(text, Lister::Input::Continues, decoder.Resolved());
    }
    if (n < sizeof block) {
      if (std::ferror(file))
        return false;
      decoder.Finish(text);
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
    return 2;
  }
  Lister lister(speller);
  if (options.operands.empty()) {
    if (!ListStream(stdin, lister, options.encoding)) {
      StandardError() << "verbalyn: cannot read standard input: " << std::strerror(errno) << "\n";
      return 2;
    }
  }
  for (const std::string& path : options.operands) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
      StandardError() << "verbalyn: cannot read '" << path << "': " << std::strerror(errno) << "\n";
      return 2;
    }
    const bool ok = ListStream(file, lister, options.encoding);
    const int savedErrno = errno;
    std::fclose(file);
    if (!ok) {
      StandardError() << "verbalyn: cannot read '" << path << "': " << std::strerror(savedErrno) << "\n";
      return 2;
    }
  }
  if (std::fflush(stdout) != 0)
    return 2;
  return options.fail && lister.Found() > 0 ? 1 : 0;
}

} // namespace verbalyn::tools
