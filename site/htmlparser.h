#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/status.h"
#include "site/htmlscanner.h"
#include "site/pageencoding.h"

// The configurator's reader and rewriter of web pages. It finds every APPLET element of
// a page with the rules of htmlscanner.h, lets its caller read and replace the values of
// the elements' attributes and PARAMs, and writes the page back changing nothing but the
// value tokens whose values changed: an untouched element, and everything outside the
// elements, stays byte for byte; a page without changes is not written at all.
//
// A page is UTF-16LE, UTF-8 or Windows-1251 text (pageencoding.h tells which) and is
// written back in its own encoding. The scanner sees the page up to its first zero
// character; what follows, and an odd last byte of UTF-16LE, are kept as they are. The
// caller's names (ASCII) match the page's with ASCII letter case ignored, and the first
// matching pair wins.

// What a setter made of a value.
enum class HtmlSetResult {
  kSet,              // the pair holds the value now (also when it held it already)
  kNotCarried,       // the element has no such pair: nothing is ever added
  kRefused,          // no way of writing the value would read back as it; the old value stays
  kOutsideEncoding,  // the page's encoding cannot hold the value; the old value stays
};

class CHTMLParser {
 public:
  CHTMLParser() = default;
  CHTMLParser(const CHTMLParser&) = delete;
  CHTMLParser& operator=(const CHTMLParser&) = delete;

  // Reads the page at `path` whole and finds its APPLET elements. When the file cannot
  // be read, the earlier page is kept and the status tells why.
  // A page larger than this is no page a viewer shows: it is refused (kTooLarge) rather
  // than read whole into memory.
  static constexpr std::uint64_t kPageSizeLimit = 16 << 20;

  [[nodiscard]] platform::Status LoadFile(const std::string& path);

  // As LoadFile, with the page's bytes given instead of read from a file.
  void LoadBytes(std::string bytes);

  // The encoding the page was read in and is written back in.
  PageEncoding Encoding() const { return text_.encoding(); }

  unsigned GetElementCount() const;

  // The Id of the element at list position `position`; -1 when there is none.
  int GetElementId(int position) const;

  // The elements found, in page order, with their positions as loaded and their pairs
  // with the values as they stand now.
  const std::vector<CHTMLElement>& Elements() const { return elements_; }

  // The value of the first attribute (or PARAM) of element `id` whose name matches
  // `name`; nothing when the element or the pair is missing. The view stays valid until
  // that value is replaced, the next load or Clear.
  std::optional<std::u16string_view> GetAttribute(int id, std::string_view name) const;
  std::optional<std::u16string_view> GetParam(int id, std::string_view name) const;

  // Give the first matching attribute (or PARAM) of element `id` the value `value`. Its
  // token keeps its form (unquoted, double or single quotes) when that form reads the
  // value back; otherwise it takes the first form that does (for a PARAM no quotes,
  // then double, then single quotes; for an attribute the quotes). The value is refused
  // when no form reads back the same elements and pairs with only this value changed,
  // and always for a bare attribute or one whose quote never closes. Setting the
  // original value again restores the original token.
  HtmlSetResult SetAttribute(int id, std::string_view name, std::u16string_view value);
  HtmlSetResult SetParam(int id, std::string_view name, std::u16string_view value);

  // Whether any value token differs from the page as loaded.
  bool Changed() const { return !replacements_.empty(); }

  // Writes the page to `path` atomically: a reader sees the old file or the new one, and
  // a failed write leaves the old whole. When nothing changed and `path` is the path
  // loaded, nothing is written. With no page loaded nothing is written either (an empty
  // page would destroy the file): kCannotWrite with EINVAL.
  [[nodiscard]] platform::Status SaveFile(const std::string& path) const;

  // The bytes SaveFile writes; empty when nothing is loaded.
  std::string PageBytes() const;

  // Forgets the page and its elements.
  void Clear();

 private:
  enum class PairList { kAttributes, kParams };

  HtmlSetResult SetValue(int id, PairList list, std::string_view name, std::u16string_view value);
  // Whether `element`, with its replaced tokens and `token` over `changed`'s, reads as
  // it does now with `changed` holding `value`, leaving the same PARAM name pending.
  bool ReadsBackWith(const CHTMLElement& element, const CHTMLPair& changed,
                     std::u16string_view token, std::u16string_view value) const;
  CHTMLElement* FindElement(int id);
  const CHTMLElement* FindElement(int id) const;

  bool loaded_ = false;
  std::string loadedPath_;  // empty when the bytes were given
  // The file exactly as read; everything but the replaced tokens is copied from here.
  std::string bytes_;
  // The units the scanner sees: the page up to, not including, its first zero character.
  DecodedPage text_;
  std::vector<CHTMLElement> elements_;
  // The PARAM name pending before each element and after the last, as loaded.
  std::vector<PendingName> pendingNames_;
  // The tokens that differ from the page as loaded, by the position where they start.
  struct Replacement {
    size_t end = 0;
    std::u16string token;
  };
  std::map<size_t, Replacement> replacements_;
};
