# Finds what the Python module needs: a Python 3 interpreter whose packages
# include numpy and pandas, its headers, and pybind11. Sets HUNTERS_PYTHON_FOUND.
#
# The interpreter is the first of python3 on the PATH and Debian's
# /usr/bin/python3 that imports numpy and pandas (another on the PATH, such as
# pyenv's, often has neither); -DPython3_EXECUTABLE=... chooses one instead.
set(HUNTERS_PYTHON_FOUND FALSE)
if(NOT DEFINED Python3_EXECUTABLE)
  find_program(hunters_path_python3 NAMES python3 NO_CACHE)
  foreach(candidate IN ITEMS "${hunters_path_python3}" /usr/bin/python3)
    if(candidate AND EXISTS "${candidate}")
      execute_process(COMMAND "${candidate}" -c "import numpy, pandas"
                      RESULT_VARIABLE imported OUTPUT_QUIET ERROR_QUIET)
      if(imported EQUAL 0)
        set(Python3_EXECUTABLE "${candidate}" CACHE FILEPATH "The Python of the hunters module")
        break()
      endif()
    endif()
  endforeach()
endif()
if(NOT DEFINED Python3_EXECUTABLE)
  return()
endif()
find_package(Python3 QUIET COMPONENTS Interpreter Development.Module)
if(NOT Python3_FOUND)
  return()
endif()
find_package(pybind11 CONFIG QUIET)
if(NOT pybind11_FOUND)
  return()
endif()
set(HUNTERS_PYTHON_FOUND TRUE)

# Where `cmake --install` puts the package: where that Python looks for the
# packages installed under the prefix. Debian's looks in
# PREFIX/lib/python3.X/dist-packages for /usr/local and in
# /usr/lib/python3/dist-packages for its own.
if(NOT DEFINED HUNTERS_PYTHON_INSTALL_DIR)
  execute_process(
    COMMAND "${Python3_EXECUTABLE}" -c [=[
import sys, sysconfig
prefix = sys.argv[1]
if sysconfig.get_default_scheme() == "posix_local":
    print("lib/python3/dist-packages" if prefix == "/usr"
          else "lib/python%d.%d/dist-packages" % sys.version_info[:2])
else:
    path = sysconfig.get_path("platlib", vars={"platbase": prefix, "base": prefix})
    print(path[len(prefix):].lstrip("/") if path.startswith(prefix) else path)
]=] "${CMAKE_INSTALL_PREFIX}"
    OUTPUT_VARIABLE python_install_dir OUTPUT_STRIP_TRAILING_WHITESPACE)
  set(HUNTERS_PYTHON_INSTALL_DIR "${python_install_dir}" CACHE PATH
      "Where cmake --install puts the hunters package, under the prefix unless absolute")
endif()
