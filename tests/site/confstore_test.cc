#include "site/confstore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/profile.h"
#include "platform/streamini.h"
#include "support/filetext.h"
#include "support/temporaryfolder.h"

namespace {

namespace fs = std::filesystem;

// A configuration directory with an ini/ folder, removed afterwards.
class ConfStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { fs::create_directory(directory_ + "/ini"); }

  std::string IniPath() const { return directory_ + "/ini/stream.ini"; }
  void WriteIni(const std::string& content) const {
    std::ofstream(IniPath(), std::ios::binary) << content;
  }
  std::string ReadIni() const { return testsupport::FileText(IniPath()).value_or("(absent)"); }

  testsupport::TemporaryFolder temporary_{"confstore_test."};
  const std::string directory_ = temporary_.path().string();
};

TEST_F(ConfStoreTest, LoadsServersCamerasAndAccounts) {
  WriteIni(
      "[A]\r\n"
      "Login=viewer\r\n"
      "Password=secret\r\n"
      "sender3=  Gate  \r\n"
      "comment=dropped\r\n"
      "sender7=\xC2\xF5\xEE\xE4\r\n"
      "Sender1=not a camera\r\n"
      "mysender=middle\r\n"
      "[B]\n"
      "login=lower case is no login\n"
      "PASSWORD=nor is this\n"
      "[Empty]\r\n");
  const LoadedConfiguration loaded = LoadConfiguration(directory_);
  EXPECT_TRUE(loaded.status.ok());
  const std::vector<TConfServer> expected = {
      {"A", "viewer", "secret", {"Gate", "\xC2\xF5\xEE\xE4", "middle"}},
      {"B", "", "", {}},
      {"Empty", "", "", {}},
  };
  EXPECT_EQ(loaded.servers, expected);
}

TEST_F(ConfStoreTest, SavesKeyByKeyWithCamerasRenumbered) {
  WriteIni(
      "[A]\r\nLogin=l\r\nPassword=p\r\nsender3=one\r\ncomment=x\r\nsender7=two\r\n"
      "[B]\r\nlogin=old\r\n");
  std::vector<TConfServer> servers = LoadConfiguration(directory_).servers;
  ASSERT_EQ(SaveConfiguration(directory_, servers), platform::Status());
  EXPECT_EQ(ReadIni(),
            "[A]\r\nLogin=l\r\nPassword=p\r\nsender0=one\r\nsender1=two\r\n"
            "[B]\r\nLogin=\r\nPassword=\r\n");
  EXPECT_EQ(LoadConfiguration(directory_).servers, servers);
}

TEST_F(ConfStoreTest, RoundTripsWhatTheConfiguratorHolds) {
  const std::vector<TConfServer> servers = {
      {"127.0.0.1", "guest", "\xCF\xE0\xF0\xEE\xEB\xFC", {"\xC2\xF5\xEE\xE4", "Cam 2", ""}},
      {"video.example", "", "", {}},
      {"", "", "", {"unnamed server"}},
  };
  ASSERT_EQ(SaveConfiguration(directory_, servers), platform::Status());
  EXPECT_EQ(ReadIni(),
            "[127.0.0.1]\r\nLogin=guest\r\nPassword=\xCF\xE0\xF0\xEE\xEB\xFC\r\n"
            "sender0=\xC2\xF5\xEE\xE4\r\nsender1=Cam 2\r\nsender2=\r\n"
            "[video.example]\r\nLogin=\r\nPassword=\r\n"
            "[]\r\nLogin=\r\nPassword=\r\nsender0=unnamed server\r\n");
  const LoadedConfiguration loaded = LoadConfiguration(directory_);
  EXPECT_TRUE(loaded.status.ok());
  EXPECT_EQ(loaded.servers, servers);
}

TEST_F(ConfStoreTest, CameraNamesAreReadBackWithoutSurroundingBlanks) {
  ASSERT_EQ(SaveConfiguration(directory_, {{"S", "", "", {"  padded  "}}}), platform::Status());
  EXPECT_EQ(ReadIni(), "[S]\r\nLogin=\r\nPassword=\r\nsender0=  padded  \r\n");
  EXPECT_EQ(LoadConfiguration(directory_).servers[0].Senders, std::vector<std::string>{"padded"});
}

TEST_F(ConfStoreTest, AddressesDifferingInCaseShareOneSection) {
  const std::vector<TConfServer> servers = {
      {"cam.\xC2\xCE\xD0\xCE\xD2\xC0", "first", "1", {"a"}},
      {"CAM.\xE2\xEE\xF0\xEE\xF2\xE0", "second", "2", {"b", "c"}},
  };
  ASSERT_EQ(SaveConfiguration(directory_, servers), platform::Status());
  EXPECT_EQ(ReadIni(),
            "[cam.\xC2\xCE\xD0\xCE\xD2\xC0]\r\nLogin=second\r\nPassword=2\r\n"
            "sender0=b\r\nsender1=c\r\n");
  const std::vector<TConfServer> merged = {
      {"cam.\xC2\xCE\xD0\xCE\xD2\xC0", "second", "2", {"b", "c"}}};
  EXPECT_EQ(LoadConfiguration(directory_).servers, merged);
}

TEST_F(ConfStoreTest, EmptyListGivesAnEmptyFileThatIsAccessible) {
  WriteIni("[Old]\r\nsender0=x\r\n");
  ASSERT_EQ(SaveConfiguration(directory_, {}), platform::Status());
  EXPECT_EQ(ReadIni(), "");
  const LoadedConfiguration loaded = LoadConfiguration(directory_);
  EXPECT_TRUE(loaded.status.ok());
  EXPECT_TRUE(loaded.servers.empty());
}

TEST_F(ConfStoreTest, MissingFileOrFolder) {
  const LoadedConfiguration missing = LoadConfiguration(directory_);
  EXPECT_FALSE(missing.status.ok());
  EXPECT_TRUE(missing.servers.empty());

  // Without its ini/ folder nothing can be written, and nothing is created.
  fs::remove(directory_ + "/ini");
  EXPECT_FALSE(SaveConfiguration(directory_, {{"S", "", "", {}}}).ok());
  EXPECT_FALSE(fs::exists(directory_ + "/ini"));
}

TEST_F(ConfStoreTest, LargeConfigurationIsReadWhole) {
  // Far beyond the old fixed buffers: every server and camera survives a round trip.
  std::vector<TConfServer> servers;
  for (int server = 0; server < 500; ++server) {
    TConfServer entry{"server-" + std::to_string(server) + ".example", "l", "p", {}};
    for (int camera = 0; camera < 20; ++camera) {
      entry.Senders.push_back(std::string(100, 'c') + std::to_string(camera));
    }
    servers.push_back(std::move(entry));
  }
  servers[7].Senders[3] = std::string(5000, 'v');
  ASSERT_EQ(SaveConfiguration(directory_, servers), platform::Status());
  EXPECT_EQ(LoadConfiguration(directory_).servers, servers);
}

// A damaged file: one header repeated very many times is one server, as the programs read
// it, not a copy of its cameras per repeat; a file over the programs' limit is refused.
TEST_F(ConfStoreTest, HostileFilesAreReadWithinBounds) {
  std::string repeated = "[s]\r\nsender0=a\r\n[t]\r\n";
  for (int repeat = 0; repeat < 200000; ++repeat)
    repeated += repeat % 2 == 0 ? "[S]\r\n" : "[t]\r\n";
  WriteIni(repeated);
  const std::vector<TConfServer> expected = {{"s", "", "", {"a"}}, {"t", "", "", {}}};
  EXPECT_EQ(LoadConfiguration(directory_).servers, expected);

  fs::resize_file(IniPath(), platform::kStreamIniSizeLimit + 1);  // sparse: costs no disk
  const LoadedConfiguration tooLarge = LoadConfiguration(directory_);
  EXPECT_EQ(tooLarge.status.failure(), platform::FileFailure::kTooLarge);
  EXPECT_TRUE(tooLarge.servers.empty());
}

// The one-pass reader answers as the profile does, also on texts that are easy to read
// wrong: repeated sections and keys in other letter case, keys before any section,
// headers among values, every line end, blanks, quotes, Windows-1251 letters.
TEST(ConfStoreTextTest, ReadsTheServersAsTheProfileDoes) {
  const std::string texts[] = {
      "",
      "sender0=before any section\r\n[a]\r\nsender0=x\r\nLogin=l\r\nPassword=p\r\n",
      "[A]\r\nsender0=first\r\nLogin=one\r\n[a]\r\nsender0=second\r\nLogin=two\r\n[b]\r\n[A]\r\n",
      "[s]\nsender0=1\nSENDER0=hidden\nsender0=hidden too\nSender1=camera\nmysender=yes\n"
      "LOGIN=no login\nLogin=yes\nlogin=hidden\nPassword=\"quoted\"\n",
      "[s]\rsender0=cr\r\rsender1=cr cr\n\rsender2=lf cr\r\n[t]",
      "  [ spaced ]  \r\n sender0 = ' quoted ' \r\n\t[tab]x]\r\nsender0='y'\r\n",
      "[s]\r\nsender0=[not a header]\r\n [x\r\nsender1=after\r\na[b]=c\r\n",
      "[\xC2\xF5\xEE\xE4]\r\nsender0=1\r\n[\xE2\xD5\xCE\xC4]\r\nsender0=2\r\n[\xE2\xF5\xEE\xE4]"
      "\r\n",
      "[]\r\nsender0=empty name\r\n[ ]\r\nsender0=blank name\r\n[]]\r\n=novalue\r\n",
      "[last]\r\nsender0=no line end",
  };
  for (const std::string& text : texts) {
    EXPECT_EQ(ServersOfText(text), ServersOfProfile(platform::Profile(text))) << "text: " << text;
  }
}

TEST(ConfStorePathTest, EmptyDirectoryMeansTheRootFolder) {
  // Nothing lies at /ini/stream.ini on a build machine; loading it must not fail otherwise.
  if (fs::exists("/ini/stream.ini")) GTEST_SKIP() << "/ini/stream.ini exists here";
  const LoadedConfiguration loaded = LoadConfiguration("");
  EXPECT_FALSE(loaded.status.ok());
  EXPECT_TRUE(loaded.servers.empty());
}

}  // namespace
