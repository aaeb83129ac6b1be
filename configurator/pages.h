#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "configurator/confstore.h"
#include "configurator/htmlparser.h"

// The applets of this system in a web page, as records the configurator edits. An
// APPLET element is one of ours when its attribute atype is exactly "zorivex"; its
// attributes name, width, height and its PARAMs server, sender, statistic,
// is_full_screen and is_anonymous_access are the applet's settings. The records hold
// 8-bit Windows-1251 texts; the page holds UTF-16.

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

  bool operator==(const PageApplet&) const = default;
};

// The applets of this system in the page the parser holds, in page order.
std::vector<PageApplet> ReadApplets(const CHTMLParser& parser);

// Reads the page at `path`; nothing when it cannot be read.
std::optional<std::vector<PageApplet>> ReadPageApplets(const std::string& path);

// Writes each applet into the element its ElementId names: attribute name = caption,
// PARAMs server, sender, statistic, is_full_screen, is_anonymous_access ("true" or
// "false"), attributes width and height. Only items the element carries change.
void WriteApplets(const std::vector<PageApplet>& applets, CHTMLParser* parser);

enum class PageSaveResult {
  kSaved,
  kCannotOpen,   // the page cannot be read; it is unchanged
  kCannotWrite,  // the page cannot be written; it is unchanged
};

// Reads the page at `path` again, writes `applets` into it and replaces the file
// atomically.
PageSaveResult WritePageApplets(const std::string& path, const std::vector<PageApplet>& applets);

// Whether some server of `servers` has the address `address` (byte for byte).
bool ServerExists(const std::vector<TConfServer>& servers, const std::string& address);

// Whether a server with the address `address` has a camera named `camera` (byte for
// byte). All servers bearing the address are searched.
bool CameraExists(const std::vector<TConfServer>& servers, const std::string& address,
                  const std::string& camera);
