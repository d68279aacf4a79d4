#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The few calls of hunters-lab that reach the operating system: signals, the
// terminal, the search path and the pipe to a helper program. Each is declared
// here once and implemented once per side: lab_platform_posix.cpp and
// lab_platform_windows.cpp; nothing else in the lab calls the system directly.

// While it lives, SIGINT and SIGTERM (on Windows also SIGBREAK, Ctrl-Break)
// only raise a flag that stopRequested() reads; the handlers that were there
// before come back when it ends. One at a time per process.
class StopOnSignals {
 public:
  StopOnSignals();
  ~StopOnSignals();
  StopOnSignals(const StopOnSignals&) = delete;
  StopOnSignals& operator=(const StopOnSignals&) = delete;

  bool stopRequested() const;
  // The signal that asked to stop, 0 while none has.
  int signalNumber() const;

 private:
  struct SavedHandlers;
  std::unique_ptr<SavedHandlers> saved_;
};

// True when standard error is a terminal rather than a file or a pipe.
bool isStandardErrorTerminal();

// True when an executable file called `program` is found in a directory of
// PATH; on Windows `program` may leave out an extension of PATHEXT (".exe").
bool isOnSearchPath(const std::string& program);

// A helper program started through the shell with its standard input fed from
// this process, byte for byte (no newline translation). Closing waits for it
// to end. While it is open, a helper that ends early makes writes fail instead
// of killing this process.
class PipeToProgram {
 public:
  explicit PipeToProgram(const std::string& command);
  ~PipeToProgram();
  PipeToProgram(const PipeToProgram&) = delete;
  PipeToProgram& operator=(const PipeToProgram&) = delete;

  bool started() const { return pipe_ != nullptr; }
  void write(const std::string& text);
  // Waits for the program; true when it exited with status 0.
  bool close();

 private:
  // What opening changed in this process, put back on closing (POSIX: the
  // broken-pipe signal's handler); null once closed.
  struct SavedState;
  std::unique_ptr<SavedState> saved_;
  std::FILE* pipe_;
};

// The running executable's own path, for command lines that start it again.
std::filesystem::path currentExecutable();

// True when files can be created in `directory`.
bool isWritableDirectory(const std::filesystem::path& directory);
