#include "configurator/htmlparser.h"

#include <utility>

#include "platform/file.h"

namespace {

constexpr char16_t kEnd = 0;  // what the scanner sees at the end of its range
constexpr char16_t kSpace = u' ';
constexpr char16_t kQuote = u'"';
constexpr char16_t kTagOpen = u'<';
constexpr char16_t kTagClose = u'>';
constexpr char16_t kEquals = u'=';

constexpr std::string_view kAppletTag = "APPLET";
constexpr std::string_view kAppletClosingTag = "/APPLET";
constexpr std::string_view kParamTag = "PARAM";

char16_t FoldAsciiCase(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

// Whether a name found in the page is the caller's ASCII name, ASCII letter case
// ignored. Names of any length are compared whole, so a long name never matches a
// short one that happens to be its beginning.
bool NameMatches(std::u16string_view found, std::string_view name) {
  if (found.size() != name.size()) return false;
  for (size_t i = 0; i < found.size(); ++i) {
    if (FoldAsciiCase(found[i]) != FoldAsciiCase(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

std::u16string Widen(std::string_view ascii) {
  std::u16string wide;
  wide.reserve(ascii.size());
  for (const char c : ascii) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

// A name=value pair as gathered from a tag, and whether an "=" came after the name.
struct GatheredPair {
  std::u16string name;
  std::u16string value;
  bool hasEquals = false;
};

// Reads units of one range of the page. Every position at or past the range's end reads
// as a zero unit, so each loop below that stops at zero stops at the end of the range:
// no tag, name or value, however malformed, makes the scan run past it.
class Scanner {
 public:
  explicit Scanner(std::u16string_view range) : range_(range) {}

  char16_t At(size_t position) const { return position < range_.size() ? range_[position] : kEnd; }

  // From just after a '<': the units up to the first zero, space or '>', leaving
  // `position` on that terminator.
  std::u16string_view GatherTagName(size_t& position) const {
    const size_t start = position;
    for (char16_t unit = At(position); unit != kEnd && unit != kSpace && unit != kTagClose;
         unit = At(position)) {
      ++position;
    }
    return range_.substr(start, position - start);
  }

  // One attribute of a tag. The name runs to the first '=' or '>', with every quote
  // and space on the way dropped; after the '=' come spaces and quotes to skip, then
  // the value, which ends at its first '=', '>', quote or space. Without an '=' the
  // scan stops on the '>' instead of stepping over it.
  //
  // Two quotes right after the '=' are an empty value. Skipping them with the blank
  // after them would take the next attribute's name for the value, and the rewrite
  // writes every empty attribute so (an applet whose name was cleared: name="" ).
  GatheredPair GatherPair(size_t& position) const {
    GatheredPair pair;
    for (char16_t unit = At(position); unit != kEnd && unit != kEquals && unit != kTagClose;
         unit = At(++position)) {
      if (unit != kQuote && unit != kSpace) pair.name += unit;
    }
    if (At(position) != kEquals) return pair;
    pair.hasEquals = true;
    ++position;
    while (At(position) == kSpace) ++position;
    if (At(position) == kQuote && At(position + 1) == kQuote) {
      position += 2;
      return pair;
    }
    while (At(position) == kSpace || At(position) == kQuote) ++position;
    for (char16_t unit = At(position);
         unit != kEnd && unit != kEquals && unit != kTagClose && unit != kQuote && unit != kSpace;
         unit = At(++position)) {
      pair.value += unit;
    }
    return pair;
  }

 private:
  std::u16string_view range_;
};

// Elements are registered at their closing tag "</APPLET>" ('>' right after the name)
// and begin at the last opening tag "<APPLET" (followed by a space or '>') seen before
// it. An opening tag serves one element only: a closing tag without a fresh opening tag
// before it registers nothing, so elements never overlap and the rewrite never writes
// a part of the page twice.
std::vector<CHTMLElement> FindElements(std::u16string_view text) {
  const Scanner scanner(text);
  std::vector<CHTMLElement> elements;
  bool openingSeen = false;
  size_t lastOpening = 0;
  for (size_t i = 0; scanner.At(i) != kEnd; ++i) {
    if (scanner.At(i) != kTagOpen) continue;
    const size_t tagStart = i;
    ++i;
    const std::u16string_view name = scanner.GatherTagName(i);
    if (NameMatches(name, kAppletTag)) {
      openingSeen = true;
      lastOpening = tagStart;
    } else if (NameMatches(name, kAppletClosingTag) && scanner.At(i) == kTagClose && openingSeen) {
      CHTMLElement element;
      element.Start = lastOpening;
      element.End = i + 1;
      element.TagName = Widen(kAppletTag);
      element.Id = static_cast<int32_t>(elements.size());
      elements.push_back(std::move(element));
      openingSeen = false;
    }
  }
  return elements;
}

// An attribute that reaches the tag's '>' without an '=' is a bare word (mayscript, or
// the rest of a quoted value cut at a space). It is kept with an empty value, so it is
// written back as name="". A '/' just before the '>' closes the tag in XHTML style; it
// is no attribute and is dropped.
void AddBareWord(std::u16string name, std::vector<CHTMLPair>* attributes) {
  if (!name.empty() && name.back() == u'/') name.pop_back();
  if (name.empty()) return;
  attributes->push_back({std::move(name), std::u16string()});
}

void ReadAttributes(std::u16string_view text, CHTMLElement* element) {
  const Scanner scanner(text.substr(0, element->End));
  size_t i = element->Start;
  // Step over the tag name, up to the tag's first '>' or just past its first space.
  for (;;) {
    const char16_t unit = scanner.At(i);
    if (unit == kTagClose || unit == kEnd) break;
    ++i;
    if (unit == kSpace) break;
  }
  while (scanner.At(i) != kTagClose && scanner.At(i) != kEnd) {
    if (scanner.At(i) == kQuote || scanner.At(i) == kSpace) {
      ++i;
      continue;
    }
    GatheredPair pair = scanner.GatherPair(i);
    if (!pair.hasEquals) {
      AddBareWord(std::move(pair.name), &element->Attributes);
      continue;
    }
    element->Attributes.push_back({std::move(pair.name), std::move(pair.value)});
  }
}

// A PARAM gives a pair only through its value attribute, which completes the name
// pending from the last name attribute; that name stays pending across PARAMs and
// elements until a value attribute comes. A value attribute with no name pending, or
// with an empty one, gives no pair: a PARAM without a name cannot be asked for, and
// writing it back as "name= value=..." would be read again as a PARAM named "value".
// Attributes without '=' have no value to give and are skipped like any other.
class ParamReader {
 public:
  void ReadParams(std::u16string_view text, CHTMLElement* element) {
    // Only the element's own range: a PARAM that swallows the closing tag must not
    // take the PARAMs of the next element.
    const Scanner scanner(text.substr(0, element->End));
    size_t i = element->Start;
    while (scanner.At(i) != kTagClose && scanner.At(i) != kEnd) ++i;
    ++i;
    for (;;) {
      if (!FindNextParam(scanner, i)) return;
      ReadParamAttributes(scanner, i, &element->Params);
    }
  }

 private:
  // Scans for the next tag named PARAM or /APPLET and leaves `position` on the end of
  // its name. True for a PARAM; false at the closing tag or the end of the element.
  static bool FindNextParam(const Scanner& scanner, size_t& position) {
    for (; scanner.At(position) != kEnd; ++position) {
      if (scanner.At(position) != kTagOpen) continue;
      ++position;
      const std::u16string_view name = scanner.GatherTagName(position);
      if (NameMatches(name, kParamTag)) return true;
      if (NameMatches(name, kAppletClosingTag)) return false;
    }
    return false;
  }

  void ReadParamAttributes(const Scanner& scanner, size_t& position,
                           std::vector<CHTMLPair>* params) {
    while (scanner.At(position) != kTagClose && scanner.At(position) != kEnd) {
      if (scanner.At(position) == kQuote || scanner.At(position) == kSpace) {
        ++position;
        continue;
      }
      GatheredPair pair = scanner.GatherPair(position);
      if (!pair.hasEquals) continue;
      if (NameMatches(pair.name, "name")) {
        pendingName_ = std::move(pair.value);
      } else if (NameMatches(pair.name, "value")) {
        if (pendingName_ && !pendingName_->empty()) {
          params->push_back({std::move(*pendingName_), std::move(pair.value)});
        }
        pendingName_.reset();
      }
    }
  }

  std::optional<std::u16string> pendingName_;
};

void AppendUnits(std::u16string_view units, std::string* bytes) {
  for (const char16_t unit : units) {
    bytes->push_back(static_cast<char>(unit & 0xFF));
    bytes->push_back(static_cast<char>(unit >> 8));
  }
}

void AppendAscii(std::string_view ascii, std::string* bytes) {
  for (const char c : ascii) {
    bytes->push_back(c);
    bytes->push_back('\0');
  }
}

// A PARAM's name or value, unquoted as the layout writes them, unless it holds a '<'.
// Unquoted, a text ending in "<APPLET" or "</APPLET" would meet the blank or '>' after
// it in the layout and form a tag, which the next load takes for an element's start or
// end: the element would be cut short and each save would add to the page. In quotes
// no tag forms there, and the scanner drops the quotes when it reads the text again.
void AppendParamText(std::u16string_view text, std::string* bytes) {
  const bool quoted = text.find(kTagOpen) != std::u16string_view::npos;
  if (quoted) AppendAscii("\"", bytes);
  AppendUnits(text, bytes);
  if (quoted) AppendAscii("\"", bytes);
}

// The element in the rewrite's fixed layout.
void AppendElement(const CHTMLElement& element, std::string* bytes) {
  AppendAscii("<", bytes);
  AppendUnits(element.TagName, bytes);
  AppendAscii(" ", bytes);
  for (const CHTMLPair& attribute : element.Attributes) {
    AppendUnits(attribute.Name, bytes);
    AppendAscii("=\"", bytes);
    AppendUnits(attribute.Value, bytes);
    AppendAscii("\" ", bytes);
  }
  AppendAscii(">\n", bytes);
  for (const CHTMLPair& param : element.Params) {
    AppendAscii("\t<PARAM name=", bytes);
    AppendParamText(param.Name, bytes);
    AppendAscii(" value=", bytes);
    AppendParamText(param.Value, bytes);
    AppendAscii(">\n", bytes);
  }
  AppendAscii("</", bytes);
  AppendUnits(element.TagName, bytes);
  AppendAscii(">", bytes);
}

// The first pair whose name matches; null when there is none. `Pairs` is the list,
// const or not.
template <typename Pairs>
auto FindPair(Pairs& pairs, std::string_view name) -> decltype(pairs.data()) {
  for (auto& pair : pairs) {
    if (NameMatches(pair.Name, name)) return &pair;
  }
  return nullptr;
}

}  // namespace

bool CHTMLParser::LoadFile(const std::string& path) {
  std::optional<std::string> bytes = platform::ReadWholeFile(path);
  if (!bytes) return false;
  LoadBytes(std::move(*bytes));
  return true;
}

void CHTMLParser::LoadBytes(std::string bytes) {
  Clear();
  bytes_ = std::move(bytes);
  // The scanner's text ends at the first zero unit; whatever follows it, and an odd
  // last byte, is no part of any element and is written back exactly as read.
  const size_t unitCount = bytes_.size() / 2;
  text_.reserve(unitCount);
  for (size_t i = 0; i < unitCount; ++i) {
    const char16_t unit = static_cast<char16_t>(static_cast<unsigned char>(bytes_[2 * i]) |
                                                static_cast<unsigned char>(bytes_[2 * i + 1]) << 8);
    if (unit == 0) break;
    text_ += unit;
  }

  elements_ = FindElements(text_);
  for (CHTMLElement& element : elements_) ReadAttributes(text_, &element);
  ParamReader params;
  for (CHTMLElement& element : elements_) params.ReadParams(text_, &element);
  loaded_ = true;
}

unsigned CHTMLParser::GetElementCount() const { return static_cast<unsigned>(elements_.size()); }

int CHTMLParser::GetElementId(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= elements_.size()) return -1;
  return elements_[static_cast<size_t>(position)].Id;
}

const CHTMLElement* CHTMLParser::FindElement(int id) const {
  for (const CHTMLElement& element : elements_) {
    if (element.Id == id) return &element;
  }
  return nullptr;
}

CHTMLElement* CHTMLParser::FindElement(int id) {
  return const_cast<CHTMLElement*>(std::as_const(*this).FindElement(id));
}

std::optional<std::u16string_view> CHTMLParser::GetAttribute(int id, std::string_view name) const {
  const CHTMLElement* element = FindElement(id);
  if (element == nullptr) return std::nullopt;
  const CHTMLPair* pair = FindPair(element->Attributes, name);
  if (pair == nullptr) return std::nullopt;
  return pair->Value;
}

std::optional<std::u16string_view> CHTMLParser::GetParam(int id, std::string_view name) const {
  const CHTMLElement* element = FindElement(id);
  if (element == nullptr) return std::nullopt;
  const CHTMLPair* pair = FindPair(element->Params, name);
  if (pair == nullptr) return std::nullopt;
  return pair->Value;
}

void CHTMLParser::SetAttribute(int id, std::string_view name, std::u16string_view value) {
  CHTMLElement* element = FindElement(id);
  if (element == nullptr) return;
  CHTMLPair* pair = FindPair(element->Attributes, name);
  if (pair != nullptr) pair->Value = value;
}

void CHTMLParser::SetParam(int id, std::string_view name, std::u16string_view value) {
  CHTMLElement* element = FindElement(id);
  if (element == nullptr) return;
  CHTMLPair* pair = FindPair(element->Params, name);
  if (pair != nullptr) pair->Value = value;
}

std::string CHTMLParser::PageBytes() const {
  std::string bytes;
  if (!loaded_) return bytes;
  bytes.reserve(bytes_.size() + bytes_.size() / 8);
  size_t cursor = 0;  // in units
  for (const CHTMLElement& element : elements_) {
    bytes.append(bytes_, 2 * cursor, 2 * (element.Start - cursor));
    cursor = element.End;
    AppendElement(element, &bytes);
  }
  bytes.append(bytes_, 2 * cursor);
  return bytes;
}

HtmlSaveResult CHTMLParser::SaveFile(const std::string& path) const {
  // Writing an empty page over a file because nothing was loaded would destroy it.
  if (!loaded_) return HtmlSaveResult::kNothingLoaded;
  switch (platform::ReplaceFile(path, PageBytes())) {
    case platform::ReplaceResult::kReplaced:
      return HtmlSaveResult::kSaved;
    case platform::ReplaceResult::kCannotOpen:
      return HtmlSaveResult::kCannotCreate;
    case platform::ReplaceResult::kWriteFailed:
      return HtmlSaveResult::kWriteFailed;
  }
  return HtmlSaveResult::kWriteFailed;
}

void CHTMLParser::Clear() {
  loaded_ = false;
  bytes_.clear();
  bytes_.shrink_to_fit();
  text_.clear();
  text_.shrink_to_fit();
  elements_.clear();
}
