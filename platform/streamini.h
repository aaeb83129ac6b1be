#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// What the three programs share about stream.ini besides its dialect.

// The CGI programs read a stream.ini of at most this size; a larger one reads as none.
constexpr std::uint64_t kStreamIniSizeLimit = 64 << 20;

// The configuration file of a directory: `directory` + "/ini/stream.ini" ("\\" for "/"
// on Windows), joined as plain text, so an empty directory gives "/ini/stream.ini".
std::string StreamIniPath(std::string_view directory);

// A camera key holds "sender" anywhere in its name, in lower case: sender0,
// mysender and sender are camera keys, Sender1 is not.
bool IsCameraKey(std::string_view keyName);

}  // namespace platform
