// The configurator's settings in the registry of Windows: the two values under
// HKEY_LOCAL_MACHINE\software\Lumetra, in the 64-bit and in the 32-bit view, written
// here, read back through ReadConfiguratorSettings and removed again. A machine that
// holds the key already is left alone.

#include "platform/configuratorsettings.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace {

using platform::ConfiguratorSettings;
using platform::ReadConfiguratorSettings;

constexpr char kKeyPath[] = "software\\Lumetra";
constexpr char kWebRoot[] = "http_video_path";
constexpr char kIniDirectory[] = "http_video_ini_path";

enum class View : REGSAM { k64Bit = KEY_WOW64_64KEY, k32Bit = KEY_WOW64_32KEY };

const char* Name(View view) { return view == View::k64Bit ? "64-bit view" : "32-bit view"; }

bool KeyExists(View view) {
  HKEY key = nullptr;
  const REGSAM access = KEY_QUERY_VALUE | static_cast<REGSAM>(view);
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, kKeyPath, 0, access, &key) != ERROR_SUCCESS) {
    return false;
  }
  ::RegCloseKey(key);
  return true;
}

void RemoveKey(View view) {
  ::RegDeleteKeyExA(HKEY_LOCAL_MACHINE, kKeyPath, static_cast<REGSAM>(view), 0);
}

// Writes `value` of registry type `type` (bytes as given) under the key in `view`.
void SetValue(View view, const char* name, DWORD type, const void* data, DWORD size) {
  HKEY key = nullptr;
  const REGSAM access = KEY_SET_VALUE | static_cast<REGSAM>(view);
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKeyPath, 0, nullptr, 0, access, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS)
      << Name(view);
  const LONG result = ::RegSetValueExA(key, name, 0, type, static_cast<const BYTE*>(data), size);
  ::RegCloseKey(key);
  ASSERT_EQ(result, ERROR_SUCCESS) << Name(view) << " " << name;
}

void SetString(View view, const char* name, const std::string& value) {
  SetValue(view, name, REG_SZ, value.c_str(), static_cast<DWORD>(value.size() + 1));
}

// Writes a UTF-16 text as the configurator writes it, with the wide function.
void SetWideString(View view, const char* name, const std::wstring& value) {
  HKEY key = nullptr;
  const REGSAM access = KEY_SET_VALUE | static_cast<REGSAM>(view);
  ASSERT_EQ(::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKeyPath, 0, nullptr, 0, access, nullptr, &key,
                              nullptr),
            ERROR_SUCCESS);
  const std::wstring wideName(name, name + std::char_traits<char>::length(name));
  const LONG result = ::RegSetValueExW(key, wideName.c_str(), 0, REG_SZ,
                                       reinterpret_cast<const BYTE*>(value.c_str()),
                                       static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  ::RegCloseKey(key);
  ASSERT_EQ(result, ERROR_SUCCESS);
}

// The text in the ANSI code page, as lmcheck's paths are.
std::string Ansi(const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<size_t>(size), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
  return bytes;
}

class ConfiguratorSettingsWindowsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (KeyExists(View::k64Bit) || KeyExists(View::k32Bit)) {
      GTEST_SKIP() << "HKEY_LOCAL_MACHINE\\software\\Lumetra holds this machine's settings";
    }
    owned_ = true;
  }
  void TearDown() override {
    if (!owned_) return;
    RemoveKey(View::k64Bit);
    RemoveKey(View::k32Bit);
  }

 private:
  bool owned_ = false;
};

TEST_F(ConfiguratorSettingsWindowsTest, NamesTheKeyWhenItIsMissing) {
  const ConfiguratorSettings settings = ReadConfiguratorSettings();
  EXPECT_EQ(settings.webRoot, std::nullopt);
  EXPECT_EQ(settings.iniDirectory, std::nullopt);
  EXPECT_EQ(settings.source, "HKEY_LOCAL_MACHINE\\software\\Lumetra");
}

// The sample registry file of the Windows zip, imported as an administrator would, names
// both folders where the configurator and lmcheck.exe read them.
TEST_F(ConfiguratorSettingsWindowsTest, TheSampleRegistryFileSetsBothFolders) {
  const std::string command = std::string("reg import \"") + KIT_SAMPLE_REGISTRY_FILE + "\"";
  ASSERT_EQ(std::system(command.c_str()), 0) << command;
  const ConfiguratorSettings settings = ReadConfiguratorSettings();
  EXPECT_EQ(settings.webRoot, "C:\\inetpub\\wwwroot");
  EXPECT_EQ(settings.iniDirectory, "C:\\inetpub\\wwwroot\\cgi-bin");
}

// Each folder from the 64-bit view when it names one there, else from the 32-bit view,
// where a 32-bit configurator writes.
TEST_F(ConfiguratorSettingsWindowsTest, TakesEachFolderFromTheFirstViewNamingIt) {
  struct Case {
    const char* webRoot64;  // nullptr: no value
    const char* ini64;
    const char* webRoot32;
    const char* ini32;
    const char* webRoot;  // expected; nullptr: no folder
    const char* ini;
  } const cases[] = {
      {"C:\\inetpub\\wwwroot", "C:\\Kit\\cgi-bin", nullptr, nullptr, "C:\\inetpub\\wwwroot",
       "C:\\Kit\\cgi-bin"},
      {nullptr, nullptr, "D:\\www 32", "D:\\cgi 32", "D:\\www 32", "D:\\cgi 32"},
      {"C:\\www64", nullptr, "D:\\www32", "D:\\cgi32", "C:\\www64", "D:\\cgi32"},
      {"", "", "D:\\www32", nullptr, "D:\\www32", nullptr},
      {"C:\\a;b,c=d \"q\"", nullptr, nullptr, nullptr, "C:\\a;b,c=d \"q\"", nullptr},
      {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
  };
  for (const Case& testCase : cases) {
    RemoveKey(View::k64Bit);
    RemoveKey(View::k32Bit);
    const std::string shown = std::string(testCase.webRoot64 ? testCase.webRoot64 : "-") + "|" +
                              (testCase.ini64 ? testCase.ini64 : "-") + "|" +
                              (testCase.webRoot32 ? testCase.webRoot32 : "-") + "|" +
                              (testCase.ini32 ? testCase.ini32 : "-");
    if (testCase.webRoot64) SetString(View::k64Bit, kWebRoot, testCase.webRoot64);
    if (testCase.ini64) SetString(View::k64Bit, kIniDirectory, testCase.ini64);
    if (testCase.webRoot32) SetString(View::k32Bit, kWebRoot, testCase.webRoot32);
    if (testCase.ini32) SetString(View::k32Bit, kIniDirectory, testCase.ini32);
    const ConfiguratorSettings settings = ReadConfiguratorSettings();
    EXPECT_EQ(settings.webRoot,
              testCase.webRoot ? std::optional<std::string>(testCase.webRoot) : std::nullopt)
        << shown;
    EXPECT_EQ(settings.iniDirectory,
              testCase.ini ? std::optional<std::string>(testCase.ini) : std::nullopt)
        << shown;
    EXPECT_EQ(settings.source, "HKEY_LOCAL_MACHINE\\software\\Lumetra") << shown;
  }
}

TEST_F(ConfiguratorSettingsWindowsTest, ReadsPathsInTheAnsiCodePage) {
  // "C:\Сайт\www" and "C:\Café\ini", written as UTF-16 as a Unicode program writes them.
  const std::wstring webRoot = L"C:\\\x0421\x0430\x0439\x0442\\www";
  const std::wstring iniDirectory = L"C:\\Caf\x00E9\\ini";
  SetWideString(View::k64Bit, kWebRoot, webRoot);
  SetWideString(View::k64Bit, kIniDirectory, iniDirectory);
  const ConfiguratorSettings settings = ReadConfiguratorSettings();
  EXPECT_EQ(settings.webRoot, Ansi(webRoot));
  EXPECT_EQ(settings.iniDirectory, Ansi(iniDirectory));
}

// Values that are no text, or whose text ends at a zero character, as a C string does.
TEST_F(ConfiguratorSettingsWindowsTest, TakesOnlyTextValues) {
  const DWORD number = 42;
  SetValue(View::k64Bit, kWebRoot, REG_DWORD, &number, sizeof number);
  static constexpr char kCut[] = "C:\\cut\0C:\\rest";
  SetValue(View::k64Bit, kIniDirectory, REG_SZ, kCut, sizeof kCut);
  const ConfiguratorSettings settings = ReadConfiguratorSettings();
  EXPECT_EQ(settings.webRoot, std::nullopt);
  EXPECT_EQ(settings.iniDirectory, "C:\\cut");
}

}  // namespace
