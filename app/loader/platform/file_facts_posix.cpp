/*
 * Answers the questions of file_facts.h with POSIX calls, passing paths on as plain bytes. Looking
 * at a path follows links, while listing a folder does not, and tree removal relies on that
 * difference to stay inside its tree.
 */
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <initializer_list>

#include "loader/platform/environment.h"
#include "loader/platform/file_facts.h"

namespace ferrule_host {

bool CanNameFile(const std::string&) {
  return true;
}

FileKind KindOfFile(const std::string& path) {
  struct stat facts;
  // stat follows links, so a link whose target is gone counts as missing.
  if (stat(path.c_str(), &facts) != 0) return FileKind::kMissing;
  if (S_ISREG(facts.st_mode)) return FileKind::kRegular;
  if (S_ISDIR(facts.st_mode)) return FileKind::kDirectory;
  return FileKind::kOther;
}

std::optional<uint64_t> SizeOfFile(const std::string& path) {
  struct stat facts;
  if (stat(path.c_str(), &facts) != 0 || !S_ISREG(facts.st_mode)) return std::nullopt;
  return uint64_t(facts.st_size);
}

FileHandle OpenFileForReading(const std::string& path) {
  // A null from fopen makes an empty handle, and unique_ptr does not call FileCloser for that.
  return FileHandle(std::fopen(path.c_str(), "rb"));
}

FileHandle OpenFileForWriting(const std::string& path) {
  return FileHandle(std::fopen(path.c_str(), "wb"));
}

std::vector<FolderEntry> EntriesOf(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* listing = opendir(folder.c_str());
  if (listing == nullptr) return entries;
  while (const dirent* entry = readdir(listing)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    struct stat facts;
    // lstat looks at the link itself, so a link to a folder is no folder here and RemoveTree does
    // not enter it.
    const bool isFolder =
        lstat((folder + "/" + name).c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
    entries.push_back({name, isFolder});
  }
  closedir(listing);
  return entries;
}

bool MakeFolder(const std::string& path) {
  // The process's umask takes its bits away from 0777.
  return mkdir(path.c_str(), 0777) == 0;
}

bool RemoveFile(const std::string& path) {
  return unlink(path.c_str()) == 0;
}

bool RemoveEmptyFolder(const std::string& path) {
  return rmdir(path.c_str()) == 0;
}

std::string TemporaryFolder() {
  for (const char* name : {"TMPDIR", "TMP", "TEMP", "TEMPDIR"}) {
    const std::string folder = EnvironmentVariable(name);
    // The first variable that is not empty decides: when it names no folder the answer is "", and
    // neither later ones nor /tmp are tried.
    if (!folder.empty()) return KindOfFile(folder) == FileKind::kDirectory ? folder : "";
  }
  return "/tmp";
}

}  // namespace ferrule_host
