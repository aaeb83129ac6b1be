#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The reading rules of the configurator's page scanner. It is a tag scanner of its own,
// not an HTML parser: it knows no comments, entities, character references or nesting.
//
// Elements: an APPLET element is registered at its closing tag "</APPLET>" ('>' right
// after the name) and begins at the last opening tag "<APPLET" (followed by white space
// or '>') seen before it; an opening tag serves one element only. Names compare with
// ASCII letter case ignored.
//
// Inside a tag, attributes are read as browsers read them: white space is space, tab,
// CR, LF and FF; a name runs up to white space, '=' or '>'; after '=' a value in double
// or single quotes runs to the next same quote and may hold anything, any other value
// runs up to white space or '>'. An attribute without '=' is bare: its value is empty
// (one trailing '/' is dropped from its name; a '/' alone is no attribute). A quote
// that never closes makes the value run to the element's end, where the tag ends too.
//
// PARAMs: after the opening tag's '>', every tag named PARAM up to the first tag named
// "/APPLET" gives a pair through its value attribute, named by the value of the last
// name attribute seen (a name stays pending across PARAMs and elements until a value
// comes; an empty pending name gives no pair).

// How a value stands in its tag.
enum class ValueForm {
  kUnquoted,
  kDoubleQuoted,
  kSingleQuoted,
  kBare,          // no '=': there is no token to write a value over
  kUnterminated,  // an opening quote that never closes
};

// Where a value stands in the page, in units: [Start, End) covers the value with its
// quotes. A bare value's token is empty and sits after its attribute's name.
struct CHTMLToken {
  size_t Start = 0;
  size_t End = 0;
  ValueForm Form = ValueForm::kBare;
};

// A name and its value, as found in an opening tag or a PARAM.
struct CHTMLPair {
  std::u16string Name;
  std::u16string Value;
  CHTMLToken Token;  // the value's token in the page as loaded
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

// A PARAM name waiting for its value attribute, or nothing.
using PendingName = std::optional<std::u16string>;

// The APPLET elements of `text` with their attributes and PARAMs, in page order. With
// `pendingNames`, also the pending PARAM name before each element and after the last.
std::vector<CHTMLElement> ScanElements(std::u16string_view text,
                                       std::vector<PendingName>* pendingNames = nullptr);

// Reads `segment` as one element standing alone, its PARAMs completing `pending` first;
// `pending` then holds the name pending after it. Nothing when the segment is not one
// element from its first unit to its last. An element that reads so in its place reads
// the same in the page: the scan of elements starts afresh at an opening tag, and no
// name runs past the closing tag's '>'.
std::optional<CHTMLElement> ScanOneElement(std::u16string_view segment, PendingName* pending);

// Whether `found` is the caller's ASCII `name`, ASCII letter case ignored.
bool NameMatches(std::u16string_view found, std::string_view name);
