# The fuzz build links clang's libFuzzer and sanitizer runtimes, which come
# in a package of their own for each clang version (Debian:
# libclang-rt-N-dev). Without them every target fails at its link; say so
# once, at configure time, naming the package of the clang in use.
include(CheckCXXSourceCompiles)
set(CMAKE_REQUIRED_FLAGS "-fsanitize=fuzzer,address,undefined")
check_cxx_source_compiles(
  "#include <cstddef>
   #include <cstdint>
   extern \"C\" int LLVMFuzzerTestOneInput(const std::uint8_t*, std::size_t) { return 0; }"
  PAGELIFT_HAVE_FUZZ_RUNTIME)
unset(CMAKE_REQUIRED_FLAGS)
if(NOT PAGELIFT_HAVE_FUZZ_RUNTIME)
  string(REGEX MATCH "^[0-9]+" clang_major "${CMAKE_CXX_COMPILER_VERSION}")
  # Checked again on the next configure, once the runtime is there.
  unset(PAGELIFT_HAVE_FUZZ_RUNTIME CACHE)
  message(FATAL_ERROR
    "${CMAKE_CXX_COMPILER} (${CMAKE_CXX_COMPILER_ID} ${clang_major}) cannot link a libFuzzer "
    "target with ASan and UBSan: its compiler runtime is missing (Debian: "
    "libclang-rt-${clang_major}-dev; scripts/setup installs the one that "
    "matches the installed clang).")
endif()
