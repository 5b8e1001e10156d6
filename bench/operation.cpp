/*
 * Holds the table of operation kinds and, for each, a function that does the setup and returns the
 * work to be measured as a closure. Whatever a prepare function does before returning, or in a
 * capture's initializer, happens once and stays outside the measured call; the closure's body is
 * what each call repeats. Closures own their data or share the panel, so they stay valid after the
 * prepare function returns. The kinds here leave `reset` empty, because each call cleans up after
 * itself.
 */
#include "operation.h"

#include <memory>
#include <pugixml.hpp>

#include "bench_host.h"
#include "file_text.h"
#include "sill/zxml.h"

namespace {

// The record is local to the closure, so its destruction is part of each call.
PreparedOperation Parse(const std::string& path) {
  return {[path] {
            zRecord record;
            return zXML::ParseFile(1, record, path.c_str()) == zXML::kOk;
          },
          {}};
}

// The capture reads the file during setup, so a missing file throws here and not in a measured
// call.
PreparedOperation ParseText(const std::string& path) {
  return {[text = ReadWholeFile(path)] {
            zRecord record;
            return zXML::ParseText(text.data(), text.size(), record) == zXML::kOk;
          },
          {}};
}

PreparedOperation LoadFileInPugixml(const std::string& path) {
  return {[path] {
            pugi::xml_document document;
            return bool(document.load_file(path.c_str()));
          },
          {}};
}

PreparedOperation LoadBufferInPugixml(const std::string& path) {
  return {[text = ReadWholeFile(path)] {
            pugi::xml_document document;
            return bool(document.load_buffer(text.data(), text.size()));
          },
          {}};
}

// The open with its teardown, as the parse it is compared with includes the record's.
PreparedOperation Open(const std::string& folder) {
  // The host is shared because std::function needs a copyable closure; copies then work on the
  // same panel.
  const auto host = std::make_shared<BenchHost>(folder);
  return {[host, settings = BenchSettings()] {
            const bool opened = host->Open(settings);
            // Close also runs when the open failed, and it comes before the return so that the
            // next call starts from a closed panel.
            host->Close();
            return opened;
          },
          {}};
}

// The captured host keeps the panel open for as long as the operation lives, so only the read is
// repeated.
PreparedOperation GetSettings(const std::string& folder) {
  return {[host = OpenedBenchHost(folder)] {
            zRecord movie;
            return host->ExportGUI().GetSettings(movie) == 0;
          },
          {}};
}

PreparedOperation SetSettings(const std::string& folder) {
  const std::shared_ptr<BenchHost> host = OpenedBenchHost(folder);
  // The record is taken once during setup, so every call pushes the same content.
  return {[host, full = FullRecord(*host)] { return host->ExportGUI().SetSettings(full) == 0; },
          {}};
}

// Each call pushes the other of two records, so that no menu kept from the last push fits.
PreparedOperation SetChangingSettings(const std::string& folder) {
  const std::shared_ptr<BenchHost> host = OpenedBenchHost(folder);
  auto records = std::make_shared<const AlternateRecords>(*host);
  // `next` lives in the closure between calls, which is why it is mutable: the first call pushes
  // record 1, the second record 0, then 1 again.
  return {[host, records, next = size_t(0)]() mutable {
            next = 1 - next;
            return host->ExportGUI().SetSettings(records->record[next]) == 0;
          },
          {}};
}

PreparedOperation Copy(const std::string& folder) {
  return {[full = FullRecord(folder)] {
            // The copy is freed before the call returns, so its teardown is measured with it.
            zRecord copy(full);
            return copy.ChildCount() == full.ChildCount();
          },
          {}};
}

}  // namespace

// The table is built on first use and lives until the program ends, so pointers into it stay
// valid.
const std::vector<OperationKind>& OperationKinds() {
  constexpr OperationInput kFile = OperationInput::kFile;
  constexpr OperationInput kGuiFolder = OperationInput::kGuiFolder;
  static const std::vector<OperationKind> kinds = {
      {"parse", kFile, "zXML::ParseFile failed", Parse},
      {"parse_text", kFile, "zXML::ParseText failed", ParseText},
      {"pugixml", kFile, "pugixml load_file failed", LoadFileInPugixml},
      {"pugixml_buffer", kFile, "pugixml load_buffer failed", LoadBufferInPugixml},
      {"open", kGuiFolder, "CreateGUI failed", Open},
      {"get_settings", kGuiFolder, "GetSettings failed", GetSettings},
      {"set_settings", kGuiFolder, "SetSettings failed", SetSettings},
      {"set_settings_changing", kGuiFolder, "SetSettings failed", SetChangingSettings},
      {"copy", kGuiFolder, "the copy lost children", Copy},
  };
  return kinds;
}

const OperationKind* FindOperationKind(const std::string& name) {
  for (const OperationKind& kind : OperationKinds()) {
    if (name == kind.name) return &kind;
  }
  return nullptr;
}
