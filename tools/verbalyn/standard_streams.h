// The command's standard input, output and error as C++ streams, made on first use. The C++
// library's own std::cin and std::cout are set up at start-up in every program that includes
// <iostream>, locale and all, which costs more memory than a whole `verbalyn list` run; so no file
// of the command includes it, and a command that writes through stdio alone never pays for streams.
#pragma once

#include <istream>
#include <ostream>

namespace verbalyn::tools {

// Over the C library's stdin, stdout and stderr. Output shares the FILEs' buffers, so what goes
// through a stream and what goes through stdio stay in order; input reads ahead, so a command
// reads standard input through the stream or through stdio, not both.
std::istream& StandardInput();
std::ostream& StandardOutput();
std::ostream& StandardError();

} // namespace verbalyn::tools
