#pragma once

#include <array>
#include <cstdint>

#include "core/run_parameters.h"

namespace hunters {

// Run parameters from the sixteen answers, in the order the dialogue asks them.
inline RunParameters answered(const std::array<int32_t, 16>& a) {
  return {a[0], a[1], a[2],  a[3],  a[4],  a[5],  a[6],  a[7],
          a[8], a[9], a[10], a[11], a[12], a[13], a[14], a[15]};
}

}  // namespace hunters
