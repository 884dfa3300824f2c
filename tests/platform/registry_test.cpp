// The registry: values and keys that survive a new device, enumeration, two writers on one file,
// damaged files, and the text the files hold.
#include <algorithm>
#include <filesystem>

#include "platform/registry_api.h"
#include "platform/registry_store.h"
#include "tests/platform/device_fixture.h"

namespace verbalyn::testing {
namespace {

// Tests work through the registry calls on the installed device and then look at the same data
// from the other side, as the raw .reg files in the data directory. Some write those files first
// and check what the calls make of them.
class RegistryTest : public DeviceTest {
protected:
  // A new device on the same data directory, as after a restart.
  void Restart() {
    device::Device::Options options;
    options.clock = std::make_unique<device::VirtualClock>(0);
    // Only the directory is carried over, so what the tests find after a restart has to come from
    // the files. Keys are closed before and opened again after.
    options.dataDirectory = DataDirectory().path();
    device::Device::Install(std::make_unique<device::Device>(std::move(options)));
  }
  // Creates the missing keys along the path as well. The caller receives an open key; a failure is
  // recorded as a test failure, and the handle may then be null.
  static HKEY Create(HKEY root, const char16_t* path) {
    HKEY key = nullptr;
    DWORD disposition = 0;
    EXPECT_EQ(RegCreateKeyExW(root, path, 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                              &disposition),
              ERROR_SUCCESS);
    return key;
  }
  // The size is in bytes and includes the terminator: "English" has 7 units, so (7 + 1) * 2 = 16.
  // The text must therefore be followed by a terminator in memory, as a literal is, although a
  // view does not promise one.
  static void SetText(HKEY key, const char16_t* name, std::u16string_view text) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(text.data()),
                             static_cast<DWORD>((text.size() + 1) * 2)),
              ERROR_SUCCESS);
  }
  static void SetDword(HKEY key, const char16_t* name, DWORD value) {
    EXPECT_EQ(RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4),
              ERROR_SUCCESS);
  }
  // Any failed query gives "<missing>", including a text too long for the 260 units. The zeroed
  // buffer keeps the result terminated.
  static std::u16string GetText(HKEY key, const char16_t* name) {
    WCHAR buffer[260] = {};
    DWORD size = sizeof buffer;
    DWORD type = 0;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(buffer), &size) != ERROR_SUCCESS)
      return u"<missing>";
    EXPECT_EQ(type, REG_SZ);
    return buffer;
  }
  // Gives the file's bytes as they are on disk, without the registry's own reader in between.
  std::string File(const char* name) const { return DataDirectory().Read(std::string("registry/") + name); }
};

TEST_F(RegistryTest, ValuesAndSubkeysSurviveANewDevice) {
  HKEY settings = Create(HKEY_CURRENT_USER, u"Software\\Quorvane\\Verbalyn\\Settings");
  SetDword(settings, u"IgnoreNumbers", 0);
  // The path is relative to the open settings key, and both of its levels are created in one call.
  HKEY english = Create(settings, u"Languages\\English");
  SetText(english, nullptr, u"English");
  SetText(english, u"MainDictionary", u"/opt/verbalyn/English.vld");
  HKEY shell = Create(HKEY_LOCAL_MACHINE, u"Software\\Quorvane\\Verbalyn");
  SetDword(shell, u"HotKey", 117);
  RegCloseKey(settings);
  RegCloseKey(english);
  RegCloseKey(shell);

  Restart();
  HKEY key = nullptr;
  // The last key was created as "English" and is opened as "english": key names are matched
  // without regard to case, and so is the value name "maindictionary" below.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Quorvane\\Verbalyn\\Settings\\Languages\\english", 0,
                          KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, nullptr), u"English");
  EXPECT_EQ(GetText(key, u""), u"English"); // empty name: the default value too
  EXPECT_EQ(GetText(key, u"maindictionary"), u"/opt/verbalyn/English.vld");
  RegCloseKey(key);
  ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quorvane\\Verbalyn", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  DWORD hotKey = 0, size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"HotKey", nullptr, nullptr, reinterpret_cast<BYTE*>(&hotKey), &size),
            ERROR_SUCCESS);
  EXPECT_EQ(hotKey, 117u);
  RegCloseKey(key);
  // The two roots are kept apart.
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software\\Quorvane\\Verbalyn\\Settings", 0, KEY_READ, &key),
            ERROR_FILE_NOT_FOUND);
  // A zero is written out like any other number, with all eight digits, and not dropped as a
  // default.
  EXPECT_NE(File("HKEY_CURRENT_USER.reg").find("\"IgnoreNumbers\"=dword:00000000"), std::string::npos);
  // 117 is 7 * 16 + 5, hence 75 in hexadecimal. The value has to follow directly under its section
  // line.
  EXPECT_NE(File("HKEY_LOCAL_MACHINE.reg")
                .find("[HKEY_LOCAL_MACHINE\\Software\\Quorvane\\Verbalyn]\n\"HotKey\"=dword:00000075"),
            std::string::npos);
}

TEST_F(RegistryTest, EnumerationOrderAndInfoLengths) {
  HKEY languages = Create(HKEY_CURRENT_USER, u"Software\\Quorvane\\Verbalyn\\Settings\\Languages");
  // The keys are created out of order and with mixed case, so the sorted result below cannot come
  // from the order of creation or from comparing raw character codes.
  for (const char16_t* name : {u"french", u"English", u"German (Swiss)"})
    RegCloseKey(Create(languages, name));
  DWORD count = 0, longest = 0;
  ASSERT_EQ(RegQueryInfoKeyW(languages, nullptr, nullptr, nullptr, &count, &longest, nullptr, nullptr,
                             nullptr, nullptr, nullptr, nullptr),
            ERROR_SUCCESS);
  EXPECT_EQ(count, 3u);
  // "German (Swiss)" has 14 characters; the terminator is not counted.
  EXPECT_EQ(longest, 14u);
  std::vector<std::u16string> names;
  for (DWORD index = 0;; ++index) {
    WCHAR name[15];
    // Goes in as the room in the buffer and comes back as the length without the terminator, so it
    // must be set again for each call. 15 is the longest name plus its terminator.
    DWORD length = 15;
    const LONG result = RegEnumKeyExW(languages, index, name, &length, nullptr, nullptr, nullptr, nullptr);
    if (result != ERROR_SUCCESS) {
      // The loop has no bound of its own and stops at the first error; this makes sure that the
      // error was the end of the list.
      EXPECT_EQ(result, ERROR_NO_MORE_ITEMS);
      break;
    }
    EXPECT_EQ(length, std::u16string(name).size());
    names.emplace_back(name);
  }
  // Ignoring case, "french" stands between the other two. By character code the capitals would
  // come first and "french" last.
  EXPECT_EQ(names, (std::vector<std::u16string>{u"English", u"french", u"German (Swiss)"}));
  WCHAR small[14];
  DWORD length = 14; // no room for the terminator of the longest name
  // Index 2 is "German (Swiss)", the last in sorted order.
  EXPECT_EQ(RegEnumKeyExW(languages, 2, small, &length, nullptr, nullptr, nullptr, nullptr), ERROR_MORE_DATA);
}

TEST_F(RegistryTest, ShortBufferIsLeftAloneAndTheSizeReported) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Test");
  SetText(key, u"Language", u"A language name longer than thirty units");
  WCHAR buffer[30];
  std::fill(std::begin(buffer), std::end(buffer), u'x');
  // 30 units make 60 bytes, too few for the text set above.
  DWORD size = sizeof buffer;
  EXPECT_EQ(RegQueryValueExW(key, u"Language", nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size),
            ERROR_MORE_DATA);
  // The text has 40 units, so with its terminator it needs 41 * 2 = 82 bytes. A caller can
  // allocate that much and ask again.
  EXPECT_EQ(size, 82u);
  // Nothing is copied in part: the filling is still there.
  EXPECT_EQ(buffer[0], u'x');
  DWORD value = 7;
  size = 4;
  EXPECT_EQ(RegQueryValueExW(key, u"Absent", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_FILE_NOT_FOUND);
  // A caller may put its default in the variable before the query, since a missing value leaves it
  // as it was.
  EXPECT_EQ(value, 7u);
}

TEST_F(RegistryTest, WriteFaultFailsTheChosenValuesOnly) {
  HKEY key = Create(HKEY_CURRENT_USER, u"Software\\Quorvane\\Verbalyn\\Settings");
  // The function is asked by value name, so a single value can be made to fail while others in the
  // same key are written.
  device::SetRegistryWriteFault([](std::u16string_view name) { return name == u"IgnoreCaps"; });
  DWORD one = 1;
  EXPECT_EQ(RegSetValueExW(key, u"IgnoreCaps", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), 4),
            ERROR_WRITE_FAULT);
  SetDword(key, u"CheckAll", 1);
  // An empty function takes the fault away, and the write that failed before now succeeds.
  device::SetRegistryWriteFault({});
  SetDword(key, u"IgnoreCaps", 1);
}

TEST_F(RegistryTest, ClassesRootIsReadOnly) {
  HKEY key = nullptr;
  // Refused even for a key that does not exist yet; the root gets its contents only from its file.
  EXPECT_EQ(
      RegCreateKeyExW(HKEY_CLASSES_ROOT, u"http", 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_ACCESS_DENIED);
  DataDirectory().Write("registry/HKEY_CLASSES_ROOT.reg", "Windows Registry Editor Version 5.00\n\n"
                                                          "[HKEY_CLASSES_ROOT\\http\\Shell\\Open\\Command]\n"
                                                          "@=\"/usr/bin/browser %1\"\n");
  // The file was written after the device had already been asked about this root, and its contents
  // are found all the same.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CLASSES_ROOT, u"http\\Shell\\Open\\Command", 0, KEY_READ, &key),
            ERROR_SUCCESS);
  EXPECT_EQ(GetText(key, nullptr), u"/usr/bin/browser %1");
  EXPECT_EQ(RegSetValueExW(key, nullptr, 0, REG_SZ, nullptr, 0), ERROR_ACCESS_DENIED);
}

TEST_F(RegistryTest, TwoWritersOfOneFileKeepEachOthersKeys) {
  // Two stores on one file stand for two processes: each change lands on top of the other's.
  const std::string path = DataDirectory().File("shared.reg");
  device::RegistryStore first(path, u"HKEY_CURRENT_USER");
  device::RegistryStore second(path, u"HKEY_CURRENT_USER");
  // Both stores read before either writes, so each has seen the file without the other's key.
  // Writing back from that state would lose a key.
  first.Read([](const device::RegistryKey&) {});
  second.Read([](const device::RegistryKey&) {});
  ASSERT_TRUE(first.Change([](device::RegistryKey& root) {
    root.ChildOrNew(u"One");
    return true;
  }));
  ASSERT_TRUE(second.Change([](device::RegistryKey& root) {
    root.ChildOrNew(u"Two");
    return true;
  }));
  bool both = false;
  // The first store has to notice that the file changed since its own write, or it would miss
  // "Two".
  first.Read([&](const device::RegistryKey& root) { both = root.Child(u"One") && root.Child(u"Two"); });
  EXPECT_TRUE(both);
}

TEST_F(RegistryTest, DamagedValueIsLeftOutAloneReportedOnceAndTheFileKeptAside) {
  std::filesystem::create_directories(DataDirectory().File("registry"));
  DataDirectory().Write("registry/HKEY_CURRENT_USER.reg", "Windows Registry Editor Version 5.00\n\n"
                                                          "[HKEY_CURRENT_USER\\Settings]\n"
                                                          "\"IgnoreNumbers\"=dword:zzzz\n"
                                                          "\"CheckAll\"=dword:00000000\n\n"
                                                          "[HKEY_CURRENT_USER\\Settings\\Languages]\n"
                                                          "\"Language\"=\"French\"\n");
  ::testing::internal::CaptureStderr();
  // Checks that the sound values are there and the damaged one is absent. It opens and closes its
  // own keys, so it can also run after Restart.
  auto readBack = [&] {
    HKEY languages = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Settings\\Languages", 0, KEY_READ, &languages),
              ERROR_SUCCESS);
    EXPECT_EQ(GetText(languages, u"Language"), u"French");
    RegCloseKey(languages);
    HKEY settings = nullptr;
    EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Settings", 0, KEY_READ, &settings), ERROR_SUCCESS);
    // Starts at 7 so that the expected 0 can only come from the file.
    DWORD value = 7, size = 4;
    EXPECT_EQ(
        RegQueryValueExW(settings, u"CheckAll", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 0u);
    EXPECT_EQ(RegQueryValueExW(settings, u"IgnoreNumbers", nullptr, nullptr, reinterpret_cast<BYTE*>(&value),
                               &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(settings);
  };
  readBack();
  // The second pass must find the same values without a second report.
  readBack();
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("damaged (line 4: a dword value"), std::string::npos) << said;
  // Each report ends in a newline, so one newline means one report.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << "reported more than once: " << said;
  // The file as it was found, bad line included, is kept under the added ending, so nothing is
  // lost to the repair.
  EXPECT_NE(File("HKEY_CURRENT_USER.reg.damaged").find("dword:zzzz"), std::string::npos);
  // The sound part took the file's place, so that the next process reads it too.
  EXPECT_EQ(File("HKEY_CURRENT_USER.reg").find("zzzz"), std::string::npos);
  ::testing::internal::CaptureStderr();
  // A fresh device reads the repaired file, so it has nothing to report.
  Restart();
  readBack();
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST_F(RegistryTest, ZeroLengthFileIsDamagedAndAMissingOneEmpty) {
  std::filesystem::create_directories(DataDirectory().File("registry"));
  DataDirectory().Write("registry/HKEY_CURRENT_USER.reg", "");
  ::testing::internal::CaptureStderr();
  HKEY key = nullptr;
  // Both roots answer alike, whether the file is empty or missing; only the report on stderr tells
  // the two cases apart.
  EXPECT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Software", 0, KEY_READ, &key), ERROR_FILE_NOT_FOUND);
  const std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("HKEY_CURRENT_USER.reg is damaged (line 1: an empty file)"), std::string::npos) << said;
  EXPECT_EQ(said.find("HKEY_LOCAL_MACHINE"), std::string::npos) << "a missing file is no damage: " << said;
  EXPECT_TRUE(std::filesystem::exists(DataDirectory().File("registry/HKEY_CURRENT_USER.reg.damaged")));
  // With nothing sound to save, no new file is written in place of the one set aside.
  EXPECT_FALSE(std::filesystem::exists(DataDirectory().File("registry/HKEY_CURRENT_USER.reg")));
}

TEST(RegistryText, FormsOfValuesRoundTrip) {
  // Covers the default value, escaped quotes and backslashes, a comment, bytes continued on a
  // second line, a typed hex value and names outside ASCII. The hex(2) bytes are "A" and a
  // terminator in little-endian UTF-16.
  const std::string text = "Windows Registry Editor Version 5.00\n\n"
                           "; a comment\n"
                           "[HKEY_CURRENT_USER\\A\\B]\n"
                           "@=\"default \\\"quoted\\\" \\\\ text\"\n"
                           "\"Number\"=dword:0000002a\n"
                           "\"Bytes\"=hex:01,02,\\\n"
                           "  03\n"
                           "\"Expand\"=hex(2):41,00,00,00\n"
                           "\"Café\"=\"naïve\"\n"
                           "\n[HKEY_CURRENT_USER\\Empty]\n";
  device::RegistryDamage damage;
  auto tree = device::ParseRegistryText(text, u"HKEY_CURRENT_USER", damage);
  ASSERT_FALSE(damage.Found()) << damage.line << ": " << damage.reason;
  device::RegistryKey* b = tree->Child(u"a")->Child(u"b");
  ASSERT_NE(b, nullptr);
  // The default value counts along with the four named ones; the comment line adds nothing.
  EXPECT_EQ(b->values.size(), 5u);
  EXPECT_EQ(b->Value(u"bytes")->data, (std::vector<BYTE>{1, 2, 3}));
  // 0x2a is 42, stored with the lowest byte first.
  EXPECT_EQ(b->Value(u"Number")->data, (std::vector<BYTE>{42, 0, 0, 0}));
  EXPECT_EQ(b->Value(u"Expand")->type, REG_EXPAND_SZ);
  EXPECT_NE(tree->Child(u"Empty"), nullptr);
  auto again = device::ParseRegistryText(device::FormatRegistryText(*tree, u"HKEY_CURRENT_USER"),
                                         u"HKEY_CURRENT_USER", damage);
  ASSERT_FALSE(damage.Found());
  // The trees are compared and not the texts, so the formatter is free to lay out its lines
  // differently as long as keys and values come back the same.
  EXPECT_TRUE(again->SameAs(*tree));
}

TEST(RegistryText, DamageStaysOnItsLines) {
  // Each damaged snippet sits in key A after a sound value; a sound key follows. The snippet's
  // lines alone are lost: a damaged value with its continuation, a damaged section with the
  // values that would belong to it.
  const struct {
    const char* snippet;
    int line;
  } cases[] = {
      {"\"Unclosed=\"x\"", 4},
      {"\"N\"=dword:123456789", 4},
      {"\"N\"=dword:zzzz", 4},
      {"\"N\"=hex:1,2", 4},
      {"\"N\"=hex:01,\\\n  zz,\\\n  03", 4},
      {"\"N\"=hex(zz):01", 4},
      {"\"N\"=\"bad \\n escape\"", 4},
      {"\"N\"=\"no end", 4},
      {"\"N\"=\"\xff\"", 4},
      {"\"N\"=sz:unknown", 4},
      {"nonsense", 4},
      {"[HKEY_CURRENT_USER\\Open\n\"Lost\"=dword:1\n\"Gone\"=hex:01,\\\n  02", 4},
      {"[HKEY_LOCAL_MACHINE\\Other]\n\"Lost\"=dword:1", 4},
      {"[HKEY_CURRENT_USER\\A\\\\B]\n\"Lost\"=dword:1", 4},
      {"[-HKEY_CURRENT_USER\\Gone]\n\"Lost\"=dword:1", 5},
  };
  for (const auto& c : cases) {
    const std::string text = std::string("Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER\\A]\n"
                                         "\"Before\"=\"x\"\n") +
                             c.snippet + "\n[HKEY_CURRENT_USER\\Sound]\n\"Kept\"=dword:00000001\n";
    device::RegistryDamage damage;
    auto tree = device::ParseRegistryText(text, u"HKEY_CURRENT_USER", damage);
    ASSERT_TRUE(tree) << c.snippet;
    EXPECT_TRUE(damage.Found()) << c.snippet;
    EXPECT_EQ(damage.line, c.line) << c.snippet;
    // Just "A" and "Sound": no key may be left over from a damaged section line.
    EXPECT_EQ(tree->subkeys.size(), 2u) << c.snippet;
    const device::RegistryKey* a = tree->Child(u"A");
    ASSERT_NE(a, nullptr) << c.snippet;
    // Only "Before" remains. Values under a damaged section must not slip into A, the last sound
    // section above them.
    EXPECT_EQ(a->values.size(), 1u) << c.snippet;
    // The doubled backslash in A\\B makes an empty key name, and such a path must not create part
    // of itself under A.
    EXPECT_TRUE(a->subkeys.empty()) << c.snippet;
    device::RegistryKey* sound = tree->Child(u"Sound");
    ASSERT_NE(sound, nullptr) << c.snippet;
    EXPECT_NE(sound->Value(u"Kept"), nullptr) << c.snippet;
  }

  // A torn header: what follows is still read.
  device::RegistryDamage damage;
  auto torn = device::ParseRegistryText("Windows Registry Edit\n[HKEY_CURRENT_USER\\T]\n\"Kept\"=dword:2\n",
                                        u"HKEY_CURRENT_USER", damage);
  EXPECT_EQ(damage.line, 1);
  ASSERT_NE(torn->Child(u"T"), nullptr);
  EXPECT_NE(torn->Child(u"T")->Value(u"Kept"), nullptr);
  // Texts that hold no registry file at all.
  for (const char* text : {"", "no header\n", "\n; only a comment\n"}) {
    // A tree is returned even when nothing could be read, so callers get an empty registry and not
    // a null pointer.
    EXPECT_TRUE(device::ParseRegistryText(text, u"HKEY_CURRENT_USER", damage)->subkeys.empty()) << text;
    EXPECT_TRUE(damage.Found()) << text;
  }
  std::string deep = "Windows Registry Editor Version 5.00\n[HKEY_CURRENT_USER";
  // Builds a single path of 600 keys, each named "k".
  for (int i = 0; i < 600; ++i)
    deep += "\\k";
  deep += "]\n";
  // The path is refused as a whole and not cut at the limit, so not even its first key appears.
  EXPECT_TRUE(device::ParseRegistryText(deep, u"HKEY_CURRENT_USER", damage)->subkeys.empty());
  EXPECT_EQ(damage.reason, "keys nested too deep");
}

} // namespace
} // namespace verbalyn::testing
