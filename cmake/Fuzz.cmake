# KIT_FUZZ: a clang build of the fuzz targets under fuzz/ and of the libraries they
# exercise, all instrumented for libFuzzer's coverage, AddressSanitizer and
# UndefinedBehaviorSanitizer. The programs, the configurator's windows, the tests,
# the tools and the benchmarks are left out. Qt is needed by none; where Qt 6 Core is
# installed, the settings reader's target also compares with QSettings (Qt itself is
# not instrumented). scripts/fuzz configures and runs it.

option(KIT_FUZZ "Build only the fuzz targets, with clang and libFuzzer" OFF)
if(NOT KIT_FUZZ)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  message(FATAL_ERROR "KIT_FUZZ needs clang++ (libFuzzer), for example -DCMAKE_CXX_COMPILER=clang++-14")
endif()

# Every undefined-behaviour report stops the run, so the fuzzer keeps it as a crash.
add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                    -fno-omit-frame-pointer)
add_link_options(-fsanitize=address,undefined)
