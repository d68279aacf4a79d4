// The calls to the operating system, on whichever side they were built for.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "os/files.h"
#include "os/programs.h"
#include "os/signals.h"
#include "support/test_files.h"

namespace hunters {

namespace {

// Sets an environment variable while it lives; the value it had comes back after.
class ScopedVariable {
 public:
  // getenv's pointer may not stay valid after the variable changes, so the old value is copied
  // into previous_ before set runs.
  ScopedVariable(std::string name, const std::string& value) : name_(std::move(name)) {
    if (const char* old = std::getenv(name_.c_str())) previous_ = old;
    set(value);
  }
  // Restores the value seen at construction, or removes the variable if it had none.
  ~ScopedVariable() {
    if (previous_) {
      set(*previous_);
    } else {
      unset();
    }
  }
  // Copies would each restore the variable in their own destructor.
  ScopedVariable(const ScopedVariable&) = delete;
  ScopedVariable& operator=(const ScopedVariable&) = delete;

 private:
#ifdef _WIN32
  // On Windows, _putenv with nothing after '=' removes the variable, so set and unset both use it.
  void set(const std::string& value) { _putenv((name_ + "=" + value).c_str()); }
  void unset() { _putenv((name_ + "=").c_str()); }
#else
  // The last argument 1 replaces an existing value.
  void set(const std::string& value) { setenv(name_.c_str(), value.c_str(), 1); }
  void unset() { unsetenv(name_.c_str()); }
#endif

  std::string name_;
  // Empty when the variable did not exist before, which tells the destructor to unset it.
  std::optional<std::string> previous_;
};

// The signals StopOnSignals is tested with; Windows adds SIGBREAK.
std::vector<int> stoppingSignals() {
#ifdef _WIN32
  return {SIGINT, SIGBREAK, SIGTERM};
#else
  return {SIGINT, SIGTERM};
#endif
}

// Atomic, as it is changed from inside a signal handler.
std::atomic<int> earlierHandlerCalls{0};
extern "C" void countEarlierHandlerCall(int) { earlierHandlerCalls.fetch_add(1); }

}  // namespace

TEST(StopOnSignals, RaisesTheFlagWhileItLivesThenGivesTheHandlerBack) {
  for (const int number : stoppingSignals()) {
    SCOPED_TRACE("signal " + std::to_string(number));
    // std::signal returns the handler it replaces. Installing a counting handler first lets the
    // test see whether StopOnSignals passes signals on to it while alive and puts it back
    // afterwards.
    void (*const original)(int) = std::signal(number, countEarlierHandlerCall);
    earlierHandlerCalls = 0;
    {
      StopOnSignals signals;
      EXPECT_FALSE(signals.stopRequested());
      EXPECT_EQ(signals.signalNumber(), 0);
      // std::raise runs the handler before it returns, so the flag is visible on the next line.
      std::raise(number);
      EXPECT_TRUE(signals.stopRequested());
      EXPECT_EQ(signals.signalNumber(), number);
      // A second signal asks again; it does not end the program.
      std::raise(number);
      EXPECT_EQ(signals.signalNumber(), number);
    }
    // No call reached the earlier handler, so StopOnSignals does not chain to it.
    EXPECT_EQ(earlierHandlerCalls, 0);
    {
      const StopOnSignals next;
      EXPECT_FALSE(next.stopRequested()) << "a new one starts with no stop asked";
    }
    // With both objects gone, the counting handler is back and is called exactly once.
    std::raise(number);
    EXPECT_EQ(earlierHandlerCalls, 1);
    // Puts back whatever handler the test runner had before.
    std::signal(number, original);
  }
}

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
  // PATHEXT is set here so the result does not depend on the machine's own value.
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
    // Files are made empty, and permissions are then set: owner_all gives the execute bit, read
    // and write alone leave it off.
    writeFile(file, "");
    using std::filesystem::perms;
    std::filesystem::permissions(
        file, entry.executable ? perms::owner_all : perms::owner_read | perms::owner_write);
  }
#ifdef _WIN32
  // Found past the first directory, and in a quoted one.
  const ScopedVariable path("PATH", empty.string() + ";\"" + bin.string() + "\"");
#else
  // The empty directory comes first, so finding tool shows that the search goes on to later
  // directories.
  const ScopedVariable path("PATH", empty.string() + ":" + bin.string());
#endif
  for (const Query& query : queries) {
    const std::optional<std::filesystem::path> found = findProgram(query.program);
    EXPECT_EQ(found.has_value(), query.found) << query.program;
    if (found) {
      // Every match must come from bin, because the empty directory holds nothing.
      EXPECT_EQ(found->parent_path().filename(), "bin") << *found;
    }
  }
}

TEST(RunProgram, PassesEachArgumentAsItStandsAndReadsWhatTheProgramWrites) {
  TemporaryDirectory work;
  const std::filesystem::path errors = work.path() / "errors.txt";
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
    int exitStatus;
  };
  // Blanks, quotes and the characters a shell would expand stay in their argument.
  const std::vector<Case> cases{
      {{"0", "plain"}, "plain\n", 0},
      {{"3", "two words", "it's", "say \"hi\"", "$HOME;*"},
       "two words\nit's\nsay \"hi\"\n$HOME;*\n",
       3},
  };
  for (const Case& c : cases) {
    // The stub's first argument is its exit status; the rest come back one per line.
    std::vector<std::string> arguments{HUNTERS_PROGRAM_STUB};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const std::optional<ProgramOutput> ran = runProgram(arguments, errors);
    ASSERT_TRUE(ran.has_value());
    EXPECT_EQ(ran->output, c.output);
    EXPECT_EQ(ran->exitStatus, c.exitStatus);
    // Standard error goes to the errors file, and the file must begin with the stub's complaint.
    EXPECT_EQ(readFile(errors).substr(0, 14), "stub complaint");
  }
}

TEST(RunProgram, AProgramThatCannotBeFoundFails) {
  TemporaryDirectory work;
  const std::optional<ProgramOutput> ran =
      runProgram({(work.path() / "no-such-program").string()}, work.path() / "errors.txt");
  // Either no result or a nonzero exit status is accepted for a program that does not exist.
  EXPECT_TRUE(!ran || ran->exitStatus != 0);
}

TEST(CurrentExecutable, IsThisTestProgram) {
  const std::filesystem::path self = currentExecutable("fallback");
  EXPECT_TRUE(self.is_absolute()) << self;
  // stem drops an extension such as .exe, so the same check holds on every platform.
  EXPECT_EQ(self.stem(), "hunters_tests");
  EXPECT_TRUE(std::filesystem::is_regular_file(self)) << self;
}

TEST(WritableDirectory, IsAnExistingDirectoryAndLeavesNothingBehind) {
  TemporaryDirectory work;
  writeFile(work.path() / "file.txt", "");
  struct Case {
    std::filesystem::path directory;
    bool writable;
  };
  // A writable directory, a missing path, and an ordinary file.
  const std::vector<Case> cases{
      {work.path(), true}, {work.path() / "absent", false}, {work.path() / "file.txt", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(isWritableDirectory(c.directory), c.writable) << c.directory;
  }
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
    left.push_back(entry.path().filename().string());
  }
  // Only the file made before the checks remains, so any probe isWritableDirectory makes is
  // removed again.
  EXPECT_EQ(left, std::vector<std::string>{"file.txt"});
}

// One file under two names is found by what the names resolve to, whether
// the file is there yet or not; two files are never taken for one.
TEST(NamesSameFile, ResolvesDotsLinksAndHardLinks) {
  TemporaryDirectory work;
  const std::filesystem::path root = work.path();
  writeFile(root / "t.csv", "table\n");
  writeFile(root / "u.csv", "table\n");
  std::filesystem::create_directory(root / "sub");
  std::filesystem::create_hard_link(root / "t.csv", root / "hard.csv");
  std::error_code noLinks;
  // The error_code form does not throw, so a system that refuses symbolic links only drops that
  // one case.
  std::filesystem::create_symlink("t.csv", root / "link.csv", noLinks);
  struct Case {
    std::filesystem::path a;
    std::filesystem::path b;
    bool same;
  };
  // new.csv and other.csv are never created, so two of the cases name files that do not exist.
  std::vector<Case> cases{
      {root / "t.csv", root / "t.csv", true},
      {root / "t.csv", root / "sub" / ".." / "t.csv", true},
      {root / "t.csv", root / "." / "t.csv", true},
      {root / "t.csv", root / "hard.csv", true},
      {root / "new.csv", root / "sub" / ".." / "new.csv", true},
      {root / "t.csv", root / "u.csv", false},
      {root / "new.csv", root / "other.csv", false},
      {root / "t.csv", root / "sub" / "t.csv", false},
  };
  // Symbolic links need a privilege on Windows: checked where they can be made.
  if (!noLinks) cases.push_back({root / "link.csv", root / "t.csv", true});
  for (const Case& c : cases) {
    EXPECT_EQ(namesSameFile(c.a, c.b), c.same) << c.a << " and " << c.b;
    // Both orders are checked, so the answer must not depend on which path comes first.
    EXPECT_EQ(namesSameFile(c.b, c.a), c.same) << c.b << " and " << c.a;
  }
}

// A regular file is read whole up to its bound; anything else is refused
// unread, with the reason.
TEST(ReadRegularFile, ReadsAFileUpToItsBoundAndNothingElse) {
  TemporaryDirectory work;
  // Exactly 2048 bytes, the bound, so bound.txt fits and over.txt is one byte too large.
  const std::string bound(2048, 'x');
  writeFile(work.path() / "bound.txt", bound);
  writeFile(work.path() / "over.txt", bound + "x");
  std::filesystem::create_directory(work.path() / "directory");
  struct Case {
    std::filesystem::path file;
    std::optional<std::string> text;
    std::string problem;
  };
  const std::vector<Case> cases{
      {work.path() / "bound.txt", bound, ""},
      {work.path() / "over.txt", std::nullopt, "larger than 2 KiB"},
      {work.path() / "directory", std::nullopt, "not a regular file"},
      {work.path() / "absent.txt", std::nullopt, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file.string());
    std::string problem;
    EXPECT_EQ(readRegularFile(c.file, bound.size(), problem), c.text);
    if (!c.problem.empty()) {
      EXPECT_EQ(problem, c.problem);
    }
    // A problem is set exactly when no text is returned.
    EXPECT_EQ(problem.empty(), c.text.has_value()) << problem;
  }
}

TEST(ReplacementFile, ReplacesItsPlaceWholeOnlyWhenCommitted) {
  TemporaryDirectory work;
  const std::filesystem::path target = work.path() / "table.csv";
  writeFile(target, "earlier\n");
  {
    ReplacementFile file(target);
    ASSERT_TRUE(file.opened());
    file.stream() << "half";
    // Writing goes somewhere other than the target until commit.
    EXPECT_EQ(readFile(target), "earlier\n") << "the place is untouched while it is written";
  }
  // Destroying the object without commit leaves the old contents.
  EXPECT_EQ(readFile(target), "earlier\n") << "without commit nothing changes";
  {
    ReplacementFile file(target);
    file.stream() << "whole\n";
    EXPECT_TRUE(file.commit());
    EXPECT_FALSE(file.error());
  }
  EXPECT_EQ(readFile(target), "whole\n");
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(work.path())) {
    left.push_back(entry.path().filename().string());
  }
  // Only table.csv remains after the commit, so no second file is left beside it.
  EXPECT_EQ(left, std::vector<std::string>{"table.csv"}) << "no new file is left beside it";
}

TEST(ReplacementFile, SaysWhyWhenItsDirectoryIsMissing) {
  TemporaryDirectory work;
  ReplacementFile file(work.path() / "absent" / "table.csv");
  EXPECT_FALSE(file.opened());
  // An object that failed to open cannot commit, and error() keeps the reason.
  EXPECT_FALSE(file.commit());
  EXPECT_TRUE(file.error());
}

#ifndef _WIN32
TEST(ReplacementFile, FollowsALinkAndWritesADeviceInPlace) {
  TemporaryDirectory work;
  std::filesystem::create_directory(work.path() / "results");
  const std::filesystem::path real = work.path() / "results" / "latest.csv";
  const std::filesystem::path link = work.path() / "table.csv";
  writeFile(real, "earlier\n");
  std::filesystem::create_symlink(real, link);
  {
    ReplacementFile file(link);
    file.stream() << "whole\n";
    ASSERT_TRUE(file.commit());
  }
  // The file the link points to is replaced, and the link itself stays a link.
  EXPECT_TRUE(std::filesystem::is_symlink(link)) << "the link stays a link";
  EXPECT_EQ(readFile(real), "whole\n");

  // A character device is written where it is, and still exists as one after commit.
  ReplacementFile device("/dev/null");
  ASSERT_TRUE(device.opened());
  device.stream() << "anything";
  EXPECT_TRUE(device.commit());
  EXPECT_TRUE(std::filesystem::is_character_file("/dev/null"));
}
#endif

}  // namespace hunters

namespace hunters {

TEST(TargetLock, OneHolderAtATimeAndNothingLeftOnceReleased) {
  TemporaryDirectory work;
  const std::filesystem::path target = work.path() / "table.csv";
  // A name with digits between the target's name and .tmp; the test expects taking the lock to
  // remove it.
  writeFile(work.path() / ".table.csv.123.tmp", "left by a killed writer");
  // A name that breaks the digit pattern must be left alone.
  writeFile(work.path() / ".table.csv.12x.tmp", "not a writer's name");
  {
    TargetLock first(target);
    ASSERT_EQ(first.state(), TargetLock::State::Held) << first.error().message();
    EXPECT_FALSE(std::filesystem::exists(work.path() / ".table.csv.123.tmp"));
    EXPECT_TRUE(std::filesystem::exists(work.path() / ".table.csv.12x.tmp"));
    TargetLock second(target);
    // A second lock on the same target is refused while the first is held, and reports Busy rather
    // than Failed.
    EXPECT_EQ(second.state(), TargetLock::State::Busy);
  }
  // Releasing the lock removes its .table.csv.lock file, so the target can be locked again at
  // once.
  EXPECT_FALSE(std::filesystem::exists(work.path() / ".table.csv.lock"));
  TargetLock again(target);
  EXPECT_EQ(again.state(), TargetLock::State::Held);
  TargetLock missing(work.path() / "absent" / "table.csv");
  // A missing directory gives Failed with a reason in error().
  EXPECT_EQ(missing.state(), TargetLock::State::Failed);
  EXPECT_TRUE(missing.error());
}

#ifndef _WIN32
TEST(ReplacementFile, SaysNoSpaceLeftOnAFullDevice) {
  // /dev/full opens but refuses every write with a full-device error.
  ReplacementFile full("/dev/full");
  ASSERT_TRUE(full.opened());
  // 100000 bytes; the test expects the failure to be reported by commit, with the device's own
  // error code.
  full.stream() << std::string(100000, 'x');
  EXPECT_FALSE(full.commit());
  EXPECT_EQ(full.error(), std::errc::no_space_on_device) << full.error().message();
}
#endif

}  // namespace hunters
