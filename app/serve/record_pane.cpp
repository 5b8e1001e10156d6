/*
 * Turns a record into JSON that shows its text form with the differences from an earlier set of
 * values marked. WalkRecords hands a visitor each record with its path: CollectValues uses it to
 * map paths to values, and SegmentCutter to move forward through the written text while looking up
 * the same paths in the earlier map. RecordPaneJson then adds the variables that only the earlier
 * map has. Records are matched by path alone: when the first of two tracks goes, the second is
 * compared as track[1], and the variables of track[2] count as removed.
 */
#include "serve/record_pane.h"

#include <utility>

#include "sill/record_text.h"

namespace ferrule_host {

namespace {

using json = nlohmann::ordered_json;

const char* ElementName(const zRecord& record) {
  // The paths and the cutter's search for "<" plus this name both use the fallback, so it has to
  // agree with what the text form writes for an empty tag.
  return record.Tag()[0] != '\0' ? record.Tag() : "record";
}

std::string VariablePath(const std::string& recordPath, const zRecord& record, size_t index) {
  return recordPath + "/@" + record.VariableName(index);
}

RecordValue ValueOf(const zRecord& record, size_t index) {
  return {static_cast<int>(record.VariableType(index)),
          zRecordText::FormatValue(record, index).CString()};
}

// "movie/track[2]/@mwid" as its last element for people: "track 2"; a top-level variable
// names the top record.
std::string ElementOf(const std::string& path) {
  const std::string element = path.substr(0, path.rfind("/@"));
  // Without a '/', as in "movie", rfind gives npos and npos + 1 wraps to 0, so the whole element
  // is kept.
  std::string last = element.substr(element.rfind('/') + 1);
  const size_t bracket = last.find('[');
  if (bracket == std::string::npos) return last;
  // For "track[2]" the bracket is at 5 and the size is 8, so 8 - 5 - 2 = 1 character is taken:
  // "2".
  return last.substr(0, bracket) + " " + last.substr(bracket + 1, last.size() - bracket - 2);
}

std::string KeyOf(const std::string& path) {
  return path.substr(path.rfind("/@") + 2);
}

json TextOrNull(const RecordValue* value) {
  // Null keeps an absent variable apart from one whose text is empty.
  return value != nullptr ? json(value->text) : json(nullptr);
}

json Change(const std::string& path, const RecordValue* old, const RecordValue* now) {
  return {{"path", path},
          {"element", ElementOf(path)},
          {"key", KeyOf(path)},
          {"old", TextOrNull(old)},
          {"new", TextOrNull(now)}};
}

// Calls visit(record, path) for `record` and every record below it, in the order the text
// form writes them. Recursive: settings records are a movie and its tracks.
template <class Visit>
void WalkRecords(const zRecord& record, const std::string& path, Visit& visit) {
  visit(record, path);
  std::map<std::string, int> seen;
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    const std::string name = ElementName(*child);
    WalkRecords(*child, path + "/" + name + "[" + std::to_string(++seen[name]) + "]", visit);
  }
}

// Cuts the text form into segments, each changed variable's attribute a segment of its own.
class SegmentCutter {
 public:
  SegmentCutter(const std::string& text, const RecordValues& before)
      : text_(text), before_(before) {}

  void operator()(const zRecord& record, const std::string& path) {
    const size_t start = text_.find(std::string("<") + ElementName(record), cursor_);
    if (start == std::string::npos) return;
    // The cursor only moves forward, in the order of the walk, so equal attributes of an earlier
    // record are not found again.
    cursor_ = start;
    for (size_t i = 0; i < record.VariableCount(); ++i) {
      // The leading space keeps a key such as "id" from matching the end of "mwid". The value is
      // escaped here because the text holds it so, while RecordValue keeps it unescaped.
      const std::string attribute =
          std::string(" ") + record.VariableName(i) + "=\"" +
          zRecordText::Escape(zRecordText::FormatValue(record, i).CString()).CString() + "\"";
      const size_t at = text_.find(attribute, cursor_);
      if (at == std::string::npos) continue;
      cursor_ = at + attribute.size();
      const std::string variable = VariablePath(path, record, i);
      const RecordValue now = ValueOf(record, i);
      const auto old = before_.find(variable);
      const bool isNew = old == before_.end();
      if (!isNew && old->second == now) continue;
      // Starting at + 1 leaves the leading space in the plain segment before this one.
      Cut(at + 1, cursor_, variable);
      changes_.push_back(Change(variable, isNew ? nullptr : &old->second, &now));
    }
  }

  json Finish() {
    // The rest after the last change, so that the segments joined give the whole text. The arrays
    // are moved out below, so this is called once.
    if (done_ < text_.size()) segments_.push_back({{"text", text_.substr(done_)}});
    return {{"segments", std::move(segments_)},
            {"changed", std::move(changed_)},
            {"changes", std::move(changes_)}};
  }

 private:
  void Cut(size_t from, size_t to, const std::string& variable) {
    if (from > done_) segments_.push_back({{"text", text_.substr(done_, from - done_)}});
    segments_.push_back({{"text", text_.substr(from, to - from)}, {"changed", variable}});
    changed_.push_back(variable);
    done_ = to;
  }

  const std::string& text_;
  const RecordValues& before_;
  size_t cursor_ = 0;
  size_t done_ = 0;
  // Arrays from the start, since a default json is null and would stay so when nothing changed.
  json segments_ = json::array();
  json changed_ = json::array();
  json changes_ = json::array();
};

}  // namespace

RecordValues CollectValues(const zRecord& record) {
  RecordValues values;
  auto collect = [&values](const zRecord& node, const std::string& path) {
    for (size_t i = 0; i < node.VariableCount(); ++i) {
      values[VariablePath(path, node, i)] = ValueOf(node, i);
    }
  };
  WalkRecords(record, ElementName(record), collect);
  return values;
}

json RecordPaneJson(const zRecord& record, const RecordValues& before) {
  const std::string text = zRecordText::Write(record).CString();
  SegmentCutter cutter(text, before);
  WalkRecords(record, ElementName(record), cutter);
  json pane = cutter.Finish();
  pane["text"] = text;
  const RecordValues now = CollectValues(record);
  json removed = json::array();
  for (const auto& [path, value] : before) {
    if (now.count(path) != 0) continue;
    removed.push_back(path);
    // A removed variable has no place in the text, so it gets no segment and follows the other
    // changes, in the path order of the map.
    pane["changes"].push_back(Change(path, &value, nullptr));
  }
  pane["removed"] = std::move(removed);
  return pane;
}

}  // namespace ferrule_host
