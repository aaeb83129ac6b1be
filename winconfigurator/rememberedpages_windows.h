#pragma once

#include <windows.h>

#include <string>
#include <vector>

// The pages an administrator added from outside the web root, kept for the next start.
// Paths are the document's: the system's code page.
class PageMemory {
 public:
  virtual ~PageMemory() = default;
  // The pages kept, in the order they were added; none when nothing is kept.
  virtual std::vector<std::string> Read() = 0;
  // Keeps `pages` instead of the pages kept so far.
  virtual void Write(const std::vector<std::string>& pages) = 0;
};

// Keeps them where the Qt configurator's QSettings(UserScope, "Lumetra", "LMConfigurator")
// keeps them on Windows: the value added_pages, a REG_MULTI_SZ, under
// HKEY_CURRENT_USER\Software\Lumetra\LMConfigurator. The user's own key: nothing of the
// machine's is written.
class RegistryPageMemory : public PageMemory {
 public:
  static constexpr wchar_t kKeyPath[] = L"Software\\Lumetra\\LMConfigurator";
  static constexpr wchar_t kValueName[] = L"added_pages";

  // `keyPath` under HKEY_CURRENT_USER; tests give a key of their own.
  explicit RegistryPageMemory(std::wstring keyPath = kKeyPath);

  std::vector<std::string> Read() override;
  void Write(const std::vector<std::string>& pages) override;

 private:
  std::wstring keyPath_;
};
