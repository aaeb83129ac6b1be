#include "platform/streaminireader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/profile.h"
#include "platform/streamini.h"
#include "platform/textcase.h"

namespace {

using platform::Profile;
using platform::StreamIniReader;

// What senderlist lists, as Profile answers it: "[section]camera" for every camera
// key of every section name, in order, a repeated name (letter case aside) once.
std::string CamerasFromProfile(const Profile& profile) {
  std::string list;
  std::vector<std::string_view> listed;
  for (std::string_view section : profile.SectionNames()) {
    const bool repeated = std::any_of(listed.begin(), listed.end(), [&](std::string_view name) {
      return platform::EqualIgnoringCase(name, section);
    });
    if (repeated) continue;
    listed.push_back(section);
    for (const Profile::Key& key : profile.Keys(section)) {
      if (platform::IsCameraKey(key.name)) {
        list += "[" + std::string(section) + "]" + std::string(key.value);
      }
    }
  }
  return list;
}

// The server of each section: the position of its folded name among the distinct ones.
StreamIniReader::SectionServers ServersOf(const std::vector<std::string_view>& sections) {
  StreamIniReader::SectionServers servers;
  std::vector<std::string> distinct;
  for (std::string_view name : sections) {
    const std::string folded = platform::FoldCase(name);
    const auto found = std::find(distinct.begin(), distinct.end(), folded);
    servers.serverOfSection.push_back(static_cast<uint32_t>(found - distinct.begin()));
    if (found == distinct.end()) distinct.push_back(folded);
  }
  servers.servers = distinct.size();
  return servers;
}

std::string CamerasFromReader(const StreamIniReader& reader) {
  std::string list;
  reader.ForEachCameraBatch([&list](std::span<const StreamIniReader::Camera> cameras) {
    EXPECT_LE(cameras.size(), StreamIniReader::kCamerasAtOnce);
    for (const StreamIniReader::Camera& camera : cameras) {
      list += "[" + std::string(camera.section) + "]" + std::string(camera.name);
    }
  });
  return list;
}

std::string CamerasOf(const StreamIniReader& reader, std::string_view section) {
  std::string list;
  reader.ForEachCameraOf(section, [&list](std::string_view camera) {
    list += "(" + std::string(camera) + ")";
    return true;
  });
  return list;
}

std::string CamerasOf(const Profile& profile, std::string_view section) {
  std::string list;
  for (const Profile::Key& key : profile.Keys(section)) {
    if (platform::IsCameraKey(key.name)) list += "(" + std::string(key.value) + ")";
  }
  return list;
}

// Texts whose reading is easy to get wrong: duplicate sections and keys in other
// letter case, headers among values, every line end, blanks and quotes.
const std::vector<std::string> kTexts = {
    "",
    "sender0=before any section\r\n[a]\r\nsender0=x\r\n",
    "[A]\r\nsender0=first\r\n[a]\r\nsender0=second\r\nsender1=only in the second\r\n"
    "[b]\r\n[A]\r\n",
    "[s]\nsender0=1\nSENDER0=hidden\nsender0=hidden too\nSender1=no camera\nsender1=hidden by "
    "Sender1\nmysender=yes\nsenders=yes\n",
    // Numbered names told apart by their numbers, others by their names.
    "[s]\nsender5=5\nsender05=05\nSENDER5=hidden\nsender4095=4095\nsender4096=4096\n"
    "Sender4096=hidden\nsender4096=hidden\nsender05=hidden\nsender5x=5x\nsender12345=big\n"
    "sender=bare\nsender00=00\nsender0=0\n[t]\nsender5=in the next section\n",
    "[s]\rsender0=cr\r\rsender1=cr cr\n\rsender2=lf cr\r\n[t]",
    "  [ spaced ]  \r\n sender0 = \" quoted \" \r\n\t[tab]x]\r\nsender0='y'\r\n",
    "[s]\r\nsender0=[not a header]\r\n [x\r\nsender1=after an open bracket\r\n"
    "a[b]=c\r\nsender2=z\r\n",
    "[s]\r\n;sender0=comment\r\nsender0\r\n=sender1\r\nsender1=\r\nsender2==\r\n",
    "[\xC2\xF5\xEE\xE4]\r\nsender0=1\r\n[\xE2\xD5\xCE\xC4]\r\nsender0=2\r\n[\xE2\xF5\xEE\xE4]\r\n",
    "[]\r\nsender0=empty name\r\n[ ]\r\nsender0=blank name\r\n[]]\r\n",
    "[\x1A"
    "s]\r\nsender\x1A=x\r\n\x1A[s]\r\n",
    "[last]\r\nsender0=no line end",
};

// Every answer equals Profile's.
TEST(StreamIniReaderTest, AnswersAsProfileDoes) {
  for (const std::string& text : kTexts) {
    const Profile profile{text};
    {
      SCOPED_TRACE("text: " + text);
      const StreamIniReader reader(text);
      EXPECT_EQ(CamerasFromReader(reader), CamerasFromProfile(profile));

      std::vector<std::string_view> sections;
      reader.ForEachSection([&sections](std::string_view name) {
        sections.push_back(name);
        return true;
      });
      EXPECT_EQ(sections, profile.SectionNames());
      const StreamIniReader::SectionServers expected = ServersOf(sections);
      const StreamIniReader::SectionServers servers = reader.ServersOfSections();
      EXPECT_EQ(servers.serverOfSection, expected.serverOfSection);
      EXPECT_EQ(servers.servers, expected.servers);
      std::vector<std::string> names = {"absent", "A", " a ", "S", "spaced", "\xE2\xF5\xEE\xE4"};
      names.insert(names.end(), sections.begin(), sections.end());
      for (const std::string& name : names) {
        EXPECT_EQ(CamerasOf(reader, name), CamerasOf(profile, name)) << "section " << name;
        for (const char* key : {"sender0", "SENDER1", "Login", " sender2 ", "absent"}) {
          EXPECT_EQ(reader.GetString(name, key), profile.GetString(name, key))
              << "section " << name << ", key " << key;
        }
      }
    }
  }
}

// Names that differ only in the letter case of the first and last letter of each range
// (A/a, Z/z, and in Windows-1251 А/а, Я/я, Ё/ё), at every position of two eight-byte
// blocks, are one name: one section and one camera key, as Profile reads them.
TEST(StreamIniReaderTest, FoldsEveryLetterAtEveryPositionOfABlock) {
  const std::pair<char, char> letters[] = {
      {'A', 'a'}, {'Z', 'z'}, {'\xC0', '\xE0'}, {'\xDF', '\xFF'}, {'\xA8', '\xB8'}};
  for (const auto& [upper, lower] : letters) {
    for (size_t position = 0; position < 16; ++position) {
      std::string upperName(16, 'q');
      std::string lowerName(16, 'q');
      upperName[position] = upper;
      lowerName[position] = lower;
      const std::string text = "[" + upperName + "]\r\nsender" + upperName + "=1\r\nsender" +
                               lowerName + "=2\r\n[" + lowerName + "]\r\nsender0=3\r\n";
      SCOPED_TRACE("text: " + text);
      const Profile profile{text};
      const std::string expected = "[" + upperName + "]1";
      EXPECT_EQ(CamerasFromProfile(profile), expected);
      const StreamIniReader reader(text);
      EXPECT_EQ(CamerasFromReader(reader), expected);
      EXPECT_EQ(reader.GetString(lowerName, "sender" + lowerName), "1");
    }
  }
}

TEST(StreamIniReaderTest, StopsWhenTold) {
  const StreamIniReader reader("[a]\r\nsender0=1\r\nsender1=2\r\n[b]\r\n");
  int sections = 0;
  reader.ForEachSection([&sections](std::string_view) { return ++sections < 1; });
  EXPECT_EQ(sections, 1);
  int cameras = 0;
  reader.ForEachCameraOf("a", [&cameras](std::string_view) { return ++cameras < 1; });
  EXPECT_EQ(cameras, 1);
}

// Many sections and keys, with names repeated far apart and in other letter case: the
// first of each name is found however far back it lies.
TEST(StreamIniReaderTest, FindsFirstOccurrencesFarBack) {
  std::string text;
  for (int round = 0; round < 3; ++round) {
    for (int server = 0; server < 40; ++server) {
      text += (round == 1 ? "[SERVER" : "[server") + std::to_string(server) + "]\r\n";
      for (int camera = 0; camera < 5; ++camera) {
        text += "sender" + std::to_string((camera + round) % 7) + "=c" + std::to_string(round) +
                std::to_string(server) + "\r\n";
        text += "Camera" + std::to_string(camera) + "Sender=n" + std::to_string(round) + "\r\n";
      }
    }
  }
  const StreamIniReader reader(text);
  EXPECT_EQ(CamerasFromReader(reader), CamerasFromProfile(Profile{text}));
  const StreamIniReader::SectionServers servers = reader.ServersOfSections();
  EXPECT_EQ(servers.servers, 40u);
  ASSERT_EQ(servers.serverOfSection.size(), 120u);
  EXPECT_EQ(servers.serverOfSection[119], 39u);
}

}  // namespace
