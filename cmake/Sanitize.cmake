# KIT_SANITIZE: the whole kit built with AddressSanitizer (leak detection
# included) and UndefinedBehaviorSanitizer, for running the test suite.
# Every report is fatal, and every program of the build writes its reports
# into one folder, KIT_SANITIZER_REPORTS: the CGI programs run under a web
# server that gives them none of the test run's environment, and their
# standard error ends up in a web server log that is thrown away, so the
# options cannot come from ASAN_OPTIONS alone. The test script fails when the
# folder holds a report after the run.

option(KIT_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)
if(NOT KIT_SANITIZE)
  return()
endif()

if(NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  message(FATAL_ERROR "KIT_SANITIZE needs g++ or clang++")
endif()

set(KIT_SANITIZER_REPORTS "${CMAKE_BINARY_DIR}/sanitizer-reports"
    CACHE PATH "Folder that receives the sanitizer reports of every program")
file(MAKE_DIRECTORY "${KIT_SANITIZER_REPORTS}")

set(KIT_SANITIZE_FLAGS -fsanitize=address,undefined -fno-sanitize-recover=all)
add_compile_options(${KIT_SANITIZE_FLAGS} -fno-omit-frame-pointer)
add_link_options(${KIT_SANITIZE_FLAGS})

# The runtimes' default options, compiled into every program.
configure_file("${CMAKE_CURRENT_LIST_DIR}/sanitize/defaultoptions.cc.in"
               "${CMAKE_BINARY_DIR}/sanitize/defaultoptions.cc" @ONLY)

# Adds the default options to every program defined in `directory` and the
# folders below it. Call it once, after the last add_subdirectory.
function(kit_add_sanitizer_options directory)
  get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      target_sources(${target} PRIVATE "${CMAKE_BINARY_DIR}/sanitize/defaultoptions.cc")
    endif()
  endforeach()
  get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
  foreach(subdirectory IN LISTS subdirectories)
    kit_add_sanitizer_options("${subdirectory}")
  endforeach()
endfunction()
