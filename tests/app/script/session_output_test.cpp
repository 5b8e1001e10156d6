// The session's output formats: the text form as the golden sessions have it, and JSON Lines
// whose records carry every variable with its type and text form, whatever the record holds,
// and give every line that ran an object.
#include "script/session_output.h"

#include <gtest/gtest.h>

#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "sill/zxml.h"
#include "text/stream_adapters.h"

namespace ferrule_host {
namespace {

// Holds one variable for each way a value can go wrong on its way to JSON; the order of the calls
// is the order the test expects in the variables array.
zRecord OddRecord() {
  zRecord record;
  zXML::SetTag(record, "movie");
  record.SetInt32("i", -5, kChangeSilent);
  record.SetInt32("code", 0x7669646F, kChangeSilent);  // 'vido'
  // Above the int32 maximum of 2147483647, so a writer that took it as signed would print
  // -294967296.
  record.SetUInt32("u", 4000000000u, kChangeSilent);
  record.SetBool("b", true, kChangeSilent);
  record.SetFloat("f", 0.5f, kChangeSilent);
  record.SetFloat("g", 29.97f, kChangeSilent);
  // JSON has no number for NaN, so the value is expected as the string "nan" while the type stays
  // float.
  record.SetFloat("n", std::numeric_limits<float>::quiet_NaN(), kChangeSilent);
  // The byte FF never occurs in valid UTF-8 and must come out as the replacement character U+FFFD;
  // the control character 01 is valid but has to be escaped in JSON.
  record.SetCString("s", "bad \xFF utf-8 \x01", kChangeSilent);
  auto* child = new zRecord();
  zXML::SetTag(*child, "track");
  record.AddChild(child, zRecord::kAppend);
  return record;
}

// The first newline must also be the last character, which proves that the item takes exactly one
// line, as JSON Lines needs. The text must not be empty, since back() needs a character.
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
    {"name": "i", "type": "int32", "value": -5, "text": "-5"},
    {"name": "code", "type": "int32", "value": 1986618479, "text": "'vido'"},
    {"name": "u", "type": "uint32", "value": 4000000000, "text": "4000000000"},
    {"name": "b", "type": "bool", "value": true, "text": "true"},
    {"name": "f", "type": "float", "value": 0.5, "text": "0.5"},
    {"name": "g", "type": "float", "value": 29.97, "text": "29.97"},
    {"name": "n", "type": "float", "value": "nan", "text": "nan"},
    {"name": "s", "type": "string", "value": "bad \uFFFD utf-8 \u0001",
     "text": "bad \uFFFD utf-8 \u0001"}])");
  EXPECT_EQ(record["variables"], expected);
  // The float's shortest decimal, not the digits of its double (29.969999313354492).
  EXPECT_NE(out.str().find("\"value\":29.97,"), std::string::npos) << out.str();
  // Fatal, so that the index below does not go past an empty array.
  ASSERT_EQ(record["children"].size(), 1u);
  EXPECT_EQ(record["children"][0]["tag"], "track");
  // The text form of the same record, which zXML reads back.
  const std::string text = item["text"];
  zRecord back;
  EXPECT_EQ(zXML::ParseText(text.data(), text.size(), back), zXML::kOk);
  // The code's number is written in its quoted four-character form, and the quotes are part of the
  // string that comes back.
  EXPECT_STREQ(back.AsCString("code", "", nullptr), "'vido'");
}

// Sets only what all actions share here; the caller fills in the argument its kind uses, and the
// rest keeps its defaults.
Action ActionOf(ActionKind kind, const std::string& view) {
  Action action;
  action.kind = kind;
  action.view = view;
  return action;
}

// Every item once: the text form prints what the golden sessions hold (nothing for a line
// that printed nothing, nor for an error, which goes to standard error), JSON an object each.
TEST(SessionOutputTest, EachKindOfItemInBothFormats) {
  struct Case {
    OutputFormat format;
    // The whole output, byte for byte. Unlike the parsed comparison above, this also fixes the
    // order of the JSON keys.
    const char* expected;
  } cases[] = {
      {OutputFormat::kText, "status -3033\nfalse\nwidth textfield\n<missing name=\"w\"/>\n"},
      {OutputFormat::kJson,
       "{\"line\":0,\"action\":\"create\",\"status\":-3033,\"meaning\":\"the panel could not be "
       "made: \\\"ferrule.xml\\\" is missing or was refused\"}\n"
       "{\"line\":3,\"action\":\"command\",\"handled\":false}\n"
       "{\"line\":4,\"action\":\"views\",\"view\":{\"name\":\"width\",\"kind\":\"textfield\"}}\n"
       "{\"line\":5,\"action\":\"show\",\"view\":\"w\",\"text\":\"<missing name=\\\"w\\\"/>\\n\","
       "\"record\":{\"tag\":\"missing\",\"variables\":[{\"name\":\"name\",\"type\":\"string\","
       "\"value\":\"w\",\"text\":\"w\"}],\"children\":[]}}\n"
       "{\"line\":6,\"action\":\"type\",\"view\":\"width\",\"value\":\"640\",\"command\":"
       "\"cmd_width\"}\n"
       "{\"line\":7,\"action\":\"choose\",\"view\":\"fps\",\"value\":13}\n"
       "{\"line\":8,\"action\":\"slide\",\"view\":\"quality\",\"value\":0.3}\n"
       "{\"line\":9,\"action\":\"slide\",\"view\":\"quality\",\"value\":\"-inf\"}\n"
       "{\"line\":10,\"action\":\"set\",\"view\":\"lock\",\"key\":\"titl\",\"value\":\"Keep it\"}\n"
       "{\"line\":11,\"action\":\"click\",\"view\":\"lock\"}\n"
       "{\"line\":12,\"action\":\"apply\",\"file\":\"a.xml\"}\n"
       "{\"line\":13,\"action\":\"create\",\"flags\":12}\n"
       "{\"line\":14,\"action\":\"close\"}\n"
       "{\"line\":15,\"error\":\"unknown action\",\"text\":\"unknown action \\\"clik\\\"\","
       "\"exit\":2}\n"},
  };
  Action type = ActionOf(ActionKind::kType, "width");
  type.text = "640";
  Action choose = ActionOf(ActionKind::kChoose, "fps");
  choose.index = 13;
  Action slide = ActionOf(ActionKind::kSlide, "quality");
  // Widened to double, 0.3f is about 0.300000012, so the expected 0.3 shows that the shortest
  // decimal of the float is written.
  slide.value = 0.3f;
  Action slideDown = slide;
  // Infinity has no JSON number either and is expected as the string "-inf".
  slideDown.value = -std::numeric_limits<float>::infinity();
  Action set = ActionOf(ActionKind::kSet, "lock");
  set.key = "titl";
  set.text = "Keep it";
  Action apply = ActionOf(ActionKind::kApply, "");
  apply.text = "a.xml";
  Action create = ActionOf(ActionKind::kCreate, "");
  // Written as hexadecimal or decimal in a script, the flags come out as the plain number 12.
  create.flags = 12;
  for (const Case& c : cases) {
    // A fresh stream for each format, so each expected text stands alone although both formats
    // receive the same calls.
    std::ostringstream out;
    StreamSink sink(out);
    std::unique_ptr<SessionOutput> output = MakeSessionOutput(c.format, sink);
    output->Status(0, "create", -3033);
    output->Answer(3, "command", false);
    output->View(4, "views", ViewEntry{"width", "textfield"});
    // With no view record to describe, the result is a record tagged "missing" that carries the
    // name asked for, so a lookup that finds nothing still has something to print.
    output->Shown(5, "w", DescribeViewRecord(nullptr, "w"));
    // The last argument is the command the edit sent. JSON has a "command" key only when it is not
    // empty, so the calls below that pass an empty one show no such key.
    output->Done(6, type, "cmd_width");
    // Each kind puts its argument under its own key: the index, number or text under "value", the
    // file of apply under "file" and the flags of create under "flags". The text format prints
    // nothing for any of these.
    output->Done(7, choose, "");
    output->Done(8, slide, "");
    output->Done(9, slideDown, "");
    output->Done(10, set, "");
    output->Done(11, ActionOf(ActionKind::kClick, "lock"), "");
    output->Done(12, apply, "");
    output->Done(13, create, "");
    output->Done(14, ActionOf(ActionKind::kClose, ""), "");
    // The short form goes to "error" and the full message to "text", so a reader can match on the
    // kind without parsing the message. The 2 is the exit code reported with it.
    output->Error(ScriptError{15, "unknown action \"clik\"", "unknown action"}, 2);
    EXPECT_EQ(out.str(), c.expected);
  }
}

}  // namespace
}  // namespace ferrule_host
