// The session's output formats: the text form as the golden sessions have it, and JSON Lines
// whose records carry every variable with its type, whatever the record holds.
#include "script/session_output.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sill/zxml.h"
#include "text/stream_adapters.h"

namespace ferrule_host {
namespace {

zRecord OddRecord() {
  zRecord record;
  zXML::SetTag(record, "movie");
  record.SetInt32("i", -5, kChangeSilent);
  record.SetInt32("code", 0x7669646F, kChangeSilent);  // 'vido'
  record.SetUInt32("u", 4000000000u, kChangeSilent);
  record.SetBool("b", true, kChangeSilent);
  record.SetFloat("f", 0.5f, kChangeSilent);
  record.SetFloat("n", std::numeric_limits<float>::quiet_NaN(), kChangeSilent);
  record.SetCString("s", "bad \xFF utf-8 \x01", kChangeSilent);
  auto* child = new zRecord();
  zXML::SetTag(*child, "track");
  record.AddChild(child, zRecord::kAppend);
  return record;
}

nlohmann::json OnlyLine(const std::string& text) {
  EXPECT_EQ(text.back(), '\n');
  EXPECT_EQ(text.find('\n'), text.size() - 1);
  return nlohmann::json::parse(text);
}

TEST(SessionOutputTest, JsonRecordsCarryEveryVariableWithItsType) {
  std::ostringstream out;
  StreamSink sink(out);
  MakeSessionOutput(OutputFormat::kJson, sink)->Record(7, "get", OddRecord());
  const nlohmann::json item = OnlyLine(out.str());
  EXPECT_EQ(item["line"], 7);
  EXPECT_EQ(item["action"], "get");
  const nlohmann::json& record = item["record"];
  EXPECT_EQ(record["tag"], "movie");
  const nlohmann::json expected = nlohmann::json::parse(R"([
    {"name": "i", "type": "int32", "value": -5},
    {"name": "code", "type": "int32", "value": 1986618479},
    {"name": "u", "type": "uint32", "value": 4000000000},
    {"name": "b", "type": "bool", "value": true},
    {"name": "f", "type": "float", "value": 0.5},
    {"name": "n", "type": "float", "value": "nan"},
    {"name": "s", "type": "string", "value": "bad \uFFFD utf-8 \u0001"}])");
  EXPECT_EQ(record["variables"], expected);
  ASSERT_EQ(record["children"].size(), 1u);
  EXPECT_EQ(record["children"][0]["tag"], "track");
  // The text form of the same record, which zXML reads back.
  const std::string text = item["text"];
  zRecord back;
  EXPECT_EQ(zXML::ParseText(text.data(), text.size(), back), zXML::kOk);
  EXPECT_STREQ(back.AsCString("code", "", nullptr), "'vido'");
}

TEST(SessionOutputTest, EachKindOfItemInBothFormats) {
  struct Case {
    OutputFormat format;
    const char* expected;
  } cases[] = {
      {OutputFormat::kText, "status -3033\nfalse\nwidth textfield\n"},
      {OutputFormat::kJson,
       "{\"line\":0,\"action\":\"create\",\"status\":-3033,\"meaning\":\"the panel could not be "
       "made: \\\"ferrule.xml\\\" is missing or was refused\"}\n"
       "{\"line\":3,\"action\":\"command\",\"handled\":false}\n"
       "{\"line\":4,\"action\":\"views\",\"view\":{\"name\":\"width\",\"kind\":\"textfield\"}}\n"},
  };
  for (const Case& c : cases) {
    std::ostringstream out;
    StreamSink sink(out);
    std::unique_ptr<SessionOutput> output = MakeSessionOutput(c.format, sink);
    output->Status(0, "create", -3033);
    output->Answer(3, "command", false);
    output->View(4, "views", ViewEntry{"width", "textfield"});
    EXPECT_EQ(out.str(), c.expected);
  }
}

}  // namespace
}  // namespace ferrule_host
