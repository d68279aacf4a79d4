// A helper of the lab's tests: copies its standard input, byte for byte, into
// the file named by the environment variable HUNTERS_COPY_INPUT_TO, so that a
// test can see exactly what a pipe delivered. Exits with 1 when it cannot.
#include <cstdio>
#include <cstdlib>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

int main() {
#ifdef _WIN32
  // Read as sent: text mode would take out a CR before each LF.
  if (_setmode(_fileno(stdin), _O_BINARY) == -1) return 1;
#endif
  const char* target = std::getenv("HUNTERS_COPY_INPUT_TO");
  if (target == nullptr) return 1;
  std::FILE* out = std::fopen(target, "wb");
  if (out == nullptr) return 1;
  char block[4096];
  for (size_t got; (got = std::fread(block, 1, sizeof block, stdin)) > 0;) {
    if (std::fwrite(block, 1, got, out) != got) return 1;
  }
  return std::fclose(out) == 0 && !std::ferror(stdin) ? 0 : 1;
}
