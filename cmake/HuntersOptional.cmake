# Parts of the build that need more than a compiler, CMake and Ninja (tests,
# benchmarks, front-ends) are optional, so that the program builds on a machine
# that has nothing else. Each part has a cache variable:
#   AUTO (default)  build the part when its dependency is found; otherwise leave
#                   it out, and say so in the one line printed at the end;
#   ON              build it, and stop configuring if the dependency is missing;
#   OFF             leave it out without looking for its dependency.
#
# A part is added in three steps:
#   hunters_optional(HUNTERS_GUI "Build the GUI")
#   if(HUNTERS_GUI_WANTED)
#     find_package(Foo QUIET)
#   endif()
#   hunters_optional_found(HUNTERS_GUI "${Foo_FOUND}" PART "the GUI" NEEDS Foo PACKAGE libfoo-dev)
#   if(HUNTERS_GUI_BUILD)
#     add_subdirectory(gui)
#   endif()
# and its Debian package goes into .ci/packages, which scripts/test installs.

# Declares the cache variable VAR and sets VAR_WANTED in the caller's scope:
# whether to look for the part's dependency at all.
function(hunters_optional var doc)
  set(${var} AUTO CACHE STRING "${doc}: AUTO (when its dependency is found), ON or OFF")
  set_property(CACHE ${var} PROPERTY STRINGS AUTO ON OFF)
  string(TOUPPER "${${var}}" mode)
  if(NOT mode STREQUAL "AUTO")
    # Any of CMake's spellings of true and false will do.
    if(${var})
      set(mode ON)
    else()
      set(mode OFF)
    endif()
  endif()
  set(${var}_MODE ${mode} PARENT_SCOPE)
  if(mode STREQUAL "OFF")
    set(${var}_WANTED FALSE PARENT_SCOPE)
  else()
    set(${var}_WANTED TRUE PARENT_SCOPE)
  endif()
endfunction()

# Settles whether the part of VAR is built, given whether its dependency was
# FOUND, and sets VAR_BUILD in the caller's scope. PART names the part, NEEDS
# its dependency and PACKAGE the Debian package that brings it.
function(hunters_optional_found var found)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "PART;NEEDS;PACKAGE" "")
  set(build FALSE)
  if(${var}_MODE STREQUAL "OFF")
    # Turned off on purpose: nothing to report.
  elseif(found)
    set(build TRUE)
  elseif(${var}_MODE STREQUAL "ON")
    message(FATAL_ERROR "${var} is ON, but ${arg_NEEDS} was not found for the ${arg_PART}. "
                        "On Debian: apt-get install ${arg_PACKAGE}")
  else()
    set_property(GLOBAL APPEND PROPERTY HUNTERS_LEFT_OUT
                 "${arg_PART} (needs ${arg_NEEDS}: apt-get install ${arg_PACKAGE})")
  endif()
  set(${var}_BUILD ${build} PARENT_SCOPE)
endfunction()

# Prints, in one line, what was left out for want of its dependency. Called
# once, at the end of the top-level CMakeLists.txt.
function(hunters_report_left_out)
  get_property(left_out GLOBAL PROPERTY HUNTERS_LEFT_OUT)
  if(left_out)
    list(JOIN left_out ", " text)
    message(NOTICE "hunters: not building ${text}")
  endif()
endfunction()
