#pragma once

#include <string>

#include "configurator/sitedocument.h"
#include "site/binding.h"
#include "site/confstore.h"
#include "site/pages.h"

// Which picture each node of the configurator's trees shows, and what it means in words
// (the node's hint), the same in every window. The indexes are those of the pictures
// the windows paint or load.

enum CameraTreeImage { kServerWithAccount = 0, kCameraImage = 1, kServerWithoutAccount = 2 };
enum PageTreeImage { kPageImage = 0, kBoundAppletImage = 1, kUnboundAppletImage = 2 };

// A server's picture: with or without the login and password that anonymous applets need.
CameraTreeImage ServerImage(const TConfServer& server);

// What a picture of the camera tree means, UTF-8; empty for none.
std::string CameraTreeHint(CameraTreeImage image);

// What a page's node says of a page the window cannot edit: deleted by another program,
// or unreadable and why; empty for a page read.
std::string PageHint(const DocumentPage& page);

// An applet's picture: bound to a camera of stream.ini, or not.
PageTreeImage AppletImage(Binding binding);

// What an applet's picture means: bound to which camera, or why not; UTF-8.
std::string BindingHint(Binding binding, const TNodeApplet& applet);
