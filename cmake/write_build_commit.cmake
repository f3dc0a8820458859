# Writes OUTPUT, a C++ file defining QuorlaneBuildCommit(), from the checkout at SOURCE_DIR.
# Runs at every build; the file is replaced only when the commit changed, so nothing else is
# compiled again. COMMIT, when given, is used as it is (a build from a source archive).
cmake_minimum_required(VERSION 3.24)
if(NOT SOURCE_DIR OR NOT OUTPUT)
  message(FATAL_ERROR "usage: cmake -DSOURCE_DIR=<src> -DOUTPUT=<file> [-DCOMMIT=<id>] -P write_build_commit.cmake")
endif()

set(commit "${COMMIT}")
if(NOT commit)
  find_program(GIT_EXECUTABLE git)
  if(GIT_EXECUTABLE)
    execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} rev-parse --verify -q HEAD
      OUTPUT_VARIABLE head RESULT_VARIABLE status ERROR_QUIET OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(status EQUAL 0 AND head MATCHES "^[0-9a-f]+$")
      set(commit "${head}")
      execute_process(COMMAND ${GIT_EXECUTABLE} -C ${SOURCE_DIR} status --porcelain --untracked-files=no
        OUTPUT_VARIABLE changes RESULT_VARIABLE status ERROR_QUIET)
      if(NOT status EQUAL 0 OR NOT changes STREQUAL "")
        string(APPEND commit "-dirty")
      endif()
    endif()
  endif()
endif()
if(NOT commit)
  set(commit "unknown")
endif()
# Only characters that need no escaping in a C++ string reach the file.
string(REGEX REPLACE "[^A-Za-z0-9._+-]" "_" commit "${commit}")

file(WRITE ${OUTPUT}.new
  "// Written by cmake/write_build_commit.cmake at build time.\n"
  "#include \"version/build_commit.h\"\n"
  "const char* QuorlaneBuildCommit() { return \"${commit}\"; }\n")
file(COPY_FILE ${OUTPUT}.new ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.new)
