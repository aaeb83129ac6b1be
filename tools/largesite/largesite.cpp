/*
 * Generates a synthetic camera site. Page builds each page as UTF-16 text from applet elements,
 * then encodes it in one of three encodings chosen by the page number. StreamIni lists the servers
 * and cameras. Write makes the folders and writes stream.ini and then every page. Applets and
 * stream.ini draw their addresses and camera names from the same helpers, so each bound applet
 * names a server and camera that stream.ini lists.
 */
#include "tools/largesite/largesite.h"

#include <cstdio>
#include <fstream>

#include "site/pageencoding.h"

namespace largesite {
namespace {

// Copies each char as one code unit, so the result is right only for ASCII input.
std::u16string Widen(const std::string& ascii) { return std::u16string(ascii.begin(), ascii.end()); }

std::u16string Number(int number) { return Widen(std::to_string(number)); }

std::u16string CameraName(int number) { return u"Камера " + Number(number); }

std::string ServerAddress(int number) {
  return "10." + std::to_string(number / 250) + "." + std::to_string(number % 250) + ".1";
}

void WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << bytes;
  // The stream state fails on a failed open as well as on a failed write, so this one test covers
  // both.
  if (!file) {
    throw std::filesystem::filesystem_error("cannot write", path,
                                            std::make_error_code(std::errc::io_error));
  }
}

}  // namespace

std::string PageName(int page) {
  char name[32];
  // Pads to four digits: page 7 gives "page0007.htm", and wider numbers just grow longer.
  std::snprintf(name, sizeof name, "page%04d.htm", page);
  return name;
}

std::u16string AppletElement(std::u16string_view name, std::u16string_view server,
                             std::u16string_view camera) {
  std::u16string text = u"<applet code=\"Viewer.class\" archive=\"viewer.jar\" atype=\"zorivex\" name=\"";
  text += name;
  text += u"\" width=\"352\" height=\"288\">\r\n  <param name=\"server\" value=\"";
  text += server;
  text += u"\">\r\n  <param name=\"sender\" value=\"";
  text += camera;
  text += u"\">\r\n"
          u"  <param name=\"statistic\" value=\"false\">\r\n"
          u"  <param name=\"is_full_screen\" value=\"false\">\r\n"
          u"  <param name=\"is_anonymous_access\" value=\"true\">\r\n"
          u"  Ваш браузер не показывает апплеты.\r\n"
          u"</applet>\r\n";
  return text;
}

std::string Page(int page) {
  std::u16string text = u"<html>\r\n<head><title>Камеры, страница " + Number(page) +
                        u"</title></head>\r\n<body>\r\n<h1>Территория</h1>\r\n";
  for (int applet = 0; applet < kAppletsPerPage; ++applet) {
    const int number = page * kAppletsPerPage + applet;
    // Multiples of 7 (0, 7, 14, …) get an empty server and camera.
    const bool bound = number % 7 != 0;
    text += u"<p>Камера над участком " + Number(number) + u".</p>\r\n" +
            AppletElement(u"Участок " + Number(number),
                          bound ? Widen(ServerAddress(number % kServerCount)) : u"",
                          bound ? CameraName(number % kCamerasPerServer) : u"");
  }
  text += u"</body>\r\n</html>\r\n";
  // Remainder 0 gives UTF-16LE with a BOM, 1 gives UTF-8 and 2 gives Windows-1251.
  switch (page % 3) {
    case 0:
      return EncodePageText(u"\uFEFF" + text, PageEncoding::kUtf16Le).value();
    case 1:
      return EncodePageText(text, PageEncoding::kUtf8).value();
    default:
      return EncodePageText(text, PageEncoding::kWindows1251).value();
  }
}

std::string StreamIni() {
  std::string text;
  for (int server = 0; server < kServerCount; ++server) {
    text += "[" + ServerAddress(server) + "]\r\nLogin=guest\r\nPassword=guest\r\n";
    for (int camera = 0; camera < kCamerasPerServer; ++camera) {
      text += "sender" + std::to_string(camera) + "=" +
              EncodePageText(CameraName(camera), PageEncoding::kWindows1251).value() + "\r\n";
    }
  }
  return text;
}

void Write(const std::filesystem::path& webRoot, const std::filesystem::path& configuration) {
  std::filesystem::create_directories(webRoot);
  std::filesystem::create_directories(configuration / "ini");
  // WriteFile throws, so if stream.ini fails, no page is written.
  WriteFile(configuration / "ini/stream.ini", StreamIni());
  for (int page = 0; page < kPageCount; ++page) WriteFile(webRoot / PageName(page), Page(page));
}

}  // namespace largesite
