// The headless device fixture.
#include "tests/platform/device_fixture.h"

#include "platform/shell_api.h"

namespace verbalyn::testing {

namespace {
// Sets up the headless device and drives it for the tests. Restart builds and installs a device
// over the fixture's data directory, and the destructor removes it. OpenApplication then makes a
// foreground window with a focused edit control, to which the key helpers send input. They pump
// after each input, so its effects can be checked as soon as they return. The remaining helpers
// turn text, selections and menus into values that are easy to compare.
LRESULT TestAppProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProcW(window, message, wParam, lParam);
}
} // namespace

// The operator is made once, outside the device, so that what a test has scripted outlives a
// Restart.
HeadlessDevice::HeadlessDevice() : operator_(std::make_shared<device::ScriptedOperator>()) { Restart(); }

void HeadlessDevice::Restart() {
  // The old device goes before the new one is constructed, so the two do not work on the same data
  // directory at once.
  device::Device::Install(nullptr);
  device::Device::Options options;
  // Time starts again at 1000 with each restart.
  options.clock = std::make_unique<device::VirtualClock>(1000);
  options.dataDirectory = data_.path();
  device::Device::Install(std::make_unique<device::Device>(std::move(options)));
  device::Device::Get().SetOperator(operator_);
  // Files handed to the shell are not opened on the host during tests.
  device::SetFileOpener([](const std::u16string&) { return false; });
}

// The body runs before the members are destroyed, so the device is gone before its directory is.
HeadlessDevice::~HeadlessDevice() { device::Device::Install(nullptr); }

void DeviceTest::OpenApplication(std::u16string_view text, const char16_t* editClass, DWORD editStyle) {
  WNDCLASSW windowClass{};
  windowClass.lpfnWndProc = TestAppProcedure;
  windowClass.lpszClassName = u"VerbalynTestApp";
  windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClassW(&windowClass);
  app_ = CreateWindowExW(0, u"VerbalynTestApp", u"Test App", WS_VISIBLE, 0, 0, 240, 294, nullptr, nullptr,
                         nullptr, nullptr);
  ASSERT_NE(app_, nullptr);
  // A string_view need not end in a zero, so a terminated copy is made for CreateWindowExW.
  const std::u16string initial(text);
  edit_ = CreateWindowExW(0, editClass, initial.c_str(), WS_CHILD | WS_VISIBLE | editStyle, 0, 0, 240, 294,
                          app_, reinterpret_cast<HMENU>(100), nullptr, nullptr);
  ASSERT_NE(edit_, nullptr);
  SetForegroundWindow(app_);
  SetFocus(edit_);
  Pump();
}

void DeviceTest::Press(BYTE vk) {
  device::PressKey(vk);
  Pump();
}

void DeviceTest::Hold(BYTE vk) {
  device::HoldKey(vk);
  Pump();
}

void DeviceTest::Release(BYTE vk) {
  device::ReleaseKey(vk);
  Pump();
}

void DeviceTest::Type(std::u16string_view text) {
  device::TypeText(text);
  Pump();
}

std::u16string DeviceTest::Text(HWND window) {
  const int length = GetWindowTextLengthW(window);
  // The extra unit holds the terminator, and the resize below drops it: a text of 5 is read into 6
  // units and cut back to 5.
  std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
  const int copied = GetWindowTextW(window, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied));
  return text;
}

std::pair<int, int> DeviceTest::Selection(HWND window) {
  DWORD start = 0, end = 0;
  // The pointers deliver full 32-bit positions, where the message's return value packs each into
  // 16 bits.
  SendMessageW(window, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  return {static_cast<int>(start), static_cast<int>(end)};
}

std::vector<std::string> DeviceTest::MenuItems(HMENU menu) {
  std::vector<std::string> items;
  for (int i = 0; i < GetMenuItemCount(menu); ++i) {
    WCHAR text[260] = {};
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STRING | MIIM_STATE | MIIM_TYPE;
    info.dwTypeData = text;
    // The call overwrites cch with the text's length, so it must be set anew for each item.
    info.cch = 260;
    GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
    // Separators are tested first, so a grayed one still reads as "-".
    if (info.fType & MFT_SEPARATOR)
      items.push_back("-");
    else if (info.fState & MFS_GRAYED)
      items.push_back("[" + Narrow(text) + "]");
    else
      items.push_back(Narrow(text));
  }
  return items;
}

std::string Narrow(std::u16string_view text) {
  std::string out;
  // Each UTF-16 unit outside ASCII gives one '?', so a surrogate pair gives two.
  for (char16_t c : text)
    out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

} // namespace verbalyn::testing
