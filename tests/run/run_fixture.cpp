// The spell-check run's test fixture.
#include "tests/run/run_fixture.h"

#include "engine/dictionary_builder.h"
#include "platform/device.h"

namespace verbalyn::testing {

namespace {
// Supplies the small dictionary for the spell-check run and plays the person who answers its menus
// and boxes. The constructor writes the dictionary file and points the settings at it, so a test
// can start a run straight away. ChooseNext and AnswerNext only register handlers; these fire
// later, while the run waits in a menu or box, and menus_ collects what each menu showed. The
// words are in byte order, apostrophe and hyphen before the letters, and new ones should keep to
// it.
const std::vector<std::string> kWords = {"'tis",  "-ish", "a",   "again", "bat", "cat", "co-op", "hat",
                                         "hello", "lot",  "mat", "rat",   "see", "the", "them",  "world"};
} // namespace

// The DeviceTest base is constructed before settings_, so DataDirectory() can already be used in
// the initialiser.
RunTest::RunTest() : settings_(Utf16(DataDirectory().File("VerbalynSP.exe"))) {
  DataDirectory().Write("test.vld", BuildMainDictionary(kWords).image);
  UseDictionaries(settings_);
  // With this off the run asks before it goes beyond the selection or the document's end, and
  // tests that expect those questions depend on it.
  settings_.checkAll = 0;
}

void RunTest::UseDictionaries(SpellSettings& settings) {
  StringCchCopyW(settings.MainDictionaryPath(), kPathCapacity, DataDirectory().File16("test.vld").c_str());
  StringCchCopyW(settings.UserDictionaryPath(), kPathCapacity, DataDirectory().File16("user.udr").c_str());
}

void RunTest::ChooseNext(std::string text, device::ScriptedOperator::Repeat repeat) {
  Operator().WhenMenu(
      [this, text](const device::ModalElement& e) {
        // Recorded before any choice is made, so menus_ also holds a menu in which the wanted item
        // was missing.
        menus_.push_back(MenuItems(e.menu));
        if (text.empty()) {
          device::DismissMenu();
          return;
        }
        for (int i = 0; i < GetMenuItemCount(e.menu); ++i) {
          WCHAR item[260] = {};
          MENUITEMINFOW info{};
          info.cbSize = sizeof info;
          info.fMask = MIIM_STRING | MIIM_ID;
          info.dwTypeData = item;
          // Set anew for each item, because GetMenuItemInfoW overwrites it with the length of the
          // text it copied.
          info.cch = 260;
          GetMenuItemInfoW(e.menu, static_cast<UINT>(i), TRUE, &info);
          if (Narrow(item) == text) {
            ASSERT_TRUE(device::ChooseMenuCommand(e, info.wID)) << text;
            return;
          }
        }
        ADD_FAILURE() << "no item " << text;
        device::DismissMenu();
      },
      repeat);
}

void RunTest::AnswerNext(std::u16string text, int answer) {
  Operator().WhenMessageBox(std::move(text),
                            [answer](const device::ModalElement& e) { device::AnswerMessageBox(e, answer); });
}

std::vector<std::string> RunTest::Boxes() {
  std::vector<std::string> boxes;
  for (const auto& e : Operator().Seen())
    if (e.kind == device::ModalElement::Kind::MessageBox)
      boxes.push_back(Narrow(e.text));
  return boxes;
}

} // namespace verbalyn::testing
