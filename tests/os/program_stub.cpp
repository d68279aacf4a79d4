// A helper of the tests of running programs: writes each of its arguments but
// the first on a line of its own to standard output, byte for byte, says
// "stub complaint" on standard error, and exits with the status that its first
// argument gives.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main(int argc, char** argv) {
#ifdef _WIN32
  // Written as they are: text mode would put a CR before each LF.
  if (_setmode(_fileno(stdout), _O_BINARY) == -1) return 1;
#endif
  for (int i = 2; i < argc; ++i) std::printf("%s\n", argv[i]);
  std::fputs("stub complaint\n", stderr);
  return argc > 1 ? std::atoi(argv[1]) : 0;
}
