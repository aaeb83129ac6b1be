#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "configurator/cameraeditor.h"
#include "configurator/sitedocument.h"

// The nodes of the configurator's two trees, the same in every window: where a node is,
// what it is called, and what a camera dragged onto the page tree binds. Texts are UTF-8.

// A node of the page tree by position: the page, and the applet when it is one.
struct PagePlace {
  size_t page = 0;
  std::optional<size_t> applet;

  bool operator==(const PagePlace&) const = default;
};

// A camera tree node's text: a server's address or a camera's name.
std::string CameraNodeText(const std::vector<TConfServer>& servers, const CameraPlace& place);

// A page tree node's text: a page's file name or an applet's caption.
std::string PageNodeText(const SiteDocument& document, const PagePlace& place);

// What a drag from the camera tree carries: a camera's server and name, Windows-1251;
// both empty when the drag began on anything but a camera.
struct DraggedCamera {
  std::string server;
  std::string camera;

  bool CarriesCamera() const { return !server.empty() && !camera.empty(); }
};

// The drag that begins on the camera tree's node at `place` (none: on no node) of the
// tree that shows `servers`.
DraggedCamera DragFrom(const std::vector<TConfServer>& servers,
                       const std::optional<CameraPlace>& place);

// Whether `dragged`, dropped on the page tree's node at `place`, binds it: a camera, on
// an applet. A drag from the page tree itself carries no camera.
bool DropBinds(const DraggedCamera& dragged, const std::optional<PagePlace>& place);
