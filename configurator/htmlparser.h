#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The configurator's reader and rewriter of web pages. It is a tag scanner of its own,
// not an HTML parser: it knows no comments, entities or nesting, and its tokenising
// rules are the contract that the pages prepared for the kit follow.
//
// A page is UTF-16LE text (two bytes a unit, low byte first). The parser finds every
// APPLET element, splits its opening tag into attribute pairs and collects the
// name/value pairs of its PARAM elements; SaveFile writes everything outside the
// elements back byte for byte and regenerates each element from its pairs:
//
//   <APPLET name="value" name="value" >\n
//   \t<PARAM name=NAME value=VALUE>\n
//   </APPLET>
//
// with bare LF line ends inside the element; a PARAM name or value that holds a '<' is
// written in double quotes, so that it cannot form a tag. Names keep the letter case
// found in the page; the caller's names (ASCII) match them with ASCII letter case
// ignored.

// A name and its value, as found in an opening tag or a PARAM.
struct CHTMLPair {
  std::u16string Name;
  std::u16string Value;
};

// One APPLET element of the page, from the '<' of its opening tag to just after the
// '>' of its closing tag, positions counted in units.
struct CHTMLElement {
  size_t Start = 0;
  size_t End = 0;
  std::u16string TagName;  // the searched name ("APPLET"), not the form in the page
  std::vector<CHTMLPair> Attributes;
  std::vector<CHTMLPair> Params;
  int32_t Id = 0;  // position in the page's element list
};

enum class HtmlSaveResult {
  kSaved,
  kNothingLoaded,  // no page was loaded; nothing was written
  kCannotCreate,   // the file cannot be opened or created for writing; nothing changed
  kWriteFailed,    // writing failed; the old file is still whole
};

class CHTMLParser {
 public:
  CHTMLParser() = default;
  CHTMLParser(const CHTMLParser&) = delete;
  CHTMLParser& operator=(const CHTMLParser&) = delete;

  // Reads the page at `path` whole and finds its APPLET elements. Returns false, with
  // the earlier page kept, when the file cannot be read.
  [[nodiscard]] bool LoadFile(const std::string& path);

  // As LoadFile, with the page's bytes given instead of read from a file.
  void LoadBytes(std::string bytes);

  unsigned GetElementCount() const;

  // The Id of the element at list position `position`; -1 when there is none.
  int GetElementId(int position) const;

  // The elements found, in page order, with their positions and pairs.
  const std::vector<CHTMLElement>& Elements() const { return elements_; }

  // The value of the first attribute (or PARAM) of element `id` whose name matches
  // `name`; nothing when the element or the pair is missing. The view stays valid until
  // that value is replaced, the next load or Clear.
  std::optional<std::u16string_view> GetAttribute(int id, std::string_view name) const;
  std::optional<std::u16string_view> GetParam(int id, std::string_view name) const;

  // Replace the value of the first matching attribute (or PARAM) of element `id`.
  // Nothing is ever added: without such a pair nothing changes.
  void SetAttribute(int id, std::string_view name, std::u16string_view value);
  void SetParam(int id, std::string_view name, std::u16string_view value);

  // Writes the loaded page, with its elements regenerated, to `path` atomically: a
  // reader sees the old file or the new one, and a failed write leaves the old whole.
  [[nodiscard]] HtmlSaveResult SaveFile(const std::string& path) const;

  // The bytes SaveFile writes; empty when nothing is loaded.
  std::string PageBytes() const;

  // Forgets the page and its elements.
  void Clear();

 private:
  CHTMLElement* FindElement(int id);
  const CHTMLElement* FindElement(int id) const;

  bool loaded_ = false;
  // The file exactly as read; everything outside the elements is copied from here.
  std::string bytes_;
  // The units the scanner sees: the page up to, not including, its first zero unit. An
  // odd last byte forms no unit.
  std::u16string text_;
  std::vector<CHTMLElement> elements_;
};
