#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "site/confstore.h"
#include "site/htmlparser.h"

// The applets of this system in a web page, as records the configurator edits. An
// APPLET element is one of ours when its attribute atype is exactly "zorivex"; its
// attributes name, width, height and its PARAMs server, sender, statistic,
// is_full_screen and is_anonymous_access are the applet's settings. The records hold
// 8-bit Windows-1251 texts; the page holds UTF-16LE, UTF-8 or Windows-1251.

// A page of the page tree.
struct TNodeHtmlPage {
  std::string Path;  // full path of the page file
};

// One applet's settings. A missing item reads as an empty text, or false for a switch.
struct TNodeApplet {
  int32_t ElementId = 0;         // position among all APPLET elements of the page as loaded
  std::string Server;            // PARAM server: a server address of stream.ini
  std::string Sender;            // PARAM sender: a camera of that server
  std::string Width;             // attribute width
  std::string Height;            // attribute height
  bool Statistic = false;        // PARAM statistic is exactly "true"
  bool FullScreen = false;       // PARAM is_full_screen
  bool AnonymousAccess = false;  // PARAM is_anonymous_access

  bool operator==(const TNodeApplet&) const = default;
};

// An applet with the caption of its node: its name, or for an unnamed applet
// "Апплет" followed by the page's count of unnamed applets so far (from 0).
struct PageApplet {
  std::string caption;
  TNodeApplet applet;
  bool unnamed = false;  // the element has no name: the caption was made up

  bool operator==(const PageApplet&) const = default;
};

// The applets of this system in the page the parser holds, in page order.
std::vector<PageApplet> ReadApplets(const CHTMLParser& parser);

// Reads the page at `path`; nothing when it cannot be read.
std::optional<std::vector<PageApplet>> ReadPageApplets(const std::string& path);

// Why a value of an applet record did not reach its page.
enum class AppletWriteProblemKind {
  kNotCarried,       // the element has no such attribute or PARAM, and none is ever added
  kRefused,          // no way of writing the value would read back as it
  kOutsideEncoding,  // the page's encoding cannot hold the value
};

struct AppletWriteProblem {
  std::string caption;  // the applet's caption
  std::string item;     // the attribute or PARAM: "name", "server", "width", ...
  std::string value;    // the value that was not written (Windows-1251)
  AppletWriteProblemKind kind;

  bool operator==(const AppletWriteProblem&) const = default;
};

// Writes each applet into the element its ElementId names, if that element is still one
// of ours: attribute name = caption, PARAMs server, sender, statistic, is_full_screen,
// is_anonymous_access ("true" or "false"), attributes width and height. A field is
// written only where it differs from what ReadApplets reads from the element now, so an
// unnamed applet's caption and a switch read from "TRUE" stay as the page has them.
// Returns the values that could not be written; the page keeps its own for those.
std::vector<AppletWriteProblem> WriteApplets(const std::vector<PageApplet>& applets,
                                             CHTMLParser* parser);

// Reads the page at `path` again, writes `applets` into it and replaces the file
// atomically when its bytes change (a failed read leaves it alone). The values that
// could not be written go to `problems` when given.
platform::Status WritePageApplets(const std::string& path, const std::vector<PageApplet>& applets,
                                  std::vector<AppletWriteProblem>* problems = nullptr);
