#include <sys/stat.h>
#include <sys/types.h>
#include <windows.h>

#include "loader/platform/file_facts.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

namespace {

// The C runtime's stat finds no folder named with a separator at its end ("dir\\"), unless it
// is a drive's root ("C:\\"): the path without them.
std::string WithoutEndSeparators(std::string path) {
  const size_t root = path.size() >= 2 && path[1] == ':' ? 3 : 1;
  while (path.size() > root && (path.back() == '\\' || path.back() == '/')) path.pop_back();
  return path;
}

bool Examine(const std::string& path, struct _stat64* facts) {
  return _wstat64(WideFromUtf8(WithoutEndSeparators(path)).c_str(), facts) == 0;
}

}  // namespace

bool CanNameFile(const std::string& path) {
  return path.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, path.data(),
                                             int(path.size()), nullptr, 0) > 0;
}

FileKind KindOfFile(const std::string& path) {
  struct _stat64 facts;
  if (!Examine(path, &facts)) return FileKind::kMissing;
  if ((facts.st_mode & _S_IFMT) == _S_IFREG) return FileKind::kRegular;
  if ((facts.st_mode & _S_IFMT) == _S_IFDIR) return FileKind::kDirectory;
  return FileKind::kOther;
}

std::optional<uint64_t> SizeOfFile(const std::string& path) {
  struct _stat64 facts;
  if (!Examine(path, &facts) || (facts.st_mode & _S_IFMT) != _S_IFREG) return std::nullopt;
  return uint64_t(facts.st_size);
}

FileHandle OpenFileForReading(const std::string& path) {
  return FileHandle(_wfopen(WideFromUtf8(path).c_str(), L"rb"));
}

FileHandle OpenFileForWriting(const std::string& path) {
  return FileHandle(_wfopen(WideFromUtf8(path).c_str(), L"wb"));
}

std::vector<FolderEntry> EntriesOf(const std::string& folder) {
  std::vector<FolderEntry> entries;
  WIN32_FIND_DATAW entry;
  const HANDLE listing =
      FindFirstFileW(WideFromUtf8(WithoutEndSeparators(folder) + "\\*").c_str(), &entry);
  if (listing == INVALID_HANDLE_VALUE) return entries;
  do {
    const std::string name = Utf8FromWide(entry.cFileName);
    if (name == "." || name == "..") continue;
    // A junction or a folder link is a folder with a reparse point: it is removed as a link.
    const DWORD attributes = entry.dwFileAttributes;
    const bool isFolder = (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 &&
                          (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0;
    entries.push_back({name, isFolder});
  } while (FindNextFileW(listing, &entry));
  FindClose(listing);
  return entries;
}

bool MakeFolder(const std::string& path) {
  return CreateDirectoryW(WideFromUtf8(path).c_str(), nullptr) != 0;
}

// A link to a folder is itself removed as a folder.
bool RemoveFile(const std::string& path) {
  const std::wstring wide = WideFromUtf8(WithoutEndSeparators(path));
  return DeleteFileW(wide.c_str()) != 0 || RemoveDirectoryW(wide.c_str()) != 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  return RemoveDirectoryW(WideFromUtf8(WithoutEndSeparators(path)).c_str()) != 0;
}

std::string TemporaryFolder() {
  wchar_t folder[MAX_PATH + 1];
  const DWORD size = GetTempPathW(MAX_PATH + 1, folder);
  if (size == 0 || size > MAX_PATH) return "";
  return WithoutEndSeparators(Utf8FromWide(folder));
}

}  // namespace ferrule_host
