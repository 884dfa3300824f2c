// A program with the process's settings object: prints the Roman numeral option it found when
// it started and flips it, for the next start to find if the exit saved it.
#include <cstdio>

#include "settings/process_settings.h"

int main() {
  verbalyn::SpellSettings& settings = verbalyn::ProcessSettings();
  std::printf("%u %d\n", static_cast<unsigned>(settings.ignoreRoman), settings.languageCount);
  settings.ignoreRoman = settings.ignoreRoman != 0 ? 0 : 1;
  return 0;
}
