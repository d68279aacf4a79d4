/*
 * Sorts block places by run with an external merge sort. add collects places in memory, and spill
 * stably sorts each full batch and appends it as a chunk to the scratch file. forEach sorts in
 * memory when nothing was spilled. Otherwise it spills the rest, merges groups of up to
 * MERGE_WIDTH chunks into new chunks at the scratch file's end until few enough remain, then
 * merges those straight into visit. Ties keep adding order because chunks stay in the order they
 * were written and the merge breaks ties by reader index.
 */
#include "lab/run_order.h"

#include <algorithm>
#include <queue>

#include "os/files.h"
#include "output/diagnostics.h"

namespace hunters {

namespace {

constexpr size_t READ_AHEAD = 1024;  // places buffered from each chunk in a merge

// Compares runs only, so stable_sort keeps each run's places in the order they were added.
bool runsBefore(const BlockPlace& a, const BlockPlace& b) { return a.run < b.run; }

// Reads one sorted chunk a buffer at a time.
class ChunkReader {
 public:
  ChunkReader(ScratchFile& scratch, RunOrder::Chunk chunk) : scratch_(scratch), chunk_(chunk) {}

  // Empty only when the buffer is used up and the chunk has nothing left on file.
  bool empty() const { return next_ == buffer_.size() && chunk_.count == 0; }
  const BlockPlace& front() { return buffer_[next_]; }
  void pop() { ++next_; }
  // Fills the buffer when it has run out; false when the file failed.
  bool refill() {
    // Does nothing while buffered places remain; it is called after each pop so that front() stays
    // valid.
    if (next_ < buffer_.size() || chunk_.count == 0) return true;
    const size_t count = static_cast<size_t>(std::min<uint64_t>(chunk_.count, READ_AHEAD));
    buffer_.resize(count);
    next_ = 0;
    // Chunk positions count places, so they are turned into bytes here.
    const bool read = scratch_.readAt(chunk_.start * sizeof(BlockPlace), buffer_.data(),
                                      count * sizeof(BlockPlace));
    chunk_.start += count;
    chunk_.count -= count;
    return read;
  }

 private:
  ScratchFile& scratch_;
  RunOrder::Chunk chunk_;
  std::vector<BlockPlace> buffer_;
  size_t next_ = 0;
};

}  // namespace

// A chunk size of 0 is raised to 1, which makes every add spill.
RunOrder::RunOrder(size_t chunk) : chunkSize_(std::max<size_t>(chunk, 1)) {}

RunOrder::~RunOrder() = default;

void RunOrder::add(const BlockPlace& place) {
  places_.push_back(place);
  if (places_.size() >= chunkSize_) spill();
}

void RunOrder::spill() {
  if (!scratch_) scratch_ = std::make_unique<ScratchFile>();
  std::stable_sort(places_.begin(), places_.end(), runsBefore);
  // Writes at scratchEnd_, after every earlier chunk and merged chunk.
  if (!scratch_->opened() || !scratch_->writeAt(scratchEnd_ * sizeof(BlockPlace), places_.data(),
                                                places_.size() * sizeof(BlockPlace))) {
    throw RunFailure("cannot write the scratch file that puts the runs in order");
  }
  chunks_.push_back({scratchEnd_, places_.size()});
  scratchEnd_ += places_.size();
  places_.clear();
}

// Merges `chunks` (earlier chunks first on ties) into `visit`, or, without
// one, into a new chunk at the end of the scratch file.
RunOrder::Chunk RunOrder::mergeChunks(const std::vector<Chunk>& chunks,
                                      const std::function<void(const BlockPlace&)>* visit) {
  const auto failed = [] {
    return RunFailure("cannot read the scratch file that puts the runs in order");
  };
  std::vector<ChunkReader> readers;
  for (const Chunk& chunk : chunks) readers.emplace_back(*scratch_, chunk);
  using Entry = std::pair<uint32_t, size_t>;  // run, reader
  // A min-heap on (run, reader): equal runs come first from the lower reader index, the earlier
  // chunk, which keeps ties in adding order.
  std::priority_queue<Entry, std::vector<Entry>, std::greater<>> next;
  for (size_t r = 0; r < readers.size(); ++r) {
    if (!readers[r].refill()) throw failed();
    if (!readers[r].empty()) next.emplace(readers[r].front().run, r);
  }
  // The merged chunk starts at the current end of the scratch file; its places are written
  // READ_AHEAD at a time.
  Chunk merged{scratchEnd_, 0};
  std::vector<BlockPlace> out;
  const auto flush = [&] {
    if (!scratch_->writeAt((merged.start + merged.count) * sizeof(BlockPlace), out.data(),
                           out.size() * sizeof(BlockPlace))) {
      throw RunFailure("cannot write the scratch file that puts the runs in order");
    }
    merged.count += out.size();
    out.clear();
  };
  while (!next.empty()) {
    const size_t r = next.top().second;
    next.pop();
    const BlockPlace place = readers[r].front();
    readers[r].pop();
    // Refilled before the reader is looked at again, so its next place can enter the heap.
    if (!readers[r].refill()) throw failed();
    if (!readers[r].empty()) next.emplace(readers[r].front().run, r);
    if (visit != nullptr) {
      (*visit)(place);
      continue;
    }
    out.push_back(place);
    if (out.size() == READ_AHEAD) flush();
  }
  if (visit == nullptr) {
    flush();
    // scratchEnd_ moves only after the whole merge, so the next group's output lands after this
    // one; the space of chunks already merged is not reused.
    scratchEnd_ += merged.count;
  }
  return merged;
}

void RunOrder::forEach(const std::function<void(const BlockPlace&)>& visit) {
  if (chunks_.empty()) {
    // With nothing spilled, an in-memory stable sort is enough.
    std::stable_sort(places_.begin(), places_.end(), runsBefore);
    for (const BlockPlace& place : places_) visit(place);
    places_.clear();
    return;
  }
  // The remaining places become a last chunk, so the merge reads every place from the scratch
  // file.
  if (!places_.empty()) spill();
  // Merge in rounds until few enough chunks are left to merge into `visit`.
  while (chunks_.size() > MERGE_WIDTH) {
    std::vector<Chunk> merged;
    for (size_t first = 0; first < chunks_.size(); first += MERGE_WIDTH) {
      const size_t last = std::min(chunks_.size(), first + MERGE_WIDTH);
      const std::vector<Chunk> group(chunks_.begin() + static_cast<std::ptrdiff_t>(first),
                                     chunks_.begin() + static_cast<std::ptrdiff_t>(last));
      merged.push_back(mergeChunks(group, nullptr));
    }
    chunks_ = std::move(merged);
  }
  mergeChunks(chunks_, &visit);
  // With both lists empty afterwards, a second call visits nothing.
  chunks_.clear();
}

}  // namespace hunters
