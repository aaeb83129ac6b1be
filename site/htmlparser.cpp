#include "site/htmlparser.h"

#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/file.h"

namespace {

// The first pair whose name matches; null when there is none. `Pairs` is the list,
// const or not.
template <typename Pairs>
auto FindPair(Pairs& pairs, std::string_view name) -> decltype(pairs.data()) {
  for (auto& pair : pairs) {
    if (NameMatches(pair.Name, name)) return &pair;
  }
  return nullptr;
}

bool HoldsAnyOf(std::u16string_view value, std::u16string_view units) {
  return value.find_first_of(units) != std::u16string_view::npos;
}

std::u16string Quoted(std::u16string_view value, char16_t quote) {
  std::u16string token;
  token.reserve(value.size() + 2);
  token += quote;
  token += value;
  token += quote;
  return token;
}

// The token that writes `value` in `form`; nothing for the forms that hold no value.
std::optional<std::u16string> TokenIn(ValueForm form, std::u16string_view value) {
  switch (form) {
    case ValueForm::kUnquoted:
      return std::u16string(value);
    case ValueForm::kDoubleQuoted:
      return Quoted(value, u'"');
    case ValueForm::kSingleQuoted:
      return Quoted(value, u'\'');
    case ValueForm::kBare:
    case ValueForm::kUnterminated:
      return std::nullopt;
  }
  return std::nullopt;
}

bool SamePairs(const std::vector<CHTMLPair>& read, const std::vector<CHTMLPair>& expected,
               const CHTMLPair* changed, std::u16string_view value) {
  if (read.size() != expected.size()) return false;
  for (size_t i = 0; i < read.size(); ++i) {
    const std::u16string_view expectedValue = &expected[i] == changed ? value : expected[i].Value;
    if (read[i].Name != expected[i].Name || read[i].Value != expectedValue) return false;
  }
  return true;
}

}  // namespace

platform::Status CHTMLParser::LoadFile(const std::string& path) {
  platform::ReadResult read = platform::ReadRegularFile(path, kPageSizeLimit);
  if (!read.status.ok()) return read.status;
  LoadBytes(std::string(read.content.text()));
  loadedPath_ = path;
  return read.status;
}

void CHTMLParser::LoadBytes(std::string bytes) {
  Clear();
  bytes_ = std::move(bytes);
  // The scanner's text ends at the first zero character; whatever follows it is no part
  // of any element and is written back exactly as read.
  text_ = DecodedPage(bytes_, DetectPageEncoding(bytes_));
  elements_ = ScanElements(text_.units(), &pendingNames_);
  loaded_ = true;
}

unsigned CHTMLParser::GetElementCount() const { return static_cast<unsigned>(elements_.size()); }

int CHTMLParser::GetElementId(int position) const {
  if (position < 0 || static_cast<size_t>(position) >= elements_.size()) return -1;
  return elements_[static_cast<size_t>(position)].Id;
}

const CHTMLElement* CHTMLParser::FindElement(int id) const {
  // An element's Id is its position in the list the scanner made, so a lookup is direct;
  // the search below only covers a list that no longer keeps that order.
  if (id >= 0 && static_cast<size_t>(id) < elements_.size() &&
      elements_[static_cast<size_t>(id)].Id == id) {
    return &elements_[static_cast<size_t>(id)];
  }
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

HtmlSetResult CHTMLParser::SetAttribute(int id, std::string_view name, std::u16string_view value) {
  return SetValue(id, PairList::kAttributes, name, value);
}

HtmlSetResult CHTMLParser::SetParam(int id, std::string_view name, std::u16string_view value) {
  return SetValue(id, PairList::kParams, name, value);
}

HtmlSetResult CHTMLParser::SetValue(int id, PairList list, std::string_view name,
                                    std::u16string_view value) {
  CHTMLElement* element = FindElement(id);
  if (element == nullptr) return HtmlSetResult::kNotCarried;
  CHTMLPair* pair =
      FindPair(list == PairList::kAttributes ? element->Attributes : element->Params, name);
  if (pair == nullptr) return HtmlSetResult::kNotCarried;
  if (pair->Value == value) return HtmlSetResult::kSet;
  if (!EncodePageText(value, Encoding())) return HtmlSetResult::kOutsideEncoding;

  // A bare attribute has no token to write over; an unclosed quote marks no end.
  const CHTMLToken& loaded = pair->Token;
  const std::optional<std::u16string> sameForm = TokenIn(loaded.Form, value);
  if (!sameForm) return HtmlSetResult::kRefused;

  // The tokens to try, best first: the token's own form (for the value loaded, that is
  // the page's own token), then the plainest form that can hold the value.
  std::vector<std::u16string> tokens{*sameForm};
  if (list == PairList::kParams && !value.empty() && !HoldsAnyOf(value, u" \t\r\n\f\"'=<>")) {
    tokens.emplace_back(value);
  }
  if (!HoldsAnyOf(value, u"\"")) tokens.push_back(Quoted(value, u'"'));
  if (!HoldsAnyOf(value, u"'")) tokens.push_back(Quoted(value, u'\''));

  const std::u16string_view original =
      std::u16string_view(text_.units()).substr(loaded.Start, loaded.End - loaded.Start);
  for (const std::u16string& token : tokens) {
    if (!ReadsBackWith(*element, *pair, token, value)) continue;
    if (token == original) {
      replacements_.erase(loaded.Start);
    } else {
      replacements_[loaded.Start] = Replacement{loaded.End, token};
    }
    pair->Value = value;
    return HtmlSetResult::kSet;
  }
  return HtmlSetResult::kRefused;
}

bool CHTMLParser::ReadsBackWith(const CHTMLElement& element, const CHTMLPair& changed,
                                std::u16string_view token, std::u16string_view value) const {
  // The element's text as it would be written, from its opening '<' to its closing '>'.
  struct Piece {
    size_t start;
    size_t end;
    std::u16string_view token;
  };
  std::vector<Piece> pieces{{changed.Token.Start, changed.Token.End, token}};
  for (auto replaced = replacements_.lower_bound(element.Start);
       replaced != replacements_.end() && replaced->first < element.End; ++replaced) {
    if (replaced->first == changed.Token.Start) continue;
    pieces.push_back({replaced->first, replaced->second.end, replaced->second.token});
  }
  std::sort(pieces.begin(), pieces.end(),
            [](const Piece& left, const Piece& right) { return left.start < right.start; });
  std::u16string segment;
  segment.reserve(element.End - element.Start + token.size());
  size_t cursor = element.Start;
  const std::u16string& text = text_.units();
  for (const Piece& piece : pieces) {
    segment.append(text, cursor, piece.start - cursor);
    segment += piece.token;
    cursor = piece.end;
  }
  segment.append(text, cursor, element.End - cursor);

  // A zero unit would end the scanned text there.
  if (segment.find(u'\0') != std::u16string::npos) return false;
  const size_t index = static_cast<size_t>(&element - elements_.data());
  PendingName pending = pendingNames_[index];
  const std::optional<CHTMLElement> read = ScanOneElement(segment, &pending);
  return read && pending == pendingNames_[index + 1] &&
         SamePairs(read->Attributes, element.Attributes, &changed, value) &&
         SamePairs(read->Params, element.Params, &changed, value);
}

std::string CHTMLParser::PageBytes() const {
  std::string bytes;
  if (!loaded_) return bytes;
  if (replacements_.empty()) return bytes_;
  bytes.reserve(bytes_.size() + bytes_.size() / 8);
  size_t cursor = 0;  // in bytes
  for (const auto& [start, replacement] : replacements_) {
    const size_t tokenStart = text_.ByteOffset(start);
    bytes.append(bytes_, cursor, tokenStart - cursor);
    // Every token set was checked to fit the page's encoding.
    bytes += EncodePageText(replacement.token, Encoding()).value_or(std::string());
    cursor = text_.ByteOffset(replacement.end);
  }
  bytes.append(bytes_, cursor);
  return bytes;
}

platform::Status CHTMLParser::SaveFile(const std::string& path) const {
  // Writing an empty page over a file because nothing was loaded would destroy it.
  if (!loaded_) return platform::Status::Failed(platform::FileFailure::kCannotWrite, EINVAL);
  if (!Changed() && !loadedPath_.empty() && path == loadedPath_) return platform::Status();
  return platform::ReplaceFile(path, PageBytes());
}

void CHTMLParser::Clear() {
  loaded_ = false;
  loadedPath_.clear();
  bytes_.clear();
  bytes_.shrink_to_fit();
  text_ = DecodedPage();
  elements_.clear();
  pendingNames_.clear();
  replacements_.clear();
}
