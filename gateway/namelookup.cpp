#include "gateway/namelookup.h"

#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// What the waiting caller and the lookup's thread share; whichever of them lets go of
// it last frees it.
struct PendingLookup {
  std::mutex mutex;
  std::condition_variable answered;
  bool done = false;
  std::optional<platform::Ipv4Address> address;
};

}  // namespace

std::optional<platform::Ipv4Address> SystemNameLookup(const std::string& host) {
  return platform::LookUpIpv4(host);
}

LookupResult LookUpUntil(const NameLookup& lookup, const std::string& host,
                         std::chrono::steady_clock::time_point until,
                         platform::Ipv4Address* address) {
  auto pending = std::make_shared<PendingLookup>();
  try {
    // The thread gets copies of the lookup and the name and a share of the answer's
    // place: nothing it touches belongs to the caller alone.
    std::thread([pending, lookup, host] {
      std::optional<platform::Ipv4Address> found = lookup(host);
      const std::lock_guard lock(pending->mutex);
      pending->address = found;
      pending->done = true;
      pending->answered.notify_all();
    }).detach();
  } catch (const std::exception&) {
    return LookupResult::kNotFound;  // no thread or memory to be had: no lookup
  }

  std::unique_lock lock(pending->mutex);
  if (!pending->answered.wait_until(lock, until, [&pending] { return pending->done; })) {
    return LookupResult::kTimedOut;
  }
  if (!pending->address) return LookupResult::kNotFound;
  *address = *pending->address;
  return LookupResult::kFound;
}
