#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

// One line of an INI text as the profile dialect reads it (see Profile).
struct ProfileLine {
  enum class Kind { kOther, kSection, kKey };
  Kind kind = Kind::kOther;
  std::string_view text;   // the line without its line end
  std::string_view name;   // a section's or key's name, trimmed
  std::string_view value;  // a key's value as read: trimmed, one pair of quotes removed
};

// White space as the profile functions see it: blank, tab, CR, LF, VT, FF and ^Z.
inline bool IsProfileBlank(char byte) {
  const unsigned char value = static_cast<unsigned char>(byte);
  return value <= ' ' && (value == ' ' || (value >= '\t' && value <= '\r') || value == 0x1A);
}

inline std::string_view TrimProfileBlanks(std::string_view text) {
  while (!text.empty() && IsProfileBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsProfileBlank(text.back())) text.remove_suffix(1);
  return text;
}

// A value as a reader sees it: trimmed, then one pair of matching quotes removed.
[[gnu::always_inline]] inline std::string_view ProfileValueAsRead(std::string_view raw) {
  std::string_view value = TrimProfileBlanks(raw);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.substr(1, value.size() - 2);
  }
  return value;
}

// Reads the lines of a text one after another, without storing them: a line ends at
// the first CR or LF, and CR LF ends it once, so CR LF, LF, CR and any mix of them read
// alike. Each byte is looked at once whatever the line ends and lengths are, so a
// reading takes time linear in the text. The CGI programs read every line of
// stream.ini through here on every request.
class ProfileLineReader {
 public:
  explicit ProfileLineReader(std::string_view text, size_t position = 0)
      : text_(text), position_(position) {}

  // The next line, or false at the end of the text.
  bool Next(ProfileLine* line);

  // The text of the next line without its line end, unclassified; the end of the text
  // must not be reached yet.
  std::string_view NextText() { return TakeLine(); }

  // Where the next line starts.
  size_t position() const { return position_; }

 private:
  // The line that starts at position_, without its line end; moves past it.
  std::string_view TakeLine();

  std::string_view text_;
  size_t position_;
};

// The first CR or LF in data[from, limit), or limit.
inline size_t FindLineEnd(const char* data, size_t from, size_t limit) {
#if defined(__SSE2__)
  // Sixteen bytes a step, each compared with CR and LF at once.
  const __m128i carriageReturns = _mm_set1_epi8('\r');
  const __m128i lineFeeds = _mm_set1_epi8('\n');
  while (from + 16 <= limit) {
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + from));
    const int ends = _mm_movemask_epi8(
        _mm_or_si128(_mm_cmpeq_epi8(block, carriageReturns), _mm_cmpeq_epi8(block, lineFeeds)));
    if (ends != 0) return from + static_cast<size_t>(std::countr_zero(static_cast<unsigned>(ends)));
    from += 16;
  }
#else
  // Eight bytes a step: (x - 1) & ~x sets the high bit of a byte of x that is zero.
  constexpr uint64_t kOnes = 0x0101010101010101ull;
  constexpr uint64_t kHighBits = 0x8080808080808080ull;
  while (from + 8 <= limit) {
    uint64_t block;
    std::memcpy(&block, data + from, sizeof block);
    const uint64_t carriageReturns = block ^ (kOnes * '\r');
    const uint64_t lineFeeds = block ^ (kOnes * '\n');
    if ((((carriageReturns - kOnes) & ~carriageReturns) | ((lineFeeds - kOnes) & ~lineFeeds)) &
        kHighBits) {
      break;
    }
    from += 8;
  }
#endif
  while (from < limit && data[from] != '\r' && data[from] != '\n') ++from;
  return from;
}

inline std::string_view ProfileLineReader::TakeLine() {
  const char* data = text_.data();
  const size_t size = text_.size();
  const size_t end = FindLineEnd(data, position_, size);
  const std::string_view line(data + position_, end - position_);
  position_ = end;
  if (position_ < size) {
    const bool crlf =
        data[position_] == '\r' && position_ + 1 < size && data[position_ + 1] == '\n';
    position_ += crlf ? 2 : 1;
  }
  return line;
}

inline bool ProfileLineReader::Next(ProfileLine* line) {
  if (position_ >= text_.size()) return false;
  line->text = TakeLine();
  line->kind = ProfileLine::Kind::kOther;
  const std::string_view trimmed = TrimProfileBlanks(line->text);
  if (trimmed.empty() || trimmed.front() == ';') return true;
  if (trimmed.front() == '[') {
    // A section header: the name runs to the last "]". Without one, the line may
    // still be a key.
    const size_t close = trimmed.rfind(']');
    if (close != std::string_view::npos) {
      line->kind = ProfileLine::Kind::kSection;
      line->name = TrimProfileBlanks(trimmed.substr(1, close - 1));
      return true;
    }
  }
  // Key names are short: the "=" is looked for byte by byte.
  size_t equals = 0;
  while (equals < trimmed.size() && trimmed[equals] != '=') ++equals;
  if (equals == trimmed.size()) return true;
  line->kind = ProfileLine::Kind::kKey;
  line->name = TrimProfileBlanks(trimmed.substr(0, equals));
  line->value = ProfileValueAsRead(trimmed.substr(equals + 1));
  return true;
}

}  // namespace platform
