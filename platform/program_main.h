// The program's entry as the device calls it: a program defines WinMain, links the
// verbalyn_program_main library, and the device's start-up calls it with the module's handle and
// the command line.
#pragma once

#include <string>

#include "platform/types.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

namespace verbalyn::device {
// The command line the device hands to WinMain: the host's arguments after the program's name,
// joined by blanks, an argument with a blank in it quoted.
std::u16string CommandLineOf(int argc, char** argv);
} // namespace verbalyn::device
