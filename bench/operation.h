// An operation that the benchmark measures: a kind of work and the file or GUI folder it
// works on. Kinds (input):
//   parse           zXML::ParseFile into a fresh record (a file)
//   parse_text      zXML::ParseText of the file's bytes, read beforehand (a file)
//   pugixml         pugixml's load_file into a fresh document (a file)
//   pugixml_buffer  pugixml's load_buffer of the file's bytes, read beforehand (a file)
//   open            CreateGUI, attaching the views, AddHandlers (a GUI folder)
//   get_settings    GetSettings into a fresh record (a GUI folder)
//   set_settings    SetSettings of the full record, the one GetSettings gives (a GUI folder)
//   copy            a deep copy of the full record (a GUI folder)
#pragma once

#include <string>

struct Operation {
  std::string name;  // the benchmark's name, which the table reads: "kind/label"
  std::string kind;
  std::string input;  // a path
};
