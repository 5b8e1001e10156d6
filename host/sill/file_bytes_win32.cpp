// ReadFileBytes on the Win32 file calls, for both Windows builds (the Microsoft-ABI build's
// libc++ has no compiled streams or file system library).
#include <windows.h>

#include <algorithm>
#include <memory>
#include <string>

#include "file_bytes.h"
#include "sill/zxml.h"

namespace sill_detail {
namespace {

struct CloseHandleOnExit {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using OwnedHandle = std::unique_ptr<void, CloseHandleOnExit>;

// The UTF-16 path, or "" when `path` is not valid UTF-8.
std::wstring WidePath(const char* path) {
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, nullptr, 0);
  if (length <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path, -1, wide.data(), length);
  // The measured length counts the terminating NUL, because -1 was passed, so it is cut off here.
  // An empty path thus also gives an empty string, which ReadFileBytes refuses.
  wide.resize(static_cast<size_t>(length) - 1);
  return wide;
}

}  // namespace

int32_t ReadFileBytes(const char* path, FileBytes& bytes) {
  const std::wstring wide = WidePath(path);
  if (wide.empty()) return zXML::kCannotRead;
  OwnedHandle file(CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                               FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    // INVALID_HANDLE_VALUE is not null, so without the release the deleter would pass it to
    // CloseHandle.
    file.release();
    return zXML::kCannotRead;
  }
  constexpr DWORD kChunk = 64 * 1024;
  LARGE_INTEGER expected;
  // The size is asked of disk files only; a pipe starts with kChunk. The extra byte makes a file
  // longer than kMaxBytes show itself: the total then passes the limit and kTooLarge is returned.
  DWORD room = GetFileType(file.get()) == FILE_TYPE_DISK && GetFileSizeEx(file.get(), &expected)
                   ? static_cast<DWORD>(std::min<LONGLONG>(expected.QuadPart, zXML::kMaxBytes)) + 1
                   : kChunk;
  for (;;) {
    DWORD got = 0;
    const BOOL read = ::ReadFile(file.get(), bytes.Room(room), room, &got, nullptr);
    bytes.Grow(got);
    if (bytes.Size() > zXML::kMaxBytes) return zXML::kTooLarge;
    // A pipe whose writer has closed its end fails with ERROR_BROKEN_PIPE, which here is the
    // normal end of the data.
    if (!read) return GetLastError() == ERROR_BROKEN_PIPE ? zXML::kOk : zXML::kCannotRead;
    if (got == 0) return zXML::kOk;
    room = kChunk;
  }
}

}  // namespace sill_detail
