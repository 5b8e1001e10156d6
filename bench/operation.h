// An operation that the benchmark measures: a kind of work and the file or GUI folder it
// works on, and the one table of kinds that the timed benchmarks and the --callgrind run share.
// Kinds (input):
//   parse           zXML::ParseFile into a fresh record (a file)
//   parse_text      zXML::ParseText of the file's bytes, read beforehand (a file)
//   pugixml         pugixml's load_file into a fresh document (a file)
//   pugixml_buffer  pugixml's load_buffer of the file's bytes, read beforehand (a file)
//   open            CreateGUI, attaching the views, AddHandlers, then the panel's teardown
//                   (a GUI folder)
//   get_settings    GetSettings into a fresh record (a GUI folder)
//   set_settings    SetSettings of the full record, the one GetSettings gives (a GUI folder)
//   set_settings_changing  SetSettings of the two AlternateRecords in turn (a GUI folder)
//   copy            a deep copy of the full record (a GUI folder)
#pragma once

#include <functional>
#include <string>
#include <vector>

struct Operation {
  std::string name;  // the benchmark's name, which the table reads: "kind/label"
  std::string kind;
  std::string input;  // a path
};

// An operation with its setup done (the file read, the panel open), owning what it set up.
struct PreparedOperation {
  std::function<bool()> call;  // one run of the work; false when it failed
  // What must follow each call before the next, untimed (the open closes its panel); empty
  // when nothing must.
  std::function<void()> reset;
};

enum class OperationInput { kFile, kGuiFolder };

struct OperationKind {
  const char* name;
  OperationInput input;
  const char* failure;  // what the error says when a call fails
  PreparedOperation (*prepare)(const std::string& input);
};

// Every kind, in the order of the list above.
const std::vector<OperationKind>& OperationKinds();
// The kind named `name`; null when there is none.
const OperationKind* FindOperationKind(const std::string& name);
