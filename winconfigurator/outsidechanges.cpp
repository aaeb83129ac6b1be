#include "winconfigurator/outsidechanges.h"

#include "configurator/watchlist.h"

namespace {

// A watch of every file costs a handle each; beyond this many pages the folders and the
// window's activation still tell.
constexpr size_t kWatchedFileLimit = 4000;
// Long enough for an editor's save (write, rename, attributes) to be one look.
constexpr UINT kSettleMilliseconds = 200;

}  // namespace

OutsideChanges::OutsideChanges(HWND window, UINT postedMessage, UINT_PTR timerId)
    : window_(window), postedMessage_(postedMessage), timerId_(timerId) {}

OutsideChanges::~OutsideChanges() {
  // The watch's thread ends first, so that it posts nothing after this.
  watch_.reset();
  if (window_ != nullptr && IsWindow(window_)) KillTimer(window_, timerId_);
}

void OutsideChanges::Watch(const SiteDocument& document) {
  if (watch_ == nullptr) {
    // On the watch's thread: only a PostMessage, which waits for nobody.
    const HWND window = window_;
    const UINT message = postedMessage_;
    watch_ = std::make_unique<platform::ChangeWatch>(
        [window, message] { PostMessageW(window, message, 0, 0); });
  }
  const WatchList list = WatchListOf(document, kWatchedFileLimit);
  // What cannot be watched is still looked at when the window is activated again.
  watch_->Watch(list.folders, list.files);
}

void OutsideChanges::LookSoon() { SetTimer(window_, timerId_, kSettleMilliseconds, nullptr); }

bool OutsideChanges::OnTimer(UINT_PTR timerId) {
  if (timerId != timerId_) return false;
  KillTimer(window_, timerId_);
  return true;
}
