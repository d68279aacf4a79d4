# Finds toml++, the TOML library that reads and writes hunters-lab's experiment
# files, and sets TOMLPLUSPLUS_FOUND with the target hunters_toml. It is used
# headers only (TOML_HEADER_ONLY=1), so that no build links Debian's shared
# library and the build machine's headers serve a cross build too.
if(CMAKE_CROSSCOMPILING)
  # As for CLI11: the target's root holds no toml++; take a copy of the build
  # machine's headers alone, so that its C library headers stay out.
  find_path(hunters_toml_include toml++/toml.h PATHS /usr/include NO_DEFAULT_PATH
            NO_CMAKE_FIND_ROOT_PATH)
  if(hunters_toml_include)
    set(hunters_toml_copy ${CMAKE_BINARY_DIR}/toml-headers)
    file(COPY ${hunters_toml_include}/toml++ DESTINATION ${hunters_toml_copy})
    set(hunters_toml_include ${hunters_toml_copy})
  endif()
else()
  find_package(tomlplusplus CONFIG QUIET)
  if(tomlplusplus_FOUND)
    get_target_property(hunters_toml_include tomlplusplus::tomlplusplus
                        INTERFACE_INCLUDE_DIRECTORIES)
  endif()
endif()
if(hunters_toml_include)
  set(TOMLPLUSPLUS_FOUND TRUE)
  add_library(hunters_toml INTERFACE)
  target_include_directories(hunters_toml SYSTEM INTERFACE ${hunters_toml_include})
  target_compile_definitions(hunters_toml INTERFACE TOML_HEADER_ONLY=1)
else()
  set(TOMLPLUSPLUS_FOUND FALSE)
endif()
