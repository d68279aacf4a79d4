# Finds what the explorer page is built with: emscripten's compiler and its
# CMake toolchain file (Debian's emscripten package, or an emsdk named by
# EMSDK), and npm, which installs the page's charting library. Sets
# Emscripten_FOUND, EMSCRIPTEN_TOOLCHAIN_FILE and NPM_EXECUTABLE.
find_program(EMSCRIPTEN_EMCC emcc)
find_program(NPM_EXECUTABLE npm)
find_file(EMSCRIPTEN_TOOLCHAIN_FILE Emscripten.cmake
  PATHS /usr/share/emscripten/cmake/Modules/Platform
        "$ENV{EMSDK}/upstream/emscripten/cmake/Modules/Platform"
  NO_DEFAULT_PATH)
include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(Emscripten
  REQUIRED_VARS EMSCRIPTEN_EMCC EMSCRIPTEN_TOOLCHAIN_FILE NPM_EXECUTABLE)
