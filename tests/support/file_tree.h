#pragma once

#include <filesystem>
#include <map>
#include <string>

#include "support/test_files.h"

namespace hunters {

// Every file under a directory, hidden ones included, with its contents (a
// link: where it points), so that a test can tell exactly what a command made
// or changed.
using Tree = std::map<std::string, std::string>;

inline Tree treeOf(const std::filesystem::path& root) {
  namespace fs = std::filesystem;
  Tree tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string name = fs::relative(entry.path(), root).string();
    if (entry.is_symlink()) {
      tree[name] = "-> " + fs::read_symlink(entry.path()).string();
    } else if (entry.is_regular_file()) {
      tree[name] = readFile(entry.path());
    } else {
      tree[name] = "<directory>";
    }
  }
  return tree;
}

}  // namespace hunters
