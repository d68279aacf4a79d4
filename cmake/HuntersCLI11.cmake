# Finds CLI11, the command-line library of hunters-lab, and sets CLI11_FOUND.
# It is headers only, so the build machine's copy serves a cross build too.
if(CMAKE_CROSSCOMPILING)
  # The toolchain file lets find_package look under the target's root alone
  # (CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY), where no CLI11 is: look in the
  # build machine's /usr, where Debian's libcli11-dev puts its package file.
  find_package(CLI11 CONFIG QUIET PATHS /usr NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(CLI11_FOUND)
    # Its target names the build machine's include directory, whose C library
    # headers would stand before the target's own: compile with a copy of
    # CLI11's headers alone.
    get_target_property(hunters_cli11_include CLI11::CLI11 INTERFACE_INCLUDE_DIRECTORIES)
    set(hunters_cli11_copy ${CMAKE_BINARY_DIR}/cli11-headers)
    file(COPY ${hunters_cli11_include}/CLI DESTINATION ${hunters_cli11_copy})
    set_target_properties(CLI11::CLI11 PROPERTIES INTERFACE_INCLUDE_DIRECTORIES ${hunters_cli11_copy})
  endif()
else()
  find_package(CLI11 CONFIG QUIET)
endif()
