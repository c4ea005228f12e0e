# GoogleTest for the tests: GTest::gtest and GTest::gtest_main.
# A native build takes the installed package where there is one. A cross
# build never does: an installed GoogleTest holds libraries for the host,
# not for Windows; it and a native build without the package build
# GoogleTest's sources with the project's own compiler (Debian ships them in
# /usr/src/googletest; PAGELIFT_GTEST_SOURCE names another place).
if(NOT CMAKE_CROSSCOMPILING)
  find_package(GTest QUIET)
endif()

if(NOT TARGET GTest::gtest_main)
  find_path(PAGELIFT_GTEST_SOURCE NAMES googletest/include/gtest/gtest.h
            PATHS /usr/src/googletest NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
  if(NOT PAGELIFT_GTEST_SOURCE)
    message(FATAL_ERROR
      "GoogleTest not found: the tests need its sources for this build (Debian: the googletest "
      "package, which scripts/setup installs); set PAGELIFT_GTEST_SOURCE to a GoogleTest source "
      "tree elsewhere.")
  endif()
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${PAGELIFT_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # The targets as the installed package names them (sources before 1.11
  # name them only gtest and gtest_main).
  if(NOT TARGET GTest::gtest_main)
    add_library(GTest::gtest ALIAS gtest)
    add_library(GTest::gtest_main ALIAS gtest_main)
  endif()
endif()
