#include <sys/stat.h>
#include <sys/types.h>

#include "loader/platform/file_facts.h"
#include "loader/platform/wide_text.h"

namespace ferrule_host {

namespace {

bool Examine(const std::string& path, struct _stat64* facts) {
  return _wstat64(WideFromUtf8(path).c_str(), facts) == 0;
}

}  // namespace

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

}  // namespace ferrule_host
