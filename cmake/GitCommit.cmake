# Writes OUT, a header with the commit of the checkout at SRC (empty outside a git checkout),
# replacing the file only when the text changes, so a build without a new commit rebuilds nothing.
execute_process(COMMAND git -C "${SRC}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  set(commit "")
endif()
set(text "#pragma once\n// Generated at build time by cmake/GitCommit.cmake.\nnamespace build_settings {\ninline constexpr const char* kGitCommit = \"${commit}\";\n} // namespace build_settings\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
endif()
if(NOT "${old}" STREQUAL "${text}")
  file(WRITE "${OUT}" "${text}")
endif()
