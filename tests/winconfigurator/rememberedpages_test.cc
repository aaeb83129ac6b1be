// The pages added from outside the web root, kept in the user's registry key between
// sessions of LMConfigurator's Win32 window.

#include <windows.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "winconfigurator/rememberedpages_windows.h"
#include "winconfigurator/windowfixture.h"

namespace {

using namespace windowtest;

// A literal's texts with their zeros, all but the one the literal ends with.
template <size_t N>
std::wstring WithZeros(const wchar_t (&text)[N]) {
  return std::wstring(text, N - 1);
}

// A key of the test's own under HKEY_CURRENT_USER, removed afterwards.
class RegistryPageMemoryTest : public ::testing::Test {
 protected:
  ~RegistryPageMemoryTest() override { RegDeleteTreeW(HKEY_CURRENT_USER, kKey); }

  static constexpr wchar_t kKey[] = L"Software\\LumetraTest\\LMConfigurator";
};

TEST_F(RegistryPageMemoryTest, PagesComeBackAsWrittenInQSettingsForm) {
  const struct {
    std::vector<std::string> pages;
    std::wstring stored;  // the REG_MULTI_SZ's texts, each ended by a zero, then a zero
  } cases[] = {
      {{"C:\\site\\a.htm", "D:\\b.html"}, WithZeros(L"C:\\site\\a.htm\0D:\\b.html\0\0")},
      // QSettings doubles a leading "@", which would else mark a typed value.
      {{"@odd.htm"}, WithZeros(L"@@odd.htm\0\0")},
      {{}, WithZeros(L"\0")},
  };
  RegistryPageMemory memory(kKey);
  EXPECT_TRUE(memory.Read().empty());
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Message() << "pages " << test.pages.size());
    memory.Write(test.pages);
    EXPECT_EQ(memory.Read(), test.pages);
    DWORD type = 0;
    DWORD size = 0;
    ASSERT_EQ(
        RegGetValueW(HKEY_CURRENT_USER, kKey, L"added_pages", RRF_RT_ANY, &type, nullptr, &size),
        ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_MULTI_SZ));
    std::wstring stored(size / sizeof(wchar_t), L'\0');
    RegGetValueW(HKEY_CURRENT_USER, kKey, L"added_pages", RRF_RT_ANY, nullptr, stored.data(),
                 &size);
    EXPECT_EQ(stored, test.stored);
  }
}

// Keeps pages in memory, as the registry would.
class FakePageMemory : public PageMemory {
 public:
  std::vector<std::string> Read() override { return pages; }
  void Write(const std::vector<std::string>& written) override {
    pages = written;
    ++writes;
  }
  std::vector<std::string> pages;
  int writes = 0;
};

// The window shown over a memory that holds a page from elsewhere and one gone since.
class RememberedPagesTest : public MainWindowTest {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(folder_.path() / "elsewhere");
    std::ofstream(folder_.path() / "elsewhere" / "yard.htm", std::ios::binary) << kGatePage;
    outside_ = (folder_.path() / "elsewhere" / "yard.htm").string();
    memory_.pages = {outside_, (folder_.path() / "elsewhere" / "gone.htm").string()};
    ASSERT_TRUE(window_->Create(GetModuleHandleW(nullptr)));
    window_->SetQuestions(&questions_);
    window_->SetPageMemory(&memory_);
    ShowWindow(window_->handle(), SW_SHOW);
    Pump();
  }

  FakePageMemory memory_;
  std::string outside_;
};

TEST_F(RememberedPagesTest, ARememberedPageIsLoadedAndAGoneOneForgotten) {
  EXPECT_NE(FindItem(kPageTreeId, L"yard.htm"), nullptr);
  EXPECT_NE(FindItem(kPageTreeId, L"gate.htm"), nullptr);
  EXPECT_EQ(memory_.pages, std::vector<std::string>{outside_});
  EXPECT_EQ(memory_.writes, 1);
}

}  // namespace
