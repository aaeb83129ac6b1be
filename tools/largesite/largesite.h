#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// A large camera site for the benchmarks and the pictures: 1,000 pages of 4 applets each
// (a third each in UTF-16LE, UTF-8 and Windows-1251; every seventh applet not bound yet)
// and a stream.ini of 500 servers with 16 cameras each.
namespace largesite {

inline constexpr int kPageCount = 1000;
inline constexpr int kAppletsPerPage = 4;
inline constexpr int kServerCount = 500;
inline constexpr int kCamerasPerServer = 16;

// An applet of the kit as administrators write one: quoted values, the five PARAMs,
// fallback text, CR LF line ends; 352 x 288.
std::u16string AppletElement(std::u16string_view name, std::u16string_view server,
                             std::u16string_view camera);

// The bytes of page `page` (from 0) and its file name, "page0000.htm" and so on.
std::string Page(int page);
std::string PageName(int page);

// The site's stream.ini: Windows-1251, CR LF line ends.
std::string StreamIni();

// Writes the pages into `webRoot` and stream.ini into `configuration`/ini, making the
// folders; throws std::filesystem::filesystem_error when it cannot.
void Write(const std::filesystem::path& webRoot, const std::filesystem::path& configuration);

}  // namespace largesite
