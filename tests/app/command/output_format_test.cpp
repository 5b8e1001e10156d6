// The names of the output formats: exactly "text" and "json", nothing near them.
#include "command/output_format.h"

#include <gtest/gtest.h>

namespace ferrule_host {
namespace {

TEST(OutputFormatTest, FormatNames) {
  OutputFormat format = OutputFormat::kText;
  EXPECT_TRUE(ParseOutputFormat("json", &format));
  EXPECT_EQ(format, OutputFormat::kJson);
  EXPECT_TRUE(ParseOutputFormat("text", &format));
  EXPECT_EQ(format, OutputFormat::kText);
  for (const char* name : {"", "JSON", "xml", "json "}) {
    EXPECT_FALSE(ParseOutputFormat(name, &format)) << name;
    EXPECT_EQ(format, OutputFormat::kText) << name;
  }
}

}  // namespace
}  // namespace ferrule_host
