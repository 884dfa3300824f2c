// A registry key that closes itself: opened read-only or created for writing, with 32-bit reads
// that fall back to a default.
#pragma once

#include "platform/registry_api.h"

namespace verbalyn {

class RegistryKey {
public:
  enum class Access { ReadOnly, ReadWrite };

  explicit RegistryKey(HKEY root) : root_(root) {}
  virtual ~RegistryKey() { Close(); }
  RegistryKey(const RegistryKey&) = delete;
  RegistryKey& operator=(const RegistryKey&) = delete;

  // ReadOnly opens an existing key; ReadWrite creates the key when it is missing. False when the
  // root is null or the key cannot be opened.
  [[nodiscard]] bool Open(LPCWSTR subKey, Access access);
  // `fallback` when no key is open or the value is missing; the stored type is not examined.
  DWORD ReadDword(LPCWSTR name, DWORD fallback);
  // False when no key is open, it was opened read-only, or the write fails.
  [[nodiscard]] bool WriteDword(LPCWSTR name, DWORD value);
  void Close();

private:
  HKEY key_ = nullptr;
  HKEY root_;
  bool readOnly_ = true;
};

} // namespace verbalyn
