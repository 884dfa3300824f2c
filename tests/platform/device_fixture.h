// A headless device for tests: a fresh device with its own data directory and a virtual clock,
// a scripted operator, and on request a foreground application window with a focused edit
// control holding a given text. Keys go through the device's input stream as a person's would.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "platform/device.h"
#include "platform/device_state.h"
#include "platform/operator.h"
#include "tests/support/temp_dir.h"

namespace verbalyn::testing {

// Installs a fresh device for as long as it lives.
class HeadlessDevice {
public:
  HeadlessDevice();
  ~HeadlessDevice();
  HeadlessDevice(const HeadlessDevice&) = delete;
  HeadlessDevice& operator=(const HeadlessDevice&) = delete;

  // A soft reset: a new device over the same data directory (files, registry, folders), with
  // the same operator; every window, hook and timer of the old one is gone.
  void Restart();

  device::Device& Device() { return device::Device::Get(); }
  const TempDir& DataDirectory() const { return data_; }
  device::ScriptedOperator& Operator() { return *operator_; }

private:
  TempDir data_;
  std::shared_ptr<device::ScriptedOperator> operator_;
};

class DeviceTest : public ::testing::Test {
protected:
  // Makes the application window (class "VerbalynTestApp", title "Test App") and its edit
  // control (id 100) of `editClass` with `text`, in the foreground with the focus in the edit.
  void OpenApplication(std::u16string_view text, const char16_t* editClass = u"Edit",
                       DWORD editStyle = ES_MULTILINE | ES_AUTOVSCROLL);

  void Press(BYTE vk);
  void Hold(BYTE vk);
  void Release(BYTE vk);
  void Type(std::u16string_view text);
  void Pump() { device_.Device().Pump(); }
  void Advance(DWORD ms) { device_.Device().Advance(ms); }

  static std::u16string Text(HWND window);
  static std::pair<int, int> Selection(HWND window);
  // The texts of a menu's items, a separator as "-", a grayed item in brackets.
  static std::vector<std::string> MenuItems(HMENU menu);

  device::ScriptedOperator& Operator() { return device_.Operator(); }
  const TempDir& DataDirectory() const { return device_.DataDirectory(); }

  HeadlessDevice device_;
  HWND app_ = nullptr;
  HWND edit_ = nullptr;
};

// Readable UTF-16 in test output.
std::string Narrow(std::u16string_view text);

} // namespace verbalyn::testing
