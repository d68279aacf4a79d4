// Experiment files: an experiment read from a file, the command line over it,
// one saved without running, and the one written beside every table, which
// makes the same table again.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/lab_process.h"
#include "support/test_files.h"

namespace hunters {

namespace fs = std::filesystem;

namespace {

// The small world, by name: 20 x 10, a dozen hunters, 5 generations.
const std::string SMALL_WORLD =
    "width = 20\nheight = 10\nhunters = 12\nfood_cells = 30\nfood_value = 5\n"
    "start_food = 10\nconsumption = 1\nattack_cost = 2\nattack_offset = 2\n"
    "share_offset = 1\nhoard_offset = 0\nvision = 6\nmax_power = 20\ngenerations = 5\n"
    "rounds = 12\n";

class LabExperiment : public ::testing::Test {
 protected:
  // The body runs after root_ is built, so work() already names a path inside an existing
  // temporary root; create_directory makes only the last level.
  LabExperiment() { fs::create_directory(work()); }
  fs::path work() const { return root_.path() / "work"; }
  // Every command runs with work() as its current directory, so relative names such as "sweep.csv"
  // or "bad.toml" land there.
  Finished lab(const std::vector<std::string>& arguments) { return runLab(arguments, work()); }
  // A nonzero status is recorded with the lab's standard error attached, but the result is still
  // returned, so the test goes on after the failure.
  Finished succeeds(const std::vector<std::string>& arguments) {
    const Finished finished = lab(arguments);
    EXPECT_EQ(finished.status, 0) << finished.errors;
    return finished;
  }
  // The settings of an experiment file, its comments left out.
  std::string settingsOf(const std::string& file) {
    std::string settings;
    // A line is dropped only when its first character is '#'; a '#' later in a line and blank
    // lines are kept, each line given back its newline.
    for (const std::string& line : splitLines(readFile(work() / file))) {
      if (!line.starts_with("#")) settings += line + "\n";
    }
    return settings;
  }
  // Splits on '\n' without keeping it, and a final newline adds no empty line: "a\nb\n" gives
  // {"a", "b"}, while "a\n\nb" gives {"a", "", "b"}.
  static std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    for (size_t start = 0; start < text.size();) {
      const size_t end = text.find('\n', start);
      // On the last line without a newline, end is npos, so end - start is huge and substr takes
      // the rest of the text.
      lines.push_back(text.substr(start, end - start));
      // Setting start to the size when no newline is left ends the loop.
      start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
  }

  TemporaryDirectory root_;
};

}  // namespace

// A sweep and a run are made once; each table is then removed and remade from only the ".toml"
// written beside it, and must match byte for byte.
TEST_F(LabExperiment, TheFileBesideATableMakesTheSameTableAgain) {
  succeeds(words("sweep --answers " HUNTERS_EXAMPLES_DIR
                 "/small-world.txt --vary hunters=4,12 --vary food_cells=0:20:10 --repeat 2 "
                 "--seed 2024 --jobs 2 --csv sweep.csv"));
  succeeds(words("run --answers " HUNTERS_EXAMPLES_DIR "/small-world.txt --seed 5 --csv run.csv"));
  for (const char* command : {"sweep", "run"}) {
    SCOPED_TRACE(command);
    const std::string table = std::string(command) + ".csv";
    const std::string first = readFile(work() / table);
    fs::remove(work() / table);
    // Only --config is given, so every setting, the table's name included, must come from the file
    // beside the table.
    succeeds({command, "--config", table + ".toml"});
    EXPECT_EQ(readFile(work() / table), first);
  }
  // The two substr calls keep "width" and "height", then everything from "food_value" on, which
  // drops the varied "hunters = 12" and "food_cells = 30" lines; --jobs and the answers path leave
  // no line, and the variations are written in single quotes in the order given.
  EXPECT_EQ(settingsOf("sweep.csv.toml"),
            SMALL_WORLD.substr(0, SMALL_WORLD.find("hunters")) +
                SMALL_WORLD.substr(SMALL_WORLD.find("food_value")) +
                "vary = ['hunters=4,12', 'food_cells=0:20:10']\nrepeat = 2\nseed = 2024\n"
                "csv = 'sweep.csv'\n");
  // The heading names the command that remakes the table from this file.
  EXPECT_NE(readFile(work() / "sweep.csv.toml").find("# hunters-lab sweep --config sweep.csv.toml"),
            std::string::npos);
}

// A file by hand, with the parameters by name; the command line overrides it
// option by option, and parameter by parameter.
TEST_F(LabExperiment, TheCommandLineOverridesTheFile) {
  // The hand-written file uses double-quoted strings; the file written beside the table is
  // expected to use single quotes.
  writeFile(work() / "study.toml", "# a comment\n" + SMALL_WORLD +
                                       "vary = [\"vision=1:2\", \"attack_cost=0,4\"]\n"
                                       "repeat = 2\nseed = 3\ncsv = \"study.csv\"\n");
  // --vary replaces the file's whole list, dropping attack_cost's variation so --set can give it
  // one value; --repeat replaces 2 with 1, and the file's seed 3 stays.
  succeeds(
      words("sweep --config study.toml --repeat 1 --vary vision=3,4 --set attack_cost=1 --set "
            "max_power=9 --csv over.csv"));
  // vision has no line here because it is now varied, and max_power takes the --set value 9.
  EXPECT_EQ(settingsOf("over.csv.toml"),
            "width = 20\nheight = 10\nhunters = 12\nfood_cells = 30\nfood_value = 5\n"
            "start_food = 10\nconsumption = 1\nattack_cost = 1\nattack_offset = 2\n"
            "share_offset = 1\nhoard_offset = 0\nmax_power = 9\ngenerations = 5\n"
            "rounds = 12\nvary = ['vision=3,4']\nrepeat = 1\nseed = 3\ncsv = 'over.csv'\n");
  // The same sweep, all on the command line.
  std::vector<std::string> plain =
      words("sweep --seed 3 --repeat 1 --vary vision=3,4 --csv plain.csv");
  // The same experiment is rebuilt with one --set per small-world line, skipping the varied vision
  // and substituting the two overridden values.
  for (const std::string& line : splitLines(SMALL_WORLD)) {
    // The name is the text before the first blank and the value the text after the last:
    // "food_value = 5" gives food_value and 5.
    const std::string name = line.substr(0, line.find(' '));
    if (name == "vision") continue;
    const std::string value = name == "attack_cost" ? "1"
                              : name == "max_power" ? "9"
                                                    : line.substr(line.rfind(' ') + 1);
    plain.insert(plain.end(), {"--set", name + "=" + value});
  }
  succeeds(plain);
  EXPECT_EQ(readFile(work() / "over.csv"), readFile(work() / "plain.csv"));
}

TEST_F(LabExperiment, SaveConfigWritesTheExperimentAndRunsNothing) {
  std::string world = SMALL_WORLD;
  // The whole "vision = 6\n" line is erased, its length taken from that literal, because the file
  // varies vision.
  world.erase(world.find("vision"), std::string("vision = 6\n").size());
  writeFile(work() / "study.toml", world + "vary = ['vision=1:3']\nseed = 8\ncsv = 's.csv'\n");
  succeeds(words("sweep --config study.toml --save-config saved.toml --repeat 2"));
  // --save-config runs nothing, so the table the file names is never created.
  EXPECT_FALSE(fs::exists(work() / "s.csv"));
  EXPECT_EQ(settingsOf("saved.toml"),
            world + "vary = ['vision=1:3']\nrepeat = 2\nseed = 8\ncsv = 's.csv'\n");
  // A path with a quote goes into the file and back.
  writeFile(work() / "world.toml", SMALL_WORLD);
  // The name holds a single quote, which a single-quoted TOML string cannot hold, so the saved
  // file must quote it with double quotes.
  succeeds(words("run --config world.toml --seed 4 --save-config run.toml --csv it's.csv"));
  EXPECT_FALSE(fs::exists(work() / "it's.csv"));
  EXPECT_NE(readFile(work() / "run.toml").find("csv = \"it's.csv\""), std::string::npos);
  // Running the saved file must create that exact name, which shows the quoting survives the round
  // trip.
  succeeds(words("run --config run.toml"));
  EXPECT_TRUE(fs::exists(work() / "it's.csv"));
}

TEST_F(LabExperiment, AFileThatCannotBeReadAsAnExperimentIsRefused) {
  struct Case {
    const char* name;
    std::string file;
    std::string command;
    std::string expected;
  };
  const std::vector<Case> cases{
      {"an unknown setting", SMALL_WORLD + "widht = 3\n", "run",
       "--config bad.toml:16:9: unknown setting 'widht'"},
      {"a section", "[sweep]\nrepeat = 2\n", "sweep",
       "--config bad.toml:1:1: sections are not read ([sweep])"},
      {"a variation for a single run", SMALL_WORLD + "vary = ['vision=1,2']\n", "run",
       "--config bad.toml:16:8: unknown setting 'vary'"},
      {"a parameter both set and varied", SMALL_WORLD + "vary = ['vision=1,2']\ncsv = 't.csv'\n",
       "sweep", "--config bad.toml:16:8: vision is both set and varied in the experiment file"},
      {"two values for a parameter", "width = [3, 4]\n", "run",
       "--config bad.toml:1:9: width takes one value"},
      {"a list for a parameter", "vision = [7]\n", "run",
       "--config bad.toml:1:10: vision takes one value"},
      // What is not TOML 1.0 is refused where it stands, not read as something else.
      {"a trailing comma", "vision = 7,\n", "run", "--config bad.toml:1:11: "},
      {"a leading zero", "vision = 07\n", "run", "--config bad.toml:1:12: "},
      {"an unterminated string", "csv = 'a.csv\n", "run", "--config bad.toml:1:13: "},
      {"a table header of no key character", "seed = 1\n[`;\n", "run", "--config bad.toml:2:"},
      {"a NUL in a table header", std::string("seed = 1\n[\0;\n", 13), "run",
       "--config bad.toml:2:2: a control character"},
      {"a key given twice", "seed = 1\nseed = 2\n", "run", "--config bad.toml:2:"},
      {"a number with a fraction", "repeat = 1.5\n", "sweep",
       "--config bad.toml:1:10: repeat: a string, a whole number, true or false"},
      {"a control character in a value", "csv = \"a\\nb.csv\"\n", "run",
       "--config bad.toml:1:7: csv: a control character in its value"},
      {"a value the option refuses", "stop-at = 'never'\n", "run",
       "--config bad.toml:1:11: stop-at: "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile(work() / "bad.toml", c.file);
    const Finished finished = lab({c.command, "--config", "bad.toml"});
    EXPECT_EQ(finished.status, 2);
    EXPECT_NE(finished.errors.find(c.expected), std::string::npos) << finished.errors;
    // Exactly one newline in standard error: each refusal is a single line.
    EXPECT_EQ(std::count(finished.errors.begin(), finished.errors.end(), '\n'), 1);
  }
  // Only a regular file is read, and only up to its bound.
  fs::create_directory(work() / "directory.toml");
  // "# " plus 1,048,576 x's plus a newline is 1,048,579 bytes, just over 1024 KiB.
  writeFile(work() / "large.toml", "# " + std::string(size_t{1} << 20, 'x') + "\n");
  // For the missing file only the prefix is checked, since the rest of the message does not come
  // from this code.
  for (const auto& [file, expected] :
       {std::pair{"nowhere.toml", "--config nowhere.toml: "},
        std::pair{"directory.toml", "--config directory.toml: not a regular file"},
        std::pair{"/dev/zero", "--config /dev/zero: not a regular file"},
        std::pair{"large.toml", "--config large.toml: larger than 1024 KiB"}}) {
    SCOPED_TRACE(file);
    const Finished finished = lab({"run", "--config", file});
    EXPECT_EQ(finished.status, 2);
    EXPECT_NE(finished.errors.find(expected), std::string::npos) << finished.errors;
  }
}

}  // namespace hunters
