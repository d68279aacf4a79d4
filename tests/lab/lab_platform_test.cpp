// The lab's calls to the operating system, on whichever side it was built for.
#include "lab/lab_platform.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "support/test_files.h"

namespace {

// Sets an environment variable while it lives; the value it had comes back after.
class ScopedVariable {
 public:
  // The previous value is read before the new one is set, so the destructor can put it back, or
  // unset the name if it had none; copying is deleted so that restore happens only once.
  ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    set(value);
  }
  ~ScopedVariable() {
    if (previous_) {
      set(*previous_);
    } else {
      unset();
    }
  }
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
#ifdef _WIN32
  // On Windows, _putenv with an empty value after "=" removes the variable, which is how unset
  // works here.
  void set(const std::string& value) { _putenv((name_ + "=" + value).c_str()); }
  void unset() { _putenv((name_ + "=").c_str()); }
#else
  void set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }
  void unset() { unsetenv(name_.c_str()); }
#endif

  std::string name_;
  std::optional<std::string> previous_;
};

// The signals a StopOnSignals is expected to catch: Windows adds SIGBREAK to SIGINT and SIGTERM.
std::vector<int> stoppingSignals() {
#ifdef _WIN32
  return {SIGINT, SIGBREAK, SIGTERM};
#else
  return {SIGINT, SIGTERM};
#endif
}

// Counts calls to the handler installed before StopOnSignals; it is atomic because the signal
// handler writes it.
std::atomic<int> earlierHandlerCalls{0};
extern "C" void countEarlierHandlerCall(int) { earlierHandlerCalls.fetch_add(1); }

}  // namespace

// For each signal, a counting handler is installed first. While a StopOnSignals lives, raising the
// signal only sets its flag and number, and the counting handler stays at zero. Once it is gone, a
// new one starts clear and a raise reaches the counting handler exactly once, which proves the
// earlier handler was given back. The original handler is restored at the end of each pass.
TEST(StopOnSignals, RaisesTheFlagWhileItLivesThenGivesTheHandlerBack) {
  for (const int number : stoppingSignals()) {
    SCOPED_TRACE("signal " + std::to_string(number));
    void (*const original)(int) = std::signal(number, countEarlierHandlerCall);
    earlierHandlerCalls = 0;
    {
      StopOnSignals signals;
      EXPECT_FALSE(signals.stopRequested());
      EXPECT_EQ(signals.signalNumber(), 0);
      std::raise(number);
      EXPECT_TRUE(signals.stopRequested());
      EXPECT_EQ(signals.signalNumber(), number);
      // A second signal asks again; it does not end the program.
      std::raise(number);
      EXPECT_EQ(signals.signalNumber(), number);
    }
    EXPECT_EQ(earlierHandlerCalls, 0);
    {
      const StopOnSignals next;
      EXPECT_FALSE(next.stopRequested()) << "a new one starts with no stop asked";
    }
    std::raise(number);
    EXPECT_EQ(earlierHandlerCalls, 1);
    std::signal(number, original);
  }
}

// Files are made in bin with or without execute permission, and PATH lists an empty directory
// before bin, so a hit must come from searching past the first entry. A directory, a file without
// execute permission and an absent name must all be reported as not found.
TEST(SearchPath, FindsExecutablesOnlyInItsDirectories) {
  struct Entry {
    const char* name;
    bool directory;
    bool executable;
  };
  struct Query {
    const char* program;
    bool found;
  };
#ifdef _WIN32
  // Windows: an executable is a file whose extension PATHEXT names, in any case.
  const std::vector<Entry> entries{{"tool.exe", false, true},
                                   {"script.cmd", false, true},
                                   {"notes.txt", false, true},
                                   {"folder.exe", true, false}};
  const std::vector<Query> queries{{"tool", true},    {"tool.exe", true}, {"TOOL", true},
                                   {"script", true},  {"notes", false},   {"notes.txt", false},
                                   {"folder", false}, {"absent", false}};
  const ScopedVariable extensions("PATHEXT", ".COM;.EXE;.BAT;.CMD");
#else
  const std::vector<Entry> entries{
      {"tool", false, true}, {"notes", false, false}, {"folder", true, false}};
  const std::vector<Query> queries{
      {"tool", true}, {"notes", false}, {"folder", false}, {"absent", false}};
#endif
  TemporaryDirectory work;
  const std::filesystem::path empty = work.path() / "empty";
  const std::filesystem::path bin = work.path() / "bin";
  std::filesystem::create_directories(empty);
  std::filesystem::create_directories(bin);
  for (const Entry& entry : entries) {
    const std::filesystem::path file = bin / entry.name;
    if (entry.directory) {
      std::filesystem::create_directory(file);
      continue;
    }
    writeFile(file, "");
    using std::filesystem::perms;
    // owner_all includes the execute bit; the other files get only read and write.
    std::filesystem::permissions(
        file, entry.executable ? perms::owner_all : perms::owner_read | perms::owner_write);
  }
#ifdef _WIN32
  // Found past the first directory, and in a quoted one.
  const ScopedVariable path("PATH", empty.string() + ";\"" + bin.string() + "\"");
#else
  const ScopedVariable path("PATH", empty.string() + ":" + bin.string());
#endif
  for (const Query& query : queries) {
    EXPECT_EQ(isOnSearchPath(query.program), query.found) << query.program;
  }
}

// The helper program is pointed at copy.txt through HUNTERS_COPY_INPUT_TO; the file must end up
// with exactly the bytes written, blank line and CR LF included. The first close reports success,
// and a second close returns false.
TEST(PipeToProgram, FeedsTheProgramByteForByteAndTellsHowItEnded) {
  TemporaryDirectory work;
  const std::filesystem::path copy = work.path() / "copy.txt";
  const ScopedVariable target("HUNTERS_COPY_INPUT_TO", copy.string());
  // Lines as a gnuplot script has them, a blank one and a CR LF too.
  const std::string text = "set output 'chart.svg'\n\nplot x\r\nEOD\n";
  PipeToProgram copier(HUNTERS_COPY_INPUT);
  ASSERT_TRUE(copier.started());
  copier.write(text);
  EXPECT_TRUE(copier.close());
  EXPECT_EQ(readFile(copy), text);
  EXPECT_FALSE(copier.close()) << "a second close has nothing to wait for";
}

// started() is expected to be true even for a program that does not exist, so that failure shows
// only in close(). Exit 0 counts as success; exit 3 and a missing program count as failure.
TEST(PipeToProgram, SurvivesAProgramThatStopsReading) {
  struct Case {
    const char* command;
    bool succeeds;
  };
  // Each program ends without reading: a megabyte written to it must fail
  // quietly rather than end this process.
  const std::vector<Case> cases{
      {"exit 0", true}, {"exit 3", false}, {"hunters-lab-no-such-program", false}};
  // One MiB of 'x', written four times per case for 4 MiB in all.
  const std::string megabyte(size_t{1} << 20, 'x');
  for (const Case& c : cases) {
    PipeToProgram program(c.command);
    ASSERT_TRUE(program.started()) << c.command;
    for (int i = 0; i < 4; ++i) program.write(megabyte);
    EXPECT_EQ(program.close(), c.succeeds) << c.command;
  }
}

// Only the stem is compared, so an extension such as .exe does not matter.
TEST(CurrentExecutable, IsThisTestProgram) {
  const std::filesystem::path self = currentExecutable();
  EXPECT_TRUE(self.is_absolute()) << self;
  EXPECT_EQ(self.stem(), "hunters_lab_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

// An existing directory is writable, while a missing path and a plain file are not. Afterwards the
// directory holds only file.txt, so the check leaves no file of its own behind.
TEST(WritableDirectory, IsAnExistingDirectoryAndLeavesNothingBehind) {
  TemporaryDirectory work;
  writeFile(work.path() / "file.txt", "");
  struct Case {
    std::filesystem::path directory;
    bool writable;
  };
  const std::vector<Case> cases{
      {work.path(), true}, {work.path() / "absent", false}, {work.path() / "file.txt", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isWritableDirectory(c.directory), c.writable) << c.directory;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"file.txt"});
}
