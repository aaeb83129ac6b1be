#include "platform/configuratorsettings.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// Appends `code` to `output` in UTF-16.
void AppendUtf16(char32_t code, std::u16string* output) {
  if (code < 0x10000) {
    output->push_back(static_cast<char16_t>(code));
    return;
  }
  code -= 0x10000;
  output->push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
  output->push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
}

// One UTF-8 sequence at the start of some bytes, judged as Qt judges it.
struct Utf8Sequence {
  enum class Outcome {
    kCharacter,  // `length` bytes make `code`
    kInvalid,    // the first byte starts no valid sequence
    kCut,        // the bytes end before the sequence does, and nothing is wrong so far
  };
  Outcome outcome;
  size_t length = 0;
  char32_t code = 0;
};

bool IsContinuationByte(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The sequence at the start of `bytes`, which are not empty. Where the bytes end early,
// only the continuation bytes there are checked; an overlong form, a surrogate or a
// code past U+10FFFF is invalid.
Utf8Sequence FirstSequence(std::string_view bytes) {
  using Outcome = Utf8Sequence::Outcome;
  const unsigned char lead = static_cast<unsigned char>(bytes[0]);
  if (lead < 0x80) return {Outcome::kCharacter, 1, lead};
  size_t length = 0;
  char32_t lowest = 0;
  char32_t code = 0;
  if (lead <= 0xC1 || lead >= 0xF5) return {Outcome::kInvalid};
  if (lead < 0xE0) {
    length = 2;
    lowest = 0x80;
    code = lead & 0x1F;
  } else if (lead < 0xF0) {
    length = 3;
    lowest = 0x800;
    code = lead & 0x0F;
  } else {
    length = 4;
    lowest = 0x10000;
    code = lead & 0x07;
  }
  const size_t available = std::min(bytes.size(), length);
  for (size_t index = 1; index < available; ++index) {
    const unsigned char byte = static_cast<unsigned char>(bytes[index]);
    if (!IsContinuationByte(byte)) return {Outcome::kInvalid};
    code = (code << 6) | (byte & 0x3F);
  }
  if (available < length) return {Outcome::kCut};
  if (code < lowest || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) {
    return {Outcome::kInvalid};
  }
  return {Outcome::kCharacter, length, code};
}

// Turns UTF-8 into UTF-16 as Qt's stateful decoder (QStringDecoder) does when QSettings
// feeds it a value piece by piece between escapes: a sequence cut between two pieces
// is completed by the next one, a byte order mark as the first character is dropped,
// and what stays incomplete at the end is dropped. An invalid sequence is one U+FFFD
// for its first byte; one completed from an earlier piece that turns out invalid also
// takes the first byte of the new piece with it, as Qt's decoder does.
class PiecewiseUtf8Decoder {
 public:
  explicit PiecewiseUtf8Decoder(std::u16string* output) : output_(output) {}

  void Feed(std::string_view bytes) {
    using Outcome = Utf8Sequence::Outcome;
    if (bytes.empty()) return;
    size_t index = 0;
    if (!pending_.empty() || !started_) {
      // The first sequence: the bytes held from before and the new ones.
      const size_t taken = std::min(bytes.size(), 4 - pending_.size());
      std::string first = pending_;
      first.append(bytes.substr(0, taken));
      const Utf8Sequence sequence = FirstSequence(first);
      if (sequence.outcome == Outcome::kCut) {
        pending_ = std::move(first);
        return;
      }
      if (sequence.outcome == Outcome::kInvalid) {
        output_->push_back(kReplacementCharacter);
        index = 1;
      } else {
        if (started_ || sequence.code != 0xFEFF) AppendUtf16(sequence.code, output_);
        index = sequence.length - pending_.size();
      }
      pending_.clear();
      started_ = true;
    }
    while (index < bytes.size()) {
      const unsigned char byte = static_cast<unsigned char>(bytes[index]);
      if (byte < 0x80) {
        output_->push_back(byte);
        ++index;
        continue;
      }
      const Utf8Sequence sequence = FirstSequence(bytes.substr(index));
      if (sequence.outcome == Outcome::kCut) {
        pending_ = std::string(bytes.substr(index));
        return;
      }
      if (sequence.outcome == Outcome::kInvalid) {
        output_->push_back(kReplacementCharacter);
        ++index;
        continue;
      }
      AppendUtf16(sequence.code, output_);
      index += sequence.length;
    }
  }

 private:
  std::u16string* output_;
  std::string pending_;   // the start of a sequence cut at the end of the last piece
  bool started_ = false;  // whether a first character was decoded
};

// Turns UTF-8 bytes taken whole into UTF-16 as QString::fromUtf8 does: a byte order
// mark opening them is dropped, and every byte that starts no whole valid sequence
// (also each byte of one cut at the end) is one U+FFFD.
std::u16string DecodeWholeUtf8(std::string_view bytes) {
  using Outcome = Utf8Sequence::Outcome;
  std::u16string output;
  size_t index = 0;
  if (bytes.starts_with("\xEF\xBB\xBF")) index = 3;
  while (index < bytes.size()) {
    const Utf8Sequence sequence = FirstSequence(bytes.substr(index));
    if (sequence.outcome != Outcome::kCharacter) {
      output.push_back(kReplacementCharacter);
      ++index;
      continue;
    }
    AppendUtf16(sequence.code, &output);
    index += sequence.length;
  }
  return output;
}

// The code of a "%XX" or "%UXXXX" escape's digits as QString::toUShort(&ok, 16) reads
// them: blanks around them, a "+" and a "0x" before them are allowed; nothing when they
// are no such number.
std::optional<unsigned> EscapedCode(std::string_view digits) {
  while (!digits.empty() && IsAsciiSpace(digits.front())) digits.remove_prefix(1);
  while (!digits.empty() && IsAsciiSpace(digits.back())) digits.remove_suffix(1);
  if (digits.starts_with('+')) digits.remove_prefix(1);
  if (digits.starts_with("0x") || digits.starts_with("0X")) digits.remove_prefix(2);
  if (digits.empty()) return std::nullopt;
  unsigned code = 0;
  for (const char digit : digits) {
    const int value = HexDigitValue(digit);
    if (value < 0) return std::nullopt;
    code = code * 16 + static_cast<unsigned>(value);
  }
  return code;
}

// Whether a key as written (trimmed) names `key`, which is ASCII. The key's bytes are
// UTF-8 taken whole (an opening byte order mark is dropped); then "%XX" and "%UXXXX"
// stand for the character of that hexadecimal code, a backslash for "/"; letter case
// counts.
bool KeyNames(std::string_view written, std::string_view key) {
  const std::u16string decoded = DecodeWholeUtf8(written);
  std::string characters;
  characters.reserve(decoded.size());
  for (const char16_t character : decoded) {
    // Any other character makes the name another one, also inside an escape's digits,
    // which then read as no number.
    if (character >= 0x80) return false;
    characters += static_cast<char>(character);
  }
  std::string unescaped;
  size_t index = 0;
  while (index < characters.size()) {
    const char character = characters[index];
    if (character == '\\') {
      unescaped += '/';
      ++index;
      continue;
    }
    if (character != '%' || index + 1 == characters.size()) {
      unescaped += character;
      ++index;
      continue;
    }
    size_t firstDigit = index + 1;
    size_t digits = 2;
    if (characters[firstDigit] == 'U') {
      ++firstDigit;
      digits = 4;
    }
    const std::optional<unsigned> code =
        firstDigit + digits <= characters.size()
            ? EscapedCode(std::string_view(characters).substr(firstDigit, digits))
            : std::nullopt;
    if (!code) {
      unescaped += '%';
      ++index;
      continue;
    }
    if (*code == 0 || *code >= 0x80) return false;
    unescaped += static_cast<char>(*code);
    index = firstDigit + digits;
  }
  return unescaped == key;
}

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
  PiecewiseUtf8Decoder decoder(text);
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
// ("?" for what Latin-1 lacks), then the bytes as UTF-8 taken whole.
std::u16string TextOfBytes(std::u16string_view characters) {
  std::string bytes;
  bytes.reserve(characters.size());
  for (const char16_t character : characters) {
    bytes += character < 0x100 ? static_cast<char>(character) : '?';
  }
  return DecodeWholeUtf8(bytes);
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

std::optional<std::string> TakeFoldersFromSettings(std::optional<std::string>* webRoot,
                                                   std::optional<std::string>* iniDirectory) {
  if (*webRoot && *iniDirectory) return std::nullopt;
  ConfiguratorSettings settings = ReadConfiguratorSettings();
  if (!*webRoot) *webRoot = std::move(settings.webRoot);
  if (!*iniDirectory) *iniDirectory = std::move(settings.iniDirectory);
  // A settings file that could not be read may hold the folder: say why, not that no
  // file names it.
  const std::string& source = settings.source;
  if (!*webRoot) {
    return "no web root: " +
           (settings.failure.empty() ? source + " names no http_video_path" : settings.failure) +
           "; give --web-root DIR";
  }
  if (!*iniDirectory) {
    return "no configuration folder: " +
           (settings.failure.empty() ? source + " names no http_video_ini_path"
                                     : settings.failure) +
           "; give --ini-dir DIR";
  }
  return std::nullopt;
}

}  // namespace platform
