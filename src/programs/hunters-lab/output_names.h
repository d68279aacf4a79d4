#pragma once

#include <string>
#include <vector>

namespace hunters {

// The files one command reads and writes, checked against one another before
// anything runs, so that no output overwrites another or an input.

// A file and what names it in a message: an option ("--csv") or what the
// command writes of its own ("the experiment beside --csv").
struct NamedFile {
  std::string label;
  std::string path;
};

// A UsageError, in one line, when an output's name holds a control character,
// two outputs name the same file (by name, or by what the name resolves to:
// `..`, symbolic links, hard links), or an output names an input. Empty names
// are left out, and so are "-" (standard output) and devices and pipes, which
// take what is written as it comes.
void checkOutputNames(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs);

// The same for one output against others: a UsageError when they name one file.
void checkNotSameFile(const NamedFile& output, const std::vector<NamedFile>& others);

// A command's outputs with the experiment written beside its table, against
// the answers file and the experiment file read (`config`); `save`, when it is
// named, against all of them. The experiment beside the table may be `config`
// itself: whether it may be rewritten depends on what it holds, checked later.
void checkExperimentOutputNames(std::vector<NamedFile> outputs, const NamedFile& beside,
                                const NamedFile& config, const NamedFile& answers,
                                const NamedFile& save);

}  // namespace hunters
