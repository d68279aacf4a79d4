#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

// The few calls of hunters-lab that reach the operating system: signals, the
// terminal, the search path and the pipe to a helper program. Nothing else in
// the lab calls the system directly.

// While it lives, SIGINT and SIGTERM only raise a flag that stopRequested()
// reads; the handlers that were there before come back when it ends. One at a
// time per process.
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

// True when an executable file called `program` is found in a directory of PATH.
bool isOnSearchPath(const std::string& program);

// A helper program started through the shell with its standard input fed from
// this process. Closing waits for it to end. While it is open, a helper that
// ends early makes writes fail instead of killing this process.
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
  struct SavedHandler;
  std::unique_ptr<SavedHandler> savedBrokenPipe_;
  std::FILE* pipe_;
};

// The running executable's own path, for command lines that start it again.
std::filesystem::path currentExecutable();

// True when files can be created in `directory`.
bool isWritableDirectory(const std::filesystem::path& directory);
