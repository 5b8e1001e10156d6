// What a path (UTF-8) names, files opened, made, copied and removed, on the C runtime's and
// the system's calls alone (the Microsoft-ABI build has no compiled std::filesystem or file
// streams). One definition per platform.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ferrule_host {

enum class FileKind { kMissing, kRegular, kDirectory, kOther };

// False when no file can have the name `path`: on Windows, whose names are UTF-16, text that
// is not UTF-8; POSIX names are bytes, so there always true.
bool CanNameFile(const std::string& path);

// kMissing also when the path cannot be examined at all.
FileKind KindOfFile(const std::string& path);
// The size of the regular file at `path`, nullopt when it has none.
std::optional<uint64_t> SizeOfFile(const std::string& path);

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;
// `path` opened for reading its bytes; null when it cannot be.
FileHandle OpenFileForReading(const std::string& path);
// `path` made an empty file opened for writing bytes; null when it cannot be.
FileHandle OpenFileForWriting(const std::string& path);

// An entry of a folder; a link counts as what it is, not as what it names.
struct FolderEntry {
  std::string name;
  bool isFolder = false;  // a folder itself, not a link to one
};
// The entries of `folder` but "." and "..", in no order; none when it cannot be listed.
std::vector<FolderEntry> EntriesOf(const std::string& folder);

// Each true when done: the new folder `path` (its parent there already); the file or link
// `path` removed; the empty folder `path` removed.
bool MakeFolder(const std::string& path);
bool RemoveFile(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);

// The system's folder for temporary files; "" when it has none.
std::string TemporaryFolder();

}  // namespace ferrule_host
