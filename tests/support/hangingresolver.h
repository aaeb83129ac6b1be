// A resolver that never answers while a test looks: every lookup blocks until the
// test releases the resolver (or a hang guard of a minute passes), then finds nothing.
// It counts the lookups that began and those that returned, so a test can tell that a
// lookup was abandoned rather than waited for.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "gateway/namelookup.h"

namespace testsupport {

class HangingResolver {
 public:
  HangingResolver() = default;
  HangingResolver(const HangingResolver&) = delete;
  HangingResolver& operator=(const HangingResolver&) = delete;
  // Lets every lookup still blocked return, and waits for them, so that no lookup
  // thread outlives the test.
  ~HangingResolver() {
    Release();
    std::unique_lock lock(state_->mutex);
    state_->changed.wait_for(lock, std::chrono::minutes(1),
                             [this] { return state_->returned == state_->began; });
  }

  // The lookup to hand to the code under test. It shares the resolver's state, so it
  // stays valid after the resolver is gone.
  NameLookup Lookup() const {
    return [state = state_](const std::string&) -> std::optional<platform::Ipv4Address> {
      std::unique_lock lock(state->mutex);
      ++state->began;
      state->changed.notify_all();
      state->changed.wait_for(lock, std::chrono::minutes(1), [&state] { return state->released; });
      ++state->returned;
      state->changed.notify_all();
      return std::nullopt;
    };
  }

  void Release() {
    const std::lock_guard lock(state_->mutex);
    state_->released = true;
    state_->changed.notify_all();
  }

  int Began() const {
    const std::lock_guard lock(state_->mutex);
    return state_->began;
  }
  int Returned() const {
    const std::lock_guard lock(state_->mutex);
    return state_->returned;
  }

 private:
  struct State {
    std::mutex mutex;
    std::condition_variable changed;
    bool released = false;
    int began = 0;
    int returned = 0;
  };
  std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace testsupport
