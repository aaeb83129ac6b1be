// The watch on a site's files and folders, on real files in a folder of the test's own:
// what another program does to them is told.

#include "configurator/sitewatcher.h"

#include <QSignalSpy>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

#include "platform/file.h"
#include "support/temporaryfolder.h"

namespace {

// Long enough for any machine to deliver a change; a test that passes never waits it out.
constexpr int kPatience = 10000;

// A site on disk, its document loaded and watched.
class Site {
 public:
  Site() {
    std::filesystem::create_directories(folder_.path() / "www");
    std::filesystem::create_directories(folder_.path() / "config/ini");
    Write("config/ini/stream.ini", "[127.0.0.1]\r\nsender0=Yard\r\n");
    Write("www/a.htm", "<p>a</p>");
    Write("www/b.htm", "<p>b</p>");
    document_ = std::make_unique<SiteDocument>(folder_.path() / "www", folder_.path() / "config");
    document_->LoadServers();
    document_->LoadPages({});
    watcher_.Watch(*document_);
  }

  void Write(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary) << text;
  }
  void Append(const std::string& name, const std::string& text) {
    std::ofstream(folder_.path() / name, std::ios::binary | std::ios::app) << text;
  }
  void Replace(const std::string& name, const std::string& text) {
    QVERIFY(platform::ReplaceFile(folder_.path() / name, text).ok());
  }

  SiteDocument& document() { return *document_; }
  SiteWatcher& watcher() { return watcher_; }

 private:
  testsupport::TemporaryFolder folder_{"sitewatcher_test."};
  std::unique_ptr<SiteDocument> document_;
  SiteWatcher watcher_;
};

}  // namespace

class SiteWatcherTest : public QObject {
  Q_OBJECT

 private slots:
  // Each change is told, a file written in place (which changes no folder) included.
  void ChangesAreTold() {
    const std::pair<const char*, std::function<void(Site&)>> changes[] = {
        {"a page appended in place", [](Site& site) { site.Append("www/a.htm", "<p>more</p>"); }},
        {"stream.ini rewritten in place",
         [](Site& site) { site.Write("config/ini/stream.ini", "[127.0.0.1]\r\n"); }},
        {"a page replaced", [](Site& site) { site.Replace("www/b.htm", "<p>new</p>"); }},
        {"a page created", [](Site& site) { site.Write("www/c.htm", "<p>c</p>"); }},
    };
    for (const auto& [change, make] : changes) {
      Site site;
      QSignalSpy told(&site.watcher(), &SiteWatcher::FilesMayHaveChanged);
      make(site);
      QVERIFY2(told.wait(kPatience), change);
    }
  }

  // A page replaced by a rename is a new file; watched again, its writes in place are
  // told too.
  void AReplacedPageIsWatchedAgain() {
    Site site;
    QSignalSpy told(&site.watcher(), &SiteWatcher::FilesMayHaveChanged);
    site.Replace("www/a.htm", "<p>replaced</p>");
    QVERIFY(told.wait(kPatience));
    site.watcher().Watch(site.document());
    told.clear();
    site.Append("www/a.htm", "<p>more</p>");
    QVERIFY(told.wait(kPatience));
  }
};

QTEST_GUILESS_MAIN(SiteWatcherTest)
#include "sitewatcher_test.moc"
