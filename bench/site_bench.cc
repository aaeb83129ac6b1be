// Measures how long LMConfigurator takes to open a large camera site and to save one
// changed applet in it, and how much memory it needs, against the demo's small site.
//
//   build/bin/site_bench [runs]
//
// The large site (tools/largesite) has 1,000 pages of 4 applets each, in the three page
// encodings, and a stream.ini of 500 servers with 16 cameras each. Every run starts a
// fresh process per site on Qt's offscreen platform; it builds the window, loads both
// trees (watching the site's folders, as it always does), then changes one applet and saves.
// The figures are the medians of the runs;
// peak memory is the process's largest resident size.

#include <QApplication>
#include <QTreeWidget>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "childprocess.h"
#include "configurator/wndmain.h"
#include "files.h"
#include "support/temporaryfolder.h"
#include "tools/largesite/largesite.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A site: the web root and the configuration folder that holds ini/stream.ini.
struct Site {
  const char* name;
  fs::path webRoot;
  fs::path configuration;
};

Site MakeLargeSite(const fs::path& folder) {
  Site site{"large site", folder / "www", folder / "config"};
  largesite::Write(site.webRoot, site.configuration);
  return site;
}

Site MakeDemoSite(const fs::path& folder) {
  Site site{"demo", folder / "www", folder / "config"};
  fs::remove_all(folder);
  fs::create_directories(site.configuration / "ini");
  fs::copy(fs::path(DEMO_DIR) / "www", site.webRoot, fs::copy_options::recursive);
  fs::copy_file(fs::path(DEMO_DIR) / "ini/stream.ini", site.configuration / "ini/stream.ini");
  return site;
}

struct Figures {
  double openMilliseconds = 0;
  double saveMilliseconds = 0;
  long peakKibibytes = 0;
  int pages = 0;  // what the window showed, to be sure the site was loaded whole
  int applets = 0;
};

// The child: opens the site in the configurator's window, changes the first applet's
// width and saves; prints its times and what it showed on one line.
int Measure(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  QApplication application(argc, argv);
  TwndMain window(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
  window.show();
  window.FormActivate();
  QApplication::processEvents();
  const double open = MillisecondsSince(start);

  QTreeWidget* pages = window.findChild<QTreeWidget*>("tvHTML");
  int applets = 0;
  for (int page = 0; page < pages->topLevelItemCount(); ++page) {
    applets += pages->topLevelItem(page)->childCount();
  }
  if (pages->topLevelItem(0)->child(0) == nullptr) return 1;
  TNodeApplet first = window.document().applet({0, 0}).applet;
  first.Width = "641";
  window.document().SetApplet({0, 0}, first);
  const Clock::time_point saving = Clock::now();
  if (!window.SaveAll()) return 1;
  const double save = MillisecondsSince(saving);
  std::printf("%.3f %.3f %d %d\n", open, save, pages->topLevelItemCount(), applets);
  return 0;
}

// Runs the child on `site`, its peak memory measured, and reads its figures.
Figures RunChild(const char* self, const Site& site, const fs::path& home) {
  e2e::ChildRun run;
  run.arguments = {self, "--measure", site.webRoot.string(), site.configuration.string()};
  run.environment = {"QT_QPA_PLATFORM=offscreen", "XDG_CONFIG_HOME=" + home.string(),
                     "XDG_RUNTIME_DIR=" + home.string()};
  run.timeout = std::chrono::seconds(120);
  run.peakMemory = e2e::PeakMemory::kMeasured;
  const e2e::ChildResult result = e2e::RunChild(run);
  Figures figures;
  if (result.exitCode != 0 ||
      std::sscanf(result.standardOutput.c_str(), "%lf %lf %d %d", &figures.openMilliseconds,
                  &figures.saveMilliseconds, &figures.pages, &figures.applets) != 4) {
    throw std::runtime_error(std::string("the configurator failed on the ") + site.name);
  }
  figures.peakKibibytes = result.peakResidentKiB;
  return figures;
}

}  // namespace

int main(int argc, char** argv) try {
  if (argc == 4 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: site_bench [runs]\n");
    return 2;
  }

  const testsupport::TemporaryFolder folder("site_bench.");
  const fs::path self = fs::canonical("/proc/self/exe");
  const Site sites[] = {MakeDemoSite(folder / "demo"), MakeLargeSite(folder / "large")};

  std::vector<Figures> figures[2];
  for (int run = 0; run < runs; ++run) {
    // Both sites in every run, so that a slow spell of the machine falls on both.
    for (size_t site = 0; site < 2; ++site) {
      figures[site].push_back(RunChild(self.c_str(), sites[site], folder / "home"));
    }
    // The saves changed the first page of each site; the next run starts from the same.
    MakeDemoSite(folder / "demo");
    e2e::WriteFile(sites[1].webRoot / largesite::PageName(0), largesite::Page(0));
  }

  std::printf("%d pages x %d applets, %d servers x %d cameras; median of %d runs\n\n",
              largesite::kPageCount, largesite::kAppletsPerPage, largesite::kServerCount,
              largesite::kCamerasPerServer, runs);
  std::printf("%-12s %16s %12s %12s %14s\n", "site", "pages, applets", "open", "save",
              "peak memory");
  double open[2];
  double save[2];
  double peak[2];
  for (size_t site = 0; site < 2; ++site) {
    std::vector<double> opens, saves, peaks;
    for (const Figures& run : figures[site]) {
      opens.push_back(run.openMilliseconds);
      saves.push_back(run.saveMilliseconds);
      peaks.push_back(static_cast<double>(run.peakKibibytes) / 1024.0);
    }
    open[site] = bench::Median(opens);
    save[site] = bench::Median(saves);
    peak[site] = bench::Median(peaks);
    std::printf("%-12s %8d, %5d %9.0f ms %9.0f ms %10.0f MiB\n", sites[site].name,
                figures[site][0].pages, figures[site][0].applets, open[site], save[site],
                peak[site]);
  }
  std::printf(
      "\nlarge site: opens %.0f ms slower than the demo (goal: at most 1000 ms), "
      "saves in %.0f ms (goal: at most 1000 ms), peaks at %.0f MiB (goal: at most 300)\n",
      open[1] - open[0], save[1], peak[1]);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "site_bench: %s\n", error.what());
  return 1;
}
