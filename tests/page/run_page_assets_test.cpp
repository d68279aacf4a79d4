#include "page/run_page_assets.h"

#include <gtest/gtest.h>

#include <string>

#include "agents/strategy.h"

namespace hunters {

// The map's script keeps its own list of the strategies, as the run page has
// always written it: it must list the model's, in the model's order.
TEST(RunPageAssets, TheMapScriptListsTheModelsStrategiesInOrder) {
  const std::string_view script = RUN_PAGE_SCRIPT;
  size_t after = script.find("const STRATEGIES = [");
  ASSERT_NE(after, std::string_view::npos);
  for (const StrategyRow& row : STRATEGIES) {
    const std::string entry =
        std::string("{ name: \"") + row.name + "\", symbol: \"" + row.letter + "\" }";
    SCOPED_TRACE(entry);
    const size_t at = script.find(entry, after);
    ASSERT_NE(at, std::string_view::npos);
    after = at + entry.size();
  }
  EXPECT_EQ(script.substr(script.find_first_not_of(" \n,", after), 2), "];")
      << "no strategy beyond the model's";
}

}  // namespace hunters
