/*
 * Turns a record and its descendants into a JSON tree in which each variable carries its name, a
 * type word, a native value and its text spelling. The tree builder visits variables by index and
 * children along their sibling links, calling itself for each child. Ordered JSON keeps keys as
 * inserted, so readers see the same layout each time.
 */
#include "script/record_json.h"

#include <cmath>
#include <cstdlib>

#include "sill/record_text.h"
#include "text/shortest_float.h"

namespace ferrule_host {

namespace {

const char* TypeName(zType type) {
  switch (type) {
    case zType::kInt32:
      return "int32";
    case zType::kUInt32:
      return "uint32";
    case zType::kBool:
      return "bool";
    case zType::kFloat:
      return "float";
    case zType::kString:
      break;
  }
  return "string";
}

}  // namespace

nlohmann::ordered_json FloatValue(float value) {
  // JSON has no number for these three, and the library would write null, so they go out as
  // strings.
  if (!std::isfinite(value)) return std::isnan(value) ? "nan" : value > 0 ? "inf" : "-inf";
  // The double nearest the float's shortest decimal, which JSON writes as that decimal.
  return std::strtod(ShortestFloatText(value).c_str(), nullptr);
}

nlohmann::ordered_json VariableValue(const zRecord& record, size_t index) {
  const char* name = record.VariableName(index);
  switch (record.VariableType(index)) {
    case zType::kInt32:
      return record.AsInt32(name, 0);
    case zType::kUInt32:
      return record.AsUInt32(name, 0);
    case zType::kBool:
      return record.AsBool(name, false);
    case zType::kFloat: {
      const float value = record.AsFloat(name, 0);
      if (std::isfinite(value)) return FloatValue(value);
      break;  // the text form's spelling
    }
    case zType::kString:
      break;
  }
  return zRecordText::FormatValue(record, index).CString();
}

nlohmann::ordered_json RecordTree(const zRecord& record) {
  // An explicit array makes a record without variables give [], where a default value would give
  // null.
  nlohmann::ordered_json variables = nlohmann::ordered_json::array();
  for (size_t i = 0; i < record.VariableCount(); ++i) {
    variables.push_back({{"name", record.VariableName(i)},
                         {"type", TypeName(record.VariableType(i))},
                         {"value", VariableValue(record, i)},
                         {"text", zRecordText::FormatValue(record, i).CString()}});
  }
  nlohmann::ordered_json children = nlohmann::ordered_json::array();
  for (const zRecord* child = record.FirstChild(); child != nullptr; child = child->NextSibling()) {
    children.push_back(RecordTree(*child));
  }
  return {{"tag", record.Tag()},
          {"variables", std::move(variables)},
          {"children", std::move(children)}};
}

}  // namespace ferrule_host
