#include "page/json_text.h"

#include <gtest/gtest.h>

#include <string>

namespace hunters {

TEST(JsonText, QuotesAndEscapesWhatJsonAndAScriptElementNeed) {
  struct Case {
    std::string text;
    const char* json;
  };
  const Case cases[]{
      {"", R"("")"},
      {" +ASHN ", R"(" +ASHN ")"},
      {"say \"hi\"", R"("say \"hi\"")"},
      {"a\\b", R"("a\\b")"},
      {"two\nlines\ttab", R"("two\nlines\u0009tab")"},
      {std::string("nul\0end", 7), R"("nul\u0000end")"},
      {"\x1f\x7f", "\"\\u001f\x7f\""},
      {"</script><!-- & -->", R"("\u003c/script\u003e\u003c!-- \u0026 --\u003e")"},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
  };
  for (const Case& c : cases) {
    std::string out = "[";
    appendJsonString(out, c.text);
    EXPECT_EQ(out, std::string("[") + c.json) << c.text;
  }
}

}  // namespace hunters
