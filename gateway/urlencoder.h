#pragma once

#include <deque>
#include <string>

// Undoes the percent-escapes of a query parameter value. "+" stays "+".
class CURLEncoder {
 public:
  // The decoded text. Without a complete escape ("%" and two more characters) this
  // is `text` itself, an incomplete escape at its end left in place; otherwise a
  // new text owned by this decoder until it is destroyed, without the incomplete
  // escape. An escape that decodes to the byte 0 ends the text there.
  const char* Decode(const char* text);

 private:
  std::deque<std::string> decodedTexts_;  // a deque never moves the texts it holds
};
