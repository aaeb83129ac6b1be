// Reads an arbitrary stream.ini, writes it and reads it back; then rewrites it key by
// key as the configurator saves it and reads that back. Both times the sections, keys
// and values a reader sees must be the same. The CGI programs' reader, which reads
// the text without parsing it whole, must answer as the profile does.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/require.h"
#include "platform/profile.h"
#include "platform/streamini.h"
#include "platform/streaminireader.h"
#include "platform/textcase.h"

namespace {

using platform::Profile;

// The fallback of lookups, a text no line can hold as a value: a present key never gives it.
constexpr std::string_view kAbsent = "\n";

// What reading does to a value once more: blanks around it and then one pair of
// enclosing quotes go. A value read already changes again only when it came from
// inside quotes: k="  v  " reads "  v  ", written back as k=  v  it reads "v". This
// is the dialect (values are written as given), not a loss of the writer.
std::string_view ReadAgain(std::string_view value) {
  constexpr std::string_view kBlanks = " \t\r\n\v\f\x1A";
  const size_t first = value.find_first_not_of(kBlanks);
  if (first == std::string_view::npos) return {};
  value = value.substr(first, value.find_last_not_of(kBlanks) - first + 1);
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

// Every key of `section` as `written` lists it and as a lookup finds it.
void CheckKeys(const Profile& read, const Profile& written, std::string_view section,
               bool valuesReadAgain) {
  const std::vector<Profile::Key> before = read.Keys(section);
  const std::vector<Profile::Key> after = written.Keys(section);
  Require(before.size() == after.size(), "the same number of keys");
  for (size_t i = 0; i < before.size(); ++i) {
    const std::string_view expected =
        valuesReadAgain ? ReadAgain(before[i].value) : before[i].value;
    Require(after[i].name == before[i].name, "the same key names in the same order");
    Require(after[i].value == expected, "the same values");
    // Keys lists the values that lookups answer, in either profile.
    Require(read.GetString(section, before[i].name, kAbsent) == before[i].value,
            "a lookup finds the value Keys lists");
    Require(written.GetString(section, before[i].name, kAbsent) == expected,
            "a lookup in the written text finds the same value");
  }
}

// The CGI programs' reader against the profile: the sections, every section's cameras
// as senderlist lists them, and the credentials seekgate looks up.
void CheckStreamIniReader(const Profile& profile, std::string_view text) {
  const platform::StreamIniReader reader(text);
  std::vector<std::string_view> sections;
  reader.ForEachSection([&sections](std::string_view name) {
    sections.push_back(name);
    return true;
  });
  Require(sections == profile.SectionNames(), "the reader lists the same sections");

  // Each section name once (letter case aside), at its first section, with the keys
  // the profile reads for it.
  std::vector<std::string_view> expected;
  std::vector<std::string_view> listedNames;
  for (std::string_view section : sections) {
    const bool repeated = std::any_of(
        listedNames.begin(), listedNames.end(),
        [&](std::string_view name) { return platform::EqualIgnoringCase(name, section); });
    if (repeated) continue;
    listedNames.push_back(section);
    for (const Profile::Key& key : profile.Keys(section)) {
      if (!platform::IsCameraKey(key.name)) continue;
      expected.push_back(section);
      expected.push_back(key.value);
    }
  }
  std::vector<std::string_view> listed;
  reader.ForEachCameraBatch([&listed](std::span<const platform::StreamIniReader::Camera> cameras) {
    for (const platform::StreamIniReader::Camera& camera : cameras) {
      listed.push_back(camera.section);
      listed.push_back(camera.name);
    }
  });
  Require(listed == expected, "the reader lists the same cameras");
  const platform::StreamIniReader::SectionServers servers = reader.ServersOfSections();
  Require(servers.servers == listedNames.size(), "the reader counts each section name once");
  Require(servers.serverOfSection.size() == sections.size(), "the reader numbers every section");
  for (size_t section = 0; section < sections.size(); ++section) {
    const uint32_t server = servers.serverOfSection[section];
    Require(server < listedNames.size() &&
                platform::EqualIgnoringCase(listedNames[server], sections[section]),
            "each section's server is the one of its name");
  }

  for (std::string_view section : sections) {
    for (std::string_view key : {"Login", "Password", "sender0"}) {
      Require(reader.GetString(section, key) == profile.GetString(section, key),
              "the reader finds the same values");
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const Profile read{std::string(input)};
  CheckStreamIniReader(read, input);

  // Written as it is and read back: every line is kept, so nothing differs, and
  // writing the second reading gives the same text again.
  const std::string text = read.ToText();
  const Profile reread(text);
  Require(reread.SectionNames() == read.SectionNames(), "the same sections in the same order");
  for (std::string_view section : read.SectionNames()) CheckKeys(read, reread, section, false);
  Require(reread.ToText() == text, "writing what was read back gives the same text");

  // Rewritten as the configurator saves: every key of every section set into an empty
  // profile with the value as read. Sections that differ only in letter case share
  // one, as every lookup already finds the first of them.
  Profile rewritten;
  for (std::string_view section : read.SectionNames()) {
    for (const Profile::Key& key : read.Keys(section)) {
      rewritten.SetString(section, key.name, key.value);
    }
  }
  const Profile rewrittenRead(rewritten.ToText());
  for (std::string_view section : read.SectionNames()) {
    CheckKeys(read, rewrittenRead, section, true);
  }
  for (std::string_view section : rewrittenRead.SectionNames()) {
    Require(!read.Keys(section).empty(), "the rewrite adds no section");
  }
  return 0;
}
