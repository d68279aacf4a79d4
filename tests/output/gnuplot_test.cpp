// gnuplot run on a script: what it drew, or what it said.
#include "output/gnuplot.h"

#include <gtest/gtest.h>

#include <string>

namespace hunters {

TEST(Gnuplot, GivesWhatItDrewOrWhatItSaidInOneLine) {
  const std::optional<Gnuplot> gnuplot = Gnuplot::find();
  if (!gnuplot) GTEST_SKIP() << "gnuplot is not installed (gnuplot-nox)";

  const GnuplotOutput drawn = gnuplot->run("set terminal svg\nplot x\n");
  EXPECT_TRUE(drawn.drawn());
  EXPECT_NE(drawn.output.find("<svg"), std::string::npos);

  const GnuplotOutput refused =
      gnuplot->run("set terminal svg\nset output '/nonexistent/chart.svg'\nplot x\n");
  EXPECT_EQ(refused.outcome, GnuplotOutput::Outcome::Failed);
  // The echo of the script's line, the caret and the script's name are left out.
  EXPECT_EQ(refused.complaint.rfind("cannot open file", 0), 0u) << refused.complaint;
  EXPECT_EQ(refused.complaint.find("script"), std::string::npos) << refused.complaint;
  EXPECT_EQ(refused.complaint.find('\n'), std::string::npos) << refused.complaint;
}

TEST(Gnuplot, AProgramThatIsNotGnuplotFails) {
  const GnuplotOutput ran = Gnuplot("/nonexistent/gnuplot").run("plot x\n");
  EXPECT_FALSE(ran.drawn());
}

}  // namespace hunters
