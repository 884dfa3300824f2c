// UTF-16 string helpers and the printf-style formatting of the program's texts.
#include <cstdarg>
#include <string>

#include "platform/device_state.h"
#include "platform/dialog_api.h"

namespace {

// Formats `format` with %s (UTF-16 text), %d, %i, %u, %x, %X, %c and %%; flags '-' and '0',
// a width, and the l and h size letters are understood.
std::u16string Format(LPCWSTR format, va_list args) {
  std::u16string out;
  if (format == nullptr)
    return out;
  for (const WCHAR* p = format; *p != 0; ++p) {
    if (*p != u'%') {
      out.push_back(*p);
      continue;
    }
    ++p;
    // A lone '%' at the end of the format is dropped; going on would step past the terminator.
    if (*p == 0)
      break;
    if (*p == u'%') {
      out.push_back(u'%');
      continue;
    }
    bool left = false, zero = false;
    // Flags may come in any order and repeat. A '0' here is always a flag, so in `%05d` the width
    // is 5 and 42 prints as `00042`.
    for (; *p == u'-' || *p == u'0'; ++p)
      (*p == u'-' ? left : zero) = true;
    int width = 0;
    // Clamping at each digit keeps the product small: at most 1024 * 10 + 9, however many digits
    // the format holds.
    for (; *p >= u'0' && *p <= u'9'; ++p)
      width = std::min(width * 10 + (*p - u'0'), 1024);
    bool isLong = false;
    // `h` is skipped without effect, since short arguments arrive promoted to int anyway.
    for (; *p == u'l' || *p == u'h'; ++p)
      isLong = isLong || *p == u'l';
    std::u16string field;
    switch (*p) {
    case u's':
    case u'S': {
      const WCHAR* text = va_arg(args, const WCHAR*);
      field = text != nullptr ? text : u"(null)";
      break;
    }
    case u'c':
      // A WCHAR passed through `...` is promoted to int and must be fetched as one.
      field.push_back(static_cast<WCHAR>(va_arg(args, int)));
      break;
    case u'd':
    case u'i': {
      // The size letter decides the type taken from the list, so `%ld` needs a real long and `%d`
      // an int; a mismatch is undefined behaviour.
      const long value = isLong ? va_arg(args, long) : va_arg(args, int);
      for (char c : std::to_string(value))
        field.push_back(static_cast<WCHAR>(c));
      break;
    }
    case u'u':
    case u'x':
    case u'X': {
      const unsigned long value = isLong ? va_arg(args, unsigned long) : va_arg(args, unsigned int);
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, *p == u'u' ? "%lu" : (*p == u'x' ? "%lx" : "%lX"), value);
      for (const char* c = buffer; *c != 0; ++c)
        field.push_back(static_cast<WCHAR>(*c));
      break;
    }
    // The format ended inside a conversion, as in `%5`. Returning here keeps the loop's increment
    // from passing the terminator; the unfinished field is dropped.
    case 0:
      return out;
    default:
      // An unknown letter prints as itself, padded like any field, and takes no argument.
      field.push_back(*p);
    }
    // The comparison comes first because the subtraction is unsigned and would wrap for a field
    // wider than `width`. Text is never cut to the width.
    const std::size_t pad = static_cast<std::size_t>(width) > field.size() ? width - field.size() : 0;
    if (left)
      field.append(pad, u' ');
    else
      field.insert(0, pad, zero ? u'0' : u' ');
    out += field;
  }
  return out;
}

int Put(LPWSTR buffer, std::size_t capacity, const std::u16string& text) {
  // Nothing is written in this case, not even a terminator.
  if (buffer == nullptr || capacity == 0)
    return 0;
  // The cap keeps a huge capacity within int.
  return verbalyn::device::CopyText(text, buffer, static_cast<int>(std::min<std::size_t>(capacity, 1 << 30)));
}

} // namespace

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
  va_list args;
  va_start(args, format);
  const std::u16string text = Format(format, args);
  va_end(args);
  return Put(buffer, 1025, text); // the call's own limit: 1024 units and the terminator
}

int wnsprintfW(LPWSTR buffer, int capacity, LPCWSTR format, ...) {
  // A negative capacity must stop here, as the cast to size_t below would make it enormous.
  if (capacity <= 0)
    return 0;
  va_list args;
  va_start(args, format);
  const std::u16string text = Format(format, args);
  va_end(args);
  return Put(buffer, static_cast<std::size_t>(capacity), text);
}

HRESULT StringCchPrintfW(LPWSTR destination, std::size_t capacity, LPCWSTR format, ...) {
  if (destination == nullptr || capacity == 0)
    return E_INVALIDARG;
  va_list args;
  va_start(args, format);
  const std::u16string text = Format(format, args);
  va_end(args);
  Put(destination, capacity, text);
  // Equality fails because the terminator needs a place: capacity 4 takes `abc` but not `abcd`.
  return text.size() < capacity ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

HRESULT StringCchCopyNW(LPWSTR destination, std::size_t capacity, LPCWSTR source, std::size_t count) {
  if (destination == nullptr || capacity == 0)
    return E_INVALIDARG;
  std::size_t n = 0;
  // `count` is tested before the unit is read, so a source of at least `count` units needs no
  // terminator. A null source copies as empty text.
  while (source != nullptr && n < count && source[n] != 0)
    ++n;
  const std::u16string text = source != nullptr ? std::u16string(source, n) : std::u16string();
  Put(destination, capacity, text);
  return text.size() < capacity ? S_OK : STRSAFE_E_INSUFFICIENT_BUFFER;
}

HRESULT StringCchCopyW(LPWSTR destination, std::size_t capacity, LPCWSTR source) {
  // -1 becomes the largest size_t, leaving the source's terminator as the only end.
  return StringCchCopyNW(destination, capacity, source, static_cast<std::size_t>(-1));
}

HRESULT StringCchCatW(LPWSTR destination, std::size_t capacity, LPCWSTR source) {
  if (destination == nullptr || capacity == 0)
    return E_INVALIDARG;
  std::size_t used = 0;
  while (used < capacity && destination[used] != 0)
    ++used;
  // No terminator within the capacity means there is no valid text to append to.
  if (used == capacity)
    return E_INVALIDARG;
  // The old terminator is overwritten and its place counts as free: `abc` in a capacity of 8
  // leaves 5, so four units and a new terminator.
  return StringCchCopyW(destination + used, capacity - used, source);
}

std::size_t wcslen(const WCHAR* text) { return verbalyn::device::TextLength(text); }

// Copies without any bound: the destination must have room for the source and its terminator.
WCHAR* wcscpy(WCHAR* destination, const WCHAR* source) {
  std::size_t i = 0;
  for (; source[i] != 0; ++i)
    destination[i] = source[i];
  destination[i] = 0;
  return destination;
}

WCHAR* wcscat(WCHAR* destination, const WCHAR* source) {
  wcscpy(destination + wcslen(destination), source);
  return destination;
}

int wcscmp(const WCHAR* a, const WCHAR* b) {
  const std::u16string_view x(a), y(b);
  return x < y ? -1 : (x == y ? 0 : 1);
}

const WCHAR* wcsstr(const WCHAR* text, const WCHAR* part) {
  const std::u16string_view haystack(text);
  // An empty `part` is found at 0, so the result is `text` itself.
  const std::size_t at = haystack.find(part);
  return at == std::u16string_view::npos ? nullptr : text + at;
}

WCHAR* wcsstr(WCHAR* text, const WCHAR* part) {
  // The cast selects the const overload; without it this function would call itself forever.
  return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(text), part));
}

const WCHAR* wcsrchr(const WCHAR* text, WCHAR c) {
  const WCHAR* found = nullptr;
  for (; *text != 0; ++text)
    if (*text == c)
      found = text;
  // After the loop `text` points at the terminator, which is the right answer when that is the
  // unit sought.
  return c == 0 ? text : found;
}

WCHAR* wcsrchr(WCHAR* text, WCHAR c) {
  return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(text), c));
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) { return verbalyn::device::CompareIgnoreCase(a, b); }

int _wcsnicmp(const WCHAR* a, const WCHAR* b, std::size_t count) {
  // Building the views measures both texts in full, so each needs a terminator even when `count`
  // is small.
  std::u16string_view x(a), y(b);
  return verbalyn::device::CompareIgnoreCase(x.substr(0, std::min(count, x.size())),
                                             y.substr(0, std::min(count, y.size())));
}

WCHAR* _wcslwr(WCHAR* text) {
  for (WCHAR* p = text; *p != 0; ++p)
    if ((*p >= u'A' && *p <= u'Z') || (*p >= 0xC0 && *p <= 0xDE && *p != 0xD7))
      *p = static_cast<WCHAR>(*p + 32);
  return text;
}

long _wtol(const WCHAR* text) {
  if (text == nullptr)
    return 0;
  while (*text == u' ' || *text == u'\t' || *text == u'\n' || *text == u'\r' || *text == u'\v' ||
         *text == u'\f')
    ++text;
  bool negative = false;
  if (*text == u'+' || *text == u'-')
    negative = *text++ == u'-';
  // Digits are read up to the first other character: ` -12x` gives -12, and text without digits
  // gives 0.
  unsigned long value = 0;
  for (; *text >= u'0' && *text <= u'9'; ++text)
    value = value * 10 + static_cast<unsigned long>(*text - u'0');
  // Negated as unsigned: a number past the range wraps as the phone's does, and never overflows.
  return static_cast<long>(negative ? 0UL - value : value);
}
