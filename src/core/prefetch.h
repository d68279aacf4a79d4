#pragma once

namespace hunters {

// A hint to the processor to fetch what `address` holds; nothing else. Always
// inlined, and so must be every helper that only calls it: g++ judges a
// function that does nothing but fetch to have no effect, and drops the calls.
[[gnu::always_inline]] inline void prefetch(const void* address) {
#if defined(__GNUC__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace hunters
