#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace hunters {

class ScratchFile;

// Where one run's rows lie: in which of a list of files, from where, how many bytes.
struct BlockPlace {
  uint32_t run = 0;
  uint32_t file = 0;
  uint64_t offset = 0;
  uint64_t length = 0;
};

// Puts block places in run order, ties in the order they were added, in
// memory that does not grow with their number: up to `chunk` places are
// sorted in memory; beyond that, sorted chunks go to an anonymous scratch file
// and are merged back from it, at most MERGE_WIDTH at a time, with a small
// buffer each.
class RunOrder {
 public:
  static constexpr size_t CHUNK = size_t{1} << 20;
  static constexpr size_t MERGE_WIDTH = 64;

  explicit RunOrder(size_t chunk = CHUNK);
  ~RunOrder();
  RunOrder(const RunOrder&) = delete;
  RunOrder& operator=(const RunOrder&) = delete;

  // A RunFailure when the scratch file cannot be written.
  void add(const BlockPlace& place);
  // Calls `visit` with every place added, in run order; only once. A
  // RunFailure when the scratch file cannot be read.
  void forEach(const std::function<void(const BlockPlace&)>& visit);

  // Where a sorted chunk lies in the scratch file, in places.
  struct Chunk {
    uint64_t start = 0;
    uint64_t count = 0;
  };

 private:
  void spill();
  Chunk mergeChunks(const std::vector<Chunk>& chunks,
                    const std::function<void(const BlockPlace&)>* visit);

  size_t chunkSize_;
  std::vector<BlockPlace> places_;
  std::unique_ptr<ScratchFile> scratch_;
  std::vector<Chunk> chunks_;
  uint64_t scratchEnd_ = 0;  // in places
};

}  // namespace hunters
