// A headless device with a small English dictionary and the settings pointing at it, for the
// spell-check run: helpers to read the popup menus and to choose in them as a person would.
#pragma once

#include <string>
#include <vector>

#include "settings/spell_settings.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {

class RunTest : public DeviceTest {
protected:
  RunTest();

  // The next menu (every next menu with Repeat::Always) chooses the item with `text`, or is
  // dismissed when `text` is empty; what it showed goes into menus_.
  void ChooseNext(std::string text,
                  device::ScriptedOperator::Repeat repeat = device::ScriptedOperator::Repeat::Once);
  // The next message box containing `text` is answered with `answer`.
  void AnswerNext(std::u16string text, int answer);
  // Every message box text seen so far, in order.
  std::vector<std::string> Boxes();
  // Points `settings` at the test's dictionaries.
  void UseDictionaries(SpellSettings& settings);
  std::string UserDictionary() const { return DataDirectory().Read("user.udr"); }

  SpellSettings settings_;
  std::vector<std::vector<std::string>> menus_;
};

} // namespace verbalyn::testing
