// Message boxes over the string table.
#include "run/message_box.h"

#include <string>
#include <string_view>

#include "platform/dialog_api.h"
#include "resources/module_instance.h"
#include "resources/resource_ids.h"

namespace verbalyn {

namespace {

int Show(HWND owner, LPCWSTR text, UINT flags) {
  WCHAR caption[kCaptionCapacity] = {};
  LoadStringW(ModuleInstance(), IDS_MESSAGE_CAPTION, caption, kCaptionCapacity);
  return MessageBoxW(owner, text, caption, flags | MB_SETFOREGROUND | MB_TOPMOST);
}

// `text` cut to `room` units, the last three being "...", and never between the two units of a
// surrogate pair.
std::u16string Shortened(std::u16string_view text, std::size_t room) {
  if (text.size() <= room)
    return std::u16string(text);
  constexpr std::u16string_view kEllipsis = u"...";
  std::size_t keep = room > kEllipsis.size() ? room - kEllipsis.size() : 0;
  if (keep > 0 && text[keep - 1] >= 0xD800 && text[keep - 1] < 0xDC00)
    --keep;
  return std::u16string(text.substr(0, keep)) + std::u16string(room >= kEllipsis.size() ? kEllipsis : u"");
}

} // namespace

int ShowMessage(HWND owner, UINT stringId, UINT flags) {
  WCHAR text[kMessageCapacity] = {};
  LoadStringW(ModuleInstance(), stringId, text, kMessageCapacity);
  return Show(owner, text, flags);
}

int ShowMessageWithText(HWND owner, UINT stringId, LPCWSTR text, UINT flags) {
  WCHAR format[kMessageCapacity] = {};
  LoadStringW(ModuleInstance(), stringId, format, kMessageCapacity);
  const std::u16string_view formatText(format);
  const std::u16string_view insert = text != nullptr ? std::u16string_view(text) : std::u16string_view();
  // The format's own units stay; the inserted text gets what is left of the buffer.
  const std::size_t fixed = formatText.size() >= 2 ? formatText.size() - 2 : formatText.size();
  const std::size_t limit = kFormattedMessageCapacity - 1;
  const std::size_t room = fixed < limit ? limit - fixed : 0;
  const std::u16string fitted = Shortened(insert, room);
  WCHAR message[kFormattedMessageCapacity] = {};
  wnsprintfW(message, kFormattedMessageCapacity, format, fitted.c_str());
  return Show(owner, message, flags);
}

} // namespace verbalyn
