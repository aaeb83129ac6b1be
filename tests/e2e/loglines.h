// The lines of seekgate's logs, as the tests read them back.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace e2e {

// The lines of a log; each must end with CR LF.
inline std::vector<std::string> LogLines(const std::string& bytes) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t end = bytes.find("\r\n"); end != std::string::npos;
       start = end + 2, end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
  }
  EXPECT_EQ(start, bytes.size()) << "a log line without CR LF at byte " << start << ": "
                                 << bytes.substr(start, 200);
  return lines;
}

}  // namespace e2e
