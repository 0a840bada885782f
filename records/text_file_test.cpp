#include "records/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testing.h"
#include "records/test_support.h"

namespace records {
namespace {

// The lines of a whole text by the rule the reader keeps: each ends at LF, a CR before
// the LF dropped; a last line without LF counts (its last CR dropped too).
std::vector<std::string> WholeTextLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    size_t stop = end;
    if (stop > start && text[stop - 1] == '\r') --stop;
    lines.push_back(text.substr(start, stop - start));
    start = end + 1;
  }
  return lines;
}

TEST(LineReader, SameLinesWhereverTheBlocksEnd) {
  platform::testing::TestEnv env;
  test::InstallTestHandler();
  const std::string long_line(70, 'x');
  const std::string texts[] = {
      "",
      "one",
      "one\r\ntwo\r\n",
      "one\r\n\r\n\r\nfour",
      "\n\n",
      "\r",
      "a\rb\r\n\fPAGE TWO\r\n",  // a lone CR and a form feed stay in their lines
      "tail ends in CR\r",
      long_line + "\r\n" + long_line + "\n" + long_line,
  };
  for (const std::string& text : texts) {
    env.WriteFile("spool.001", text);
    for (size_t block : {1, 2, 3, 5, 16, 1 << 20}) {
      SCOPED_TRACE(testing::Message() << "block " << block << " text " << testing::PrintToString(text));
      auto file = platform::SharedFile::Open("spool.001", platform::Access::kRead,
                                             platform::Deny::kNone);
      LineReader reader(file, block);
      std::vector<std::string> lines;
      std::string_view line;
      while (reader.Next(&line)) lines.emplace_back(line);
      EXPECT_EQ(lines, WholeTextLines(text));
      EXPECT_FALSE(reader.Next(&line));
    }
  }
  platform::SharedFile closed;
  LineReader none(closed);
  std::string_view line;
  EXPECT_FALSE(none.Next(&line));
}

}  // namespace
}  // namespace records
