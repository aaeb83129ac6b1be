// Measures how fast CHTMLParser reads and rewrites a large page, against a plain copy
// of the same bytes, and prints both side by side.
//
//   build/bin/htmlparser_bench [repetitions]
//
// The page has about 5 MB and 1,000 applets of this system, written the way an
// administrator writes them (lower-case tags, quoted values, CR LF); every run gives
// every applet a new width, so every element is written. Each figure is the best of the
// repetitions.

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "benchsupport.h"
#include "site/htmlparser.h"
#include "tools/largesite/largesite.h"
#include "platform/file.h"

namespace {

constexpr size_t kAppletCount = 1000;
constexpr size_t kPageBytes = 5'000'000;

std::string LittleEndianBytes(std::u16string_view units) {
  std::string bytes;
  bytes.reserve(units.size() * 2);
  for (const char16_t unit : units) {
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

std::u16string Widen(const std::string& ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}

std::string LargePage() {
  std::u16string page = u"\uFEFF<html>\r\n<head><title>Камеры</title></head>\r\n<body>\r\n";
  const size_t fillerUnits = kPageBytes / 2 / kAppletCount;
  for (size_t k = 0; k < kAppletCount; ++k) {
    const std::u16string number = Widen(std::to_string(k));
    page += u"<p>";
    while (page.size() % 64 != 0) page += u' ';
    page += std::u16string(fillerUnits, u'.') + u"</p>\r\n";
    page += largesite::AppletElement(u"Камера" + number, u"10.0.0.1", u"Камера" + number);
  }
  page += u"</body>\r\n</html>\r\n";
  return LittleEndianBytes(page);
}

// The best time of `repetitions` runs of `run`, in seconds.
double BestSeconds(int repetitions, const std::function<void()>& run) {
  double best = 1e30;
  for (int i = 0; i < repetitions; ++i) {
    const auto start = std::chrono::steady_clock::now();
    run();
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (elapsed.count() < best) best = elapsed.count();
  }
  return best;
}

void PrintRow(const char* what, double parserSeconds, double copySeconds, size_t bytes) {
  const double megabytes = static_cast<double>(bytes) / 1e6;
  std::printf("%-28s %10.2f ms %9.1f MB/s   %10.2f ms %9.1f MB/s   %7.1fx\n", what,
              parserSeconds * 1e3, megabytes / parserSeconds, copySeconds * 1e3,
              megabytes / copySeconds, parserSeconds / copySeconds);
}

// Gives every applet the width 640; false when one was not taken.
bool ChangeEveryApplet(CHTMLParser* parser) {
  bool allSet = true;
  for (unsigned position = 0; position < parser->GetElementCount(); ++position) {
    allSet &= parser->SetAttribute(parser->GetElementId(static_cast<int>(position)), "width",
                                   u"640") == HtmlSetResult::kSet;
  }
  return allSet;
}

int Fail(const char* message) {
  std::fprintf(stderr, "htmlparser_bench: %s\n", message);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  const int repetitions = argc > 1 ? std::atoi(argv[1]) : 10;
  if (repetitions <= 0) return Fail("the number of repetitions must be positive");

  std::string folderPattern = (std::filesystem::temp_directory_path() / "htmlparser_bench.XXXXXX");
  if (::mkdtemp(folderPattern.data()) == nullptr) return Fail("cannot make a temporary folder");
  const std::string page = folderPattern + "/page.htm";
  const std::string parsed = folderPattern + "/parsed.htm";
  const std::string copied = folderPattern + "/copied.htm";

  const std::string bytes = LargePage();
  if (!platform::ReplaceFile(page, bytes).ok()) {
    return Fail("cannot write the page");
  }

  CHTMLParser parser;
  parser.LoadBytes(bytes);
  if (parser.GetElementCount() != kAppletCount) return Fail("the page has the wrong applets");

  // In memory: tokenise, change and write, against copying the bytes.
  size_t sink = 0;
  bool failed = false;
  const double parseInMemory = BestSeconds(repetitions, [&] {
    CHTMLParser memoryParser;
    memoryParser.LoadBytes(bytes);
    failed |= !ChangeEveryApplet(&memoryParser);
    const std::string rewritten = memoryParser.PageBytes();
    bench::KeepAlive(rewritten.data());
    sink += rewritten.size();
  });
  const double copyInMemory = BestSeconds(repetitions, [&] {
    std::string copy = bytes;
    bench::KeepAlive(copy.data());
    sink += copy.size();
  });

  // Through files: LoadFile and SaveFile, against reading the file and replacing the
  // copy the same atomic way (both include the flush to disk).
  const double parseFiles = BestSeconds(repetitions, [&] {
    CHTMLParser fileParser;
    failed |= !fileParser.LoadFile(page).ok();
    failed |= !ChangeEveryApplet(&fileParser);
    failed |= !fileParser.SaveFile(parsed).ok();
  });
  const double copyFiles = BestSeconds(repetitions, [&] {
    std::string read;
    failed |= !platform::ReadWholeFile(page, &read).ok() || !platform::ReplaceFile(copied, read).ok();
  });
  std::filesystem::remove_all(folderPattern);
  if (failed) return Fail("a load, change or save failed");

  std::printf("page: %zu bytes, %zu applets, best of %d runs\n\n", bytes.size(), kAppletCount,
              repetitions);
  std::printf("%-28s %28s   %28s   %8s\n", "", "CHTMLParser", "plain copy", "ratio");
  PrintRow("in memory (load, change)", parseInMemory, copyInMemory, bytes.size());
  PrintRow("file to file (with fsync)", parseFiles, copyFiles, bytes.size());
  return sink == 0 ? 1 : 0;
}
