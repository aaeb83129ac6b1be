#include "site/htmlscanner.h"

#include <optional>
#include <utility>

namespace {

constexpr char16_t kEnd = 0;  // what the scanner sees at the end of its range
constexpr char16_t kTagOpen = u'<';
constexpr char16_t kTagClose = u'>';
constexpr char16_t kEquals = u'=';
constexpr char16_t kSlash = u'/';

constexpr std::string_view kAppletTag = "APPLET";
constexpr std::string_view kAppletClosingTag = "/APPLET";
constexpr std::string_view kParamTag = "PARAM";

char16_t FoldAsciiCase(char16_t unit) {
  return unit >= u'A' && unit <= u'Z' ? static_cast<char16_t>(unit + (u'a' - u'A')) : unit;
}

bool IsTagSpace(char16_t unit) {
  return unit == u' ' || unit == u'\t' || unit == u'\r' || unit == u'\n' || unit == u'\f';
}

std::u16string Widen(std::string_view ascii) {
  std::u16string wide;
  wide.reserve(ascii.size());
  for (const char c : ascii) wide += static_cast<char16_t>(static_cast<unsigned char>(c));
  return wide;
}

// One attribute of a tag as read: its name, its value and the value's token.
struct Attribute {
  std::u16string_view name;
  std::u16string_view value;
  CHTMLToken token;
};

// Reads units of one range of the page. Every position at or past the range's end reads
// as a zero unit, so each loop below that stops at zero stops at the end of the range:
// no tag, name or value, however malformed, makes the scan run past it.
class Scanner {
 public:
  explicit Scanner(std::u16string_view range) : range_(range) {}

  char16_t At(size_t position) const { return position < range_.size() ? range_[position] : kEnd; }

  void SkipSpaces(size_t& position) const {
    while (IsTagSpace(At(position))) ++position;
  }

  // From just after a '<': the units up to the first zero, white space or '>', leaving
  // `position` on that terminator.
  std::u16string_view GatherTagName(size_t& position) const {
    const size_t start = position;
    for (char16_t unit = At(position); unit != kEnd && unit != kTagClose && !IsTagSpace(unit);
         unit = At(position)) {
      ++position;
    }
    return Slice(start, position);
  }

  // The attributes of a tag from just after its name, leaving `position` on the tag's
  // '>' (or the end of the range when the tag never closes).
  std::vector<Attribute> ReadAttributes(size_t& position) const {
    std::vector<Attribute> attributes;
    for (;;) {
      SkipSpaces(position);
      const char16_t first = At(position);
      if (first == kEnd || first == kTagClose) return attributes;
      const size_t nameStart = position;
      for (char16_t unit = first;
           unit != kEnd && unit != kTagClose && unit != kEquals && !IsTagSpace(unit);
           unit = At(++position)) {
      }
      std::u16string_view name = Slice(nameStart, position);
      SkipSpaces(position);
      if (At(position) != kEquals) {
        // A bare word; "mayscript/" before the '>' is mayscript, a lone '/' nothing.
        if (!name.empty() && name.back() == kSlash) name.remove_suffix(1);
        if (!name.empty()) {
          attributes.push_back({name, {}, {nameStart + name.size(), nameStart + name.size()}});
        }
        continue;
      }
      ++position;
      SkipSpaces(position);
      attributes.push_back(ReadValue(name, position));
    }
  }

 private:
  std::u16string_view Slice(size_t start, size_t end) const {
    return range_.substr(start, end - start);
  }

  // The value after an '=' and the white space after it.
  Attribute ReadValue(std::u16string_view name, size_t& position) const {
    const size_t tokenStart = position;
    const char16_t quote = At(position);
    if (quote == u'"' || quote == u'\'') {
      const size_t valueStart = ++position;
      while (At(position) != kEnd && At(position) != quote) ++position;
      if (At(position) == kEnd) {
        return {name, Slice(valueStart, position), {tokenStart, position, ValueForm::kUnterminated}};
      }
      const size_t valueEnd = position++;
      const ValueForm form = quote == u'"' ? ValueForm::kDoubleQuoted : ValueForm::kSingleQuoted;
      return {name, Slice(valueStart, valueEnd), {tokenStart, position, form}};
    }
    for (char16_t unit = quote; unit != kEnd && unit != kTagClose && !IsTagSpace(unit);
         unit = At(++position)) {
    }
    return {name, Slice(tokenStart, position), {tokenStart, position, ValueForm::kUnquoted}};
  }

  std::u16string_view range_;
};

// Elements are registered at their closing tag "</APPLET>" ('>' right after the name)
// and begin at the last opening tag "<APPLET" seen before it. An opening tag serves one
// element only: a closing tag without a fresh opening tag before it registers nothing,
// so elements never overlap and no part of the page belongs to two of them.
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

CHTMLPair MakePair(const Attribute& attribute) {
  return {std::u16string(attribute.name), std::u16string(attribute.value), attribute.token};
}

// A PARAM gives a pair only through its value attribute, which completes the name
// pending from the last name attribute; that name stays pending across PARAMs and
// elements until a value attribute comes. A value attribute with no name pending, or
// with an empty one, gives no pair: a PARAM without a name cannot be asked for. Bare
// attributes have no value to give and are skipped like any other.
class ElementReader {
 public:
  explicit ElementReader(PendingName pending = std::nullopt) : pendingName_(std::move(pending)) {}

  const PendingName& pending() const { return pendingName_; }

  void Read(std::u16string_view text, CHTMLElement* element) {
    // Only the element's own range: a PARAM that swallows the closing tag must not
    // take the PARAMs of the next element.
    const Scanner scanner(text.substr(0, element->End));
    size_t i = element->Start + 1;
    scanner.GatherTagName(i);
    for (const Attribute& attribute : scanner.ReadAttributes(i)) {
      element->Attributes.push_back(MakePair(attribute));
    }
    if (scanner.At(i) == kEnd) return;  // the opening tag runs to the element's end
    ++i;
    while (FindNextParam(scanner, i)) ReadParam(scanner.ReadAttributes(i), &element->Params);
  }

 private:
  // Scans for the next tag named PARAM or /APPLET and leaves `position` on the end of
  // its name. True for a PARAM; false at the closing tag or the end of the element.
  static bool FindNextParam(const Scanner& scanner, size_t& position) {
    while (scanner.At(position) != kEnd) {
      if (scanner.At(position) != kTagOpen) {
        ++position;
        continue;
      }
      ++position;
      const std::u16string_view name = scanner.GatherTagName(position);
      if (NameMatches(name, kParamTag)) return true;
      if (NameMatches(name, kAppletClosingTag)) return false;
    }
    return false;
  }

  void ReadParam(const std::vector<Attribute>& attributes, std::vector<CHTMLPair>* params) {
    for (const Attribute& attribute : attributes) {
      if (attribute.token.Form == ValueForm::kBare) continue;
      if (NameMatches(attribute.name, "name")) {
        pendingName_ = std::u16string(attribute.value);
      } else if (NameMatches(attribute.name, "value")) {
        if (pendingName_ && !pendingName_->empty()) {
          params->push_back({std::move(*pendingName_), std::u16string(attribute.value),
                             attribute.token});
        }
        pendingName_.reset();
      }
    }
  }

  PendingName pendingName_;
};

}  // namespace

bool NameMatches(std::u16string_view found, std::string_view name) {
  if (found.size() != name.size()) return false;
  for (size_t i = 0; i < found.size(); ++i) {
    if (FoldAsciiCase(found[i]) != FoldAsciiCase(static_cast<unsigned char>(name[i]))) {
      return false;
    }
  }
  return true;
}

std::vector<CHTMLElement> ScanElements(std::u16string_view text,
                                       std::vector<PendingName>* pendingNames) {
  std::vector<CHTMLElement> elements = FindElements(text);
  ElementReader reader;
  for (CHTMLElement& element : elements) {
    if (pendingNames != nullptr) pendingNames->push_back(reader.pending());
    reader.Read(text, &element);
  }
  if (pendingNames != nullptr) pendingNames->push_back(reader.pending());
  return elements;
}

std::optional<CHTMLElement> ScanOneElement(std::u16string_view segment, PendingName* pending) {
  std::vector<CHTMLElement> elements = FindElements(segment);
  if (elements.size() != 1 || elements[0].Start != 0 || elements[0].End != segment.size()) {
    return std::nullopt;
  }
  ElementReader reader(std::move(*pending));
  reader.Read(segment, &elements[0]);
  *pending = reader.pending();
  return std::move(elements[0]);
}
