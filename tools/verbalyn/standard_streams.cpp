// Streams over the C library's standard files, through libstdc++'s extensions: output shares the
// FILE's buffer (stdio_sync_filebuf), input reads standard input in blocks of its own
// (stdio_filebuf), as the ispell pipe reads a whole document line by line.
#include "tools/verbalyn/standard_streams.h"

#include <cstdio>
#include <ext/stdio_filebuf.h>
#include <ext/stdio_sync_filebuf.h>

namespace verbalyn::tools {

namespace {

struct InputStream {
  InputStream() : buffer(stdin, std::ios::in, 64 * 1024), stream(&buffer) {}
  __gnu_cxx::stdio_filebuf<char> buffer;
  std::istream stream;
};

struct OutputStream {
  explicit OutputStream(std::FILE* file) : buffer(file), stream(&buffer) {}
  __gnu_cxx::stdio_sync_filebuf<char> buffer;
  std::ostream stream;
};

// Made once and never destroyed, so that a destructor running at exit may still report.
std::ostream& Over(std::FILE* file) { return (new OutputStream(file))->stream; }

} // namespace

std::istream& StandardInput() {
  // Nothing else reads standard input where the stream does, so it may read ahead.
  static std::istream& in = (new InputStream)->stream;
  return in;
}

std::ostream& StandardOutput() {
  static std::ostream& out = Over(stdout);
  return out;
}

std::ostream& StandardError() {
  static std::ostream& err = Over(stderr);
  return err;
}

} // namespace verbalyn::tools
