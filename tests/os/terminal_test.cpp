// The terminal's look as the environment asks for it.
#include "os/terminal.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace hunters {

// Empty NO_COLOR counts as unset, and any other value turns colour off, "0" included. TERM turns
// it off only when it is exactly "dumb": "dumbo" keeps colour, and so does an unset TERM.
TEST(TerminalLook, ColourUnlessNoColorIsSetOrTheTerminalIsDumb) {
  struct Case {
    std::optional<std::string> noColor, term;
    bool colour;
  };
  const Case cases[]{
      {std::nullopt, "xterm-256color", true},
      {std::nullopt, std::nullopt, true},
      {"", "xterm", true},  // set but empty counts as not set
      {"1", "xterm", false},
      {"0", "xterm", false},  // any value at all
      {std::nullopt, "dumb", false},
      {"yes", "dumb", false},
      {std::nullopt, "dumbo", true},
  };
  for (const Case& c : cases) {
    // Failures are labelled with the case's two inputs, with "(unset)" written where an optional
    // is empty.
    SCOPED_TRACE(c.noColor.value_or("(unset)") + ", TERM " + c.term.value_or("(unset)"));
    EXPECT_EQ(colourWanted(c.noColor, c.term), c.colour);
  }
}

// The first non-empty setting of LC_ALL, LC_CTYPE and LANG decides alone. In the case {"",
// "de_DE.UTF-8", "C"}, LC_ALL is skipped and LC_CTYPE's UTF-8 gives lines. "C.utf8" also counts,
// so the match is not on one exact spelling, and with all three unset there are no lines.
TEST(TerminalLook, LinesAreDrawnWhenTheFirstLocaleSettingSetSaysUtf8) {
  struct Case {
    std::optional<std::string> lcAll, lcCtype, lang;
    bool lines;
  };
  const Case cases[]{
      {std::nullopt, std::nullopt, "en_GB.UTF-8", true},
      {std::nullopt, std::nullopt, "C.utf8", true},
      {std::nullopt, std::nullopt, "C", false},
      {std::nullopt, std::nullopt, std::nullopt, false},
      {"C", std::nullopt, "en_GB.UTF-8", false},  // LC_ALL overrides LANG
      {"", "de_DE.UTF-8", "C", true},             // empty counts as not set
      {std::nullopt, "POSIX", "en_US.UTF-8", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lcAll.value_or("-") + " " + c.lcCtype.value_or("-") + " " +
                 c.lang.value_or("-"));
    EXPECT_EQ(lineDrawingWanted(c.lcAll, c.lcCtype, c.lang), c.lines);
  }
}

}  // namespace hunters
