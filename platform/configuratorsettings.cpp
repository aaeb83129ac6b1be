#include "platform/configuratorsettings.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

namespace {

constexpr size_t kNone = std::string_view::npos;
constexpr char16_t kReplacementCharacter = 0xFFFD;

// White space that QSettings skips before a line.
bool IsLineSpace(char byte) { return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r'; }

// The bytes that end, split or escape an INI line for QSettings.
bool IsLineSpecial(char byte) {
  return byte == '\n' || byte == '\r' || byte == '"' || byte == ';' || byte == '=' || byte == '\\';
}

// White space as QByteArrayView::trimmed removes it around a key.
bool IsAsciiSpace(char byte) { return byte == ' ' || (byte >= '\t' && byte <= '\r'); }

std::string_view TrimAsciiSpaces(std::string_view text) {
  while (!text.empty() && IsAsciiSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsAsciiSpace(text.back())) text.remove_suffix(1);
  return text;
}

bool EqualsIgnoringAsciiCase(std::string_view left, std::string_view right) {
  if (left.size() != right.size()) return false;
  for (size_t index = 0; index < left.size(); ++index) {
    char a = left[index];
    char b = right[index];
    if (a >= 'A' && a <= 'Z') a = static_cast<char>(a - 'A' + 'a');
    if (b >= 'A' && b <= 'Z') b = static_cast<char>(b - 'A' + 'a');
    if (a != b) return false;
  }
  return true;
}

int HexDigitValue(char byte) {
  if (byte >= '0' && byte <= '9') return byte - '0';
  if (byte >= 'a' && byte <= 'f') return byte - 'a' + 10;
  if (byte >= 'A' && byte <= 'F') return byte - 'A' + 10;
  return -1;
}

// One logical line: it may run over several lines of the file inside quotes or after a
// backslash. `equals` is the first "=" outside quotes, kNone when there is none.
struct IniLine {
  std::string_view text;
  size_t equals = kNone;  // relative to `text`
};

// The next logical line from `*position` on, the way QSettings cuts an INI file: leading
// white space, blank lines and lines starting with ";" are skipped; a line ends at a
// line end or a ";" outside quotes (the rest of the line is then a comment).
bool NextIniLine(std::string_view data, size_t* position, IniLine* line) {
  const size_t size = data.size();
  bool inQuotes = false;
  size_t equals = kNone;
  size_t start = *position;
  while (start < size && IsLineSpace(data[start])) ++start;
  size_t index = start;
  while (index < size) {
    const char byte = data[index++];
    if (!IsLineSpecial(byte)) continue;
    if (byte == '=') {
      if (!inQuotes && equals == kNone) equals = index - 1;
    } else if (byte == '\n' || byte == '\r') {
      if (index == start + 1) {
        ++start;
      } else if (!inQuotes) {
        --index;
        break;
      }
    } else if (byte == '\\') {
      // The escaped byte belongs to the line, and an escaped line end with its partner
      // (CR LF or LF CR) continues it.
      if (index < size) {
        const char escaped = data[index++];
        if (index < size) {
          const char next = data[index];
          if ((escaped == '\n' && next == '\r') || (escaped == '\r' && next == '\n')) ++index;
        }
      }
    } else if (byte == '"') {
      inQuotes = !inQuotes;
    } else if (index == start + 1) {  // ";" opening a line: a comment
      while (index < size && data[index] != '\n' && data[index] != '\r') ++index;
      while (index < size && IsLineSpace(data[index])) ++index;
      start = index;
    } else if (!inQuotes) {  // ";" after text: the line ends before it
      --index;
      break;
    }
  }
  *position = index;
  line->text = data.substr(start, index - start);
  line->equals = equals == kNone ? kNone : equals - start;
  return !line->text.empty();
}

// Whether a key as written (trimmed) names `key`: "%XX" and "%UXXXX" stand for the
// character of that hexadecimal code, a backslash for "/"; letter case counts.
bool KeyNames(std::string_view written, std::string_view key) {
  std::string unescaped;
  size_t index = 0;
  while (index < written.size()) {
    const char byte = written[index];
    if (byte == '\\') {
      unescaped += '/';
      ++index;
      continue;
    }
    if (byte != '%' || index + 1 == written.size()) {
      unescaped += byte;
      ++index;
      continue;
    }
    size_t firstDigit = index + 1;
    size_t digits = 2;
    if (written[firstDigit] == 'U') {
      ++firstDigit;
      digits = 4;
    }
    unsigned code = 0;
    bool valid = firstDigit + digits <= written.size();
    for (size_t digit = 0; valid && digit < digits; ++digit) {
      const int value = HexDigitValue(written[firstDigit + digit]);
      valid = value >= 0;
      code = code * 16 + static_cast<unsigned>(value);
    }
    if (!valid) {
      unescaped += '%';
      ++index;
      continue;
    }
    // The keys looked up are ASCII: any other character makes the name another one.
    if (code == 0 || code >= 0x80) return false;
    unescaped += static_cast<char>(code);
    index = firstDigit + digits;
  }
  return unescaped == key;
}

// Turns UTF-8 into UTF-16 as Qt's decoder does, fed piece by piece: a sequence cut
// between two pieces is completed by the next one. A byte that cannot start or
// continue a sequence becomes U+FFFD.
class Utf8Decoder {
 public:
  explicit Utf8Decoder(std::u16string* output) : output_(output) {}

  void Feed(std::string_view bytes) {
    for (const char signedByte : bytes) Take(static_cast<unsigned char>(signedByte));
  }

  // A sequence left incomplete at the end is dropped, as QSettings drops it; a whole
  // text decoded at once shows it as U+FFFD.
  void FinishWithReplacement() {
    if (needed_ > 0) output_->push_back(kReplacementCharacter);
    needed_ = 0;
  }

 private:
  void Take(unsigned byte) {
    if (needed_ > 0) {
      if (byte >= lowest_ && byte <= highest_) {
        code_ = (code_ << 6) | (byte & 0x3F);
        lowest_ = 0x80;
        highest_ = 0xBF;
        if (--needed_ == 0) Emit(code_);
        return;
      }
      needed_ = 0;
      output_->push_back(kReplacementCharacter);
    }
    if (byte < 0x80) {
      output_->push_back(static_cast<char16_t>(byte));
      return;
    }
    lowest_ = 0x80;
    highest_ = 0xBF;
    if (byte >= 0xC2 && byte <= 0xDF) {
      needed_ = 1;
      code_ = byte & 0x1F;
    } else if (byte >= 0xE0 && byte <= 0xEF) {
      needed_ = 2;
      code_ = byte & 0x0F;
      if (byte == 0xE0) lowest_ = 0xA0;   // no overlong form
      if (byte == 0xED) highest_ = 0x9F;  // no surrogate
    } else if (byte >= 0xF0 && byte <= 0xF4) {
      needed_ = 3;
      code_ = byte & 0x07;
      if (byte == 0xF0) lowest_ = 0x90;   // no overlong form
      if (byte == 0xF4) highest_ = 0x8F;  // nothing past U+10FFFF
    } else {
      output_->push_back(kReplacementCharacter);
    }
  }

  void Emit(char32_t code) {
    if (code < 0x10000) {
      output_->push_back(static_cast<char16_t>(code));
      return;
    }
    code -= 0x10000;
    output_->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    output_->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  }

  std::u16string* output_;
  int needed_ = 0;
  char32_t code_ = 0;
  unsigned lowest_ = 0x80;
  unsigned highest_ = 0xBF;
};

enum class ValueShape { kText, kList };

// A value as written after "=", unescaped as QSettings does: blanks around it are
// dropped unless quoted, quotes are removed, backslash escapes (C's, \xhhhh, octal) are
// resolved, and a comma outside quotes makes it a list.
ValueShape UnescapeValue(std::string_view written, std::u16string* text) {
  static constexpr std::pair<char, char16_t> kEscapes[] = {
      {'a', '\a'}, {'b', '\b'}, {'f', '\f'}, {'n', '\n'},  {'r', '\r'},  {'t', '\t'},
      {'v', '\v'}, {'"', '"'},  {'?', '?'},  {'\'', '\''}, {'\\', '\\'},
  };
  ValueShape shape = ValueShape::kText;
  bool inQuotes = false;
  bool currentIsQuoted = false;
  Utf8Decoder decoder(text);
  size_t index = 0;
  // Blanks at the end of an unquoted item are dropped, but not those an escape made.
  size_t chopLimit = 0;
  auto skipBlanks = [&] {
    while (index < written.size() && (written[index] == ' ' || written[index] == '\t')) ++index;
    chopLimit = text->size();
  };
  auto chopTrailingBlanks = [&] {
    while (text->size() > chopLimit && (text->back() == u' ' || text->back() == u'\t')) {
      text->pop_back();
    }
  };
  skipBlanks();
  while (index < written.size()) {
    const char byte = written[index];
    if (byte == '\\') {
      ++index;
      // A backslash closing the text ends it as it is, blanks before it included.
      if (index >= written.size()) return shape;
      const char escaped = written[index++];
      bool known = false;
      for (const auto& [letter, character] : kEscapes) {
        if (escaped == letter) {
          text->push_back(character);
          known = true;
          break;
        }
      }
      if (!known && escaped == 'x' && index < written.size() &&
          HexDigitValue(written[index]) >= 0) {
        // As many hexadecimal digits as follow, kept to 16 bits as Qt keeps them.
        char16_t code = 0;
        while (index < written.size() && HexDigitValue(written[index]) >= 0) {
          code = static_cast<char16_t>((code << 4) + HexDigitValue(written[index++]));
        }
        text->push_back(code);
      } else if (!known && escaped >= '0' && escaped <= '7') {
        char16_t code = static_cast<char16_t>(escaped - '0');
        while (index < written.size() && written[index] >= '0' && written[index] <= '7') {
          code = static_cast<char16_t>((code << 3) + (written[index++] - '0'));
        }
        text->push_back(code);
      } else if (!known && (escaped == '\n' || escaped == '\r')) {
        // An escaped line end continues the value on the next line.
        if (index < written.size()) {
          const char next = written[index];
          if ((next == '\n' || next == '\r') && next != escaped) ++index;
        }
      }
      // Any other escaped byte is dropped.
      chopLimit = text->size();
      continue;
    }
    if (byte == '"') {
      ++index;
      currentIsQuoted = true;
      inQuotes = !inQuotes;
      if (!inQuotes) skipBlanks();
      continue;
    }
    if (byte == ',' && !inQuotes) {
      // The items themselves do not matter: a list is no folder.
      if (!currentIsQuoted) chopTrailingBlanks();
      shape = ValueShape::kList;
      text->clear();
      currentIsQuoted = false;
      ++index;
      skipBlanks();
      continue;
    }
    size_t end = index + 1;
    while (end < written.size() && written[end] != '\\' && written[end] != '"' &&
           written[end] != ',') {
      ++end;
    }
    decoder.Feed(written.substr(index, end - index));
    index = end;
  }
  if (!currentIsQuoted) chopTrailingBlanks();
  return shape;
}

bool StartsWith(std::u16string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t index = 0; index < prefix.size(); ++index) {
    if (text[index] != static_cast<char16_t>(prefix[index])) return false;
  }
  return true;
}

// The count of arguments QSettings splits from a value such as "@Rect(1 2 3 4)", from
// the "(" at `open` on: an argument ends at every blank and at every ")", the last one
// included, without the text being cut at an inner ")".
size_t ArgumentCount(std::u16string_view text, size_t open) {
  size_t count = 0;
  for (size_t index = open + 1; index < text.size(); ++index) {
    if (text[index] == u' ' || text[index] == u')') ++count;
  }
  return count;
}

// The bytes of a @ByteArray(...) value read back as text: each character as Latin-1
// ("?" for what Latin-1 lacks), then the bytes as UTF-8.
std::u16string TextOfBytes(std::u16string_view characters) {
  std::string bytes;
  bytes.reserve(characters.size());
  for (const char16_t character : characters) {
    bytes += character < 0x100 ? static_cast<char>(character) : '?';
  }
  std::u16string decoded;
  Utf8Decoder decoder(&decoded);
  decoder.Feed(bytes);
  decoder.FinishWithReplacement();
  return decoded;
}

// What QVariant::toString() gives for a text value as QSettings reads it, and the
// value's kind. A value that starts with "@" and ends with ")" may be one of Qt's own
// types; one whose shape does not fit its type (a @Rect of three numbers) stays text,
// as does anything else starting with "@" but "@@", which stands for a leading "@".
std::u16string TextOfValue(const std::u16string& text, QtIniValueKind* kind) {
  *kind = QtIniValueKind::kText;
  if (!StartsWith(text, "@")) return text;
  const std::u16string_view view = text;
  if (text.back() == u')') {
    if (StartsWith(text, "@ByteArray(")) return TextOfBytes(view.substr(11, view.size() - 12));
    if (StartsWith(text, "@String(")) return std::u16string(view.substr(8, view.size() - 9));
    if (StartsWith(text, "@Variant(") || StartsWith(text, "@DateTime(")) {
      *kind = QtIniValueKind::kSerialized;
      return {};
    }
    struct Shape {
      const char* prefix;
      size_t arguments;
    };
    static constexpr Shape kShapes[] = {{"@Rect(", 4}, {"@Size(", 2}, {"@Point(", 2}};
    for (const Shape& shape : kShapes) {
      if (!StartsWith(text, shape.prefix)) continue;
      const size_t open = std::string_view(shape.prefix).size() - 1;
      if (ArgumentCount(view, open) != shape.arguments) break;
      *kind = QtIniValueKind::kNoText;
      return {};
    }
    if (text == u"@Invalid()") {
      *kind = QtIniValueKind::kNoText;
      return {};
    }
  }
  if (StartsWith(text, "@@")) return text.substr(1);
  return text;
}

// UTF-16 to UTF-8, a lone surrogate as U+FFFD, as QFile::encodeName writes a path.
std::string ToUtf8(std::u16string_view text) {
  std::string bytes;
  bytes.reserve(text.size());
  for (size_t index = 0; index < text.size(); ++index) {
    char32_t code = text[index];
    if (code >= 0xD800 && code <= 0xDBFF && index + 1 < text.size() && text[index + 1] >= 0xDC00 &&
        text[index + 1] <= 0xDFFF) {
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++index] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = kReplacementCharacter;
    }
    if (code < 0x80) {
      bytes += static_cast<char>(code);
    } else if (code < 0x800) {
      bytes += static_cast<char>(0xC0 | (code >> 6));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      bytes += static_cast<char>(0xE0 | (code >> 12));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      bytes += static_cast<char>(0xF0 | (code >> 18));
      bytes += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      bytes += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      bytes += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return bytes;
}

// A folder as a setting names it: nothing for an empty value, or one with a zero
// character, which a path cannot hold and would otherwise cut short.
std::optional<std::string> FolderOf(const std::string& value) {
  if (value.empty() || value.find('\0') != std::string::npos) return std::nullopt;
  return value;
}

// Takes the folder of `key` from `text` unless an earlier text held the key.
void TakeFolder(std::string_view text, std::string_view key, bool* held,
                std::optional<std::string>* folder) {
  if (*held) return;
  const std::optional<std::string> value = QtIniValue(text, key);
  if (!value) return;
  *held = true;
  *folder = FolderOf(*value);
}

}  // namespace

std::optional<std::string> QtIniValue(std::string_view text, std::string_view key,
                                      QtIniValueKind* kind) {
  QtIniValueKind ignored;
  if (kind == nullptr) kind = &ignored;
  // A UTF-8 byte order mark is no part of the first line.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  // Keys before the first section are top-level, like those of [General].
  bool topLevel = true;
  std::optional<std::u16string> found;
  ValueShape shape = ValueShape::kText;
  size_t position = 0;
  IniLine line;
  while (NextIniLine(text, &position, &line)) {
    if (line.text.front() == '[') {
      const size_t close = line.text.find(']');
      const std::string_view name =
          TrimAsciiSpaces(line.text.substr(1, close == kNone ? kNone : close - 1));
      topLevel = EqualsIgnoringAsciiCase(name, "general");
      continue;
    }
    if (!topLevel || line.equals == kNone) continue;
    if (!KeyNames(TrimAsciiSpaces(line.text.substr(0, line.equals)), key)) continue;
    // Of repeated keys the last one counts, as each replaces the one before.
    std::u16string value;
    shape = UnescapeValue(line.text.substr(line.equals + 1), &value);
    found = std::move(value);
  }
  if (!found) return std::nullopt;
  // A list converts to no text.
  if (shape == ValueShape::kList) {
    *kind = QtIniValueKind::kNoText;
    return std::string();
  }
  return ToUtf8(TextOfValue(*found, kind));
}

ConfiguratorSettingsTexts::ConfiguratorSettingsTexts(std::string source) {
  settings_.source = std::move(source);
}

void ConfiguratorSettingsTexts::Take(std::string_view text) {
  TakeFolder(text, "http_video_path", &webRootHeld_, &settings_.webRoot);
  TakeFolder(text, "http_video_ini_path", &iniDirectoryHeld_, &settings_.iniDirectory);
}

ConfiguratorSettings ConfiguratorSettingsFromTexts(const std::vector<std::string_view>& texts,
                                                   std::string source) {
  ConfiguratorSettingsTexts settings(std::move(source));
  for (const std::string_view text : texts) settings.Take(text);
  return settings.settings();
}

}  // namespace platform
