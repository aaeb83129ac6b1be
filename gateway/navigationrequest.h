#pragma once

#include <cstdint>
#include <string>

// The values of one navigation request, as request handling decoded them and the
// video server session sends them.
struct NavigationRequest {
  std::string sender_name;  // camera name, percent-decoded
  std::string login;
  std::string password;
  std::string server_name;  // as received: the configuration section and the host
  int32_t descriptor = 0;   // the viewer's archive stream
  int32_t command = 0;      // command code carried in the command frame
};
