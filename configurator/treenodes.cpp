/*
 * Resolves tree positions to the site's data. Node texts are converted from the stored
 * Windows-1251 to UTF-8, while a drag keeps the raw server and camera names. Indexes are not
 * range-checked here, so each place must exist in the given servers or document.
 */
#include "configurator/treenodes.h"

#include "configurator/editormessages.h"
#include "site/pageencoding.h"

std::string CameraNodeText(const std::vector<TConfServer>& servers, const CameraPlace& place) {
  const TConfServer& server = servers[place.server];
  // A place without a camera is the server node itself.
  return Utf8FromWindows1251(place.camera ? server.Senders[*place.camera] : server.Address);
}

std::string PageNodeText(const SiteDocument& document, const PagePlace& place) {
  const DocumentPage& page = document.pages()[place.page];
  if (place.applet) return Utf8FromWindows1251(page.applets[*place.applet].caption);
  // A place without an applet is the page node, shown by its file name.
  return FileNameShown(page.path);
}

DraggedCamera DragFrom(const std::vector<TConfServer>& servers,
                       const std::optional<CameraPlace>& place) {
  // No node, or a server node, gives an empty drag, which CarriesCamera reports as false.
  if (!place || !place->camera) return {};
  const TConfServer& server = servers[place->server];
  return {server.Address, server.Senders[*place->camera]};
}

bool DropBinds(const DraggedCamera& dragged, const std::optional<PagePlace>& place) {
  // Binding needs a camera drag and an applet node; a page node or no node at all does not bind.
  return dragged.CarriesCamera() && place && place->applet;
}
