#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "platform/tcpconnection.h"

// Looking a video server's name up without letting the resolver hold a request past
// its deadline. The system's resolver waits as long as /etc/resolv.conf lets it (and
// a resolver that never answers, longer than any request may take), and cannot be
// interrupted; so the lookup runs on a thread of its own, and a lookup that has not
// finished when its wait ends is abandoned to finish by itself.

// Looks `host` up and gives its first IPv4 address, or nothing when it has none. May
// block for as long as the resolver takes. Called on a thread of its own, possibly
// after the caller has stopped waiting.
using NameLookup = std::function<std::optional<platform::Ipv4Address>(const std::string& host)>;

// The system's resolver, IPv4 only.
std::optional<platform::Ipv4Address> SystemNameLookup(const std::string& host);

enum class LookupResult {
  kFound,     // `*address` holds the first IPv4 address
  kNotFound,  // the name has no IPv4 address, or the lookup could not be started
  kTimedOut,  // no answer by `until`: the lookup was abandoned
};

// Runs `lookup` for `host` on a thread of its own and waits for its answer until
// `until` at the latest. An abandoned lookup keeps running; its thread holds shares of
// everything it touches (the lookup, the name and the place of its answer), so it
// never reaches memory the caller has freed, and its answer is dropped.
LookupResult LookUpUntil(const NameLookup& lookup, const std::string& host,
                         std::chrono::steady_clock::time_point until,
                         platform::Ipv4Address* address);
