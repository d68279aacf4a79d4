/*
 * A function-local static gives the one process-wide source, created on first use with seed 1.
 */
#include "run/random_source.h"

RandomSource& randomSource() {
  static RandomSource source;
  return source;
}
