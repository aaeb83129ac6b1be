#pragma once

#include <windows.h>

#include <memory>

#include "configurator/sitedocument.h"
#include "platform/changewatch.h"

// Tells a window when another program may have changed the site's files: the watch's
// notices, and the window's own requests, are settled into one look a short while after
// the last of them, so that a burst of writes is looked at once, when it is over.
class OutsideChanges {
 public:
  // The window gets `postedMessage` from the watch's thread, hands it to OnPosted, and
  // hands its WM_TIMER `timerId` to OnTimer.
  OutsideChanges(HWND window, UINT postedMessage, UINT_PTR timerId);
  ~OutsideChanges();
  OutsideChanges(const OutsideChanges&) = delete;
  OutsideChanges& operator=(const OutsideChanges&) = delete;

  // Watches the files and folders of `document` instead of those watched so far.
  void Watch(const SiteDocument& document);
  // Looks once things have settled: the timer starts anew.
  void LookSoon();
  void OnPosted() { LookSoon(); }
  // True when it is time to look; the timer stops until the next notice.
  bool OnTimer(UINT_PTR timerId);

 private:
  HWND window_;
  UINT postedMessage_;
  UINT_PTR timerId_;
  std::unique_ptr<platform::ChangeWatch> watch_;
};
