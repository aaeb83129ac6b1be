// Measures how long LMConfigurator takes to open a large camera site and to save one
// changed applet in it, and how much memory it needs, against the demo's small site.
//
//   build/bin/site_bench [runs]
//
// The large site (tools/largesite) has 1,000 pages of 4 applets each, in the three page
// encodings, and a stream.ini of 500 servers with 16 cameras each. Every run starts a
// fresh process per site on Qt's offscreen platform; it builds the window, loads both
// trees, then changes one applet and saves. The figures are the medians of the runs;
// peak memory is the process's largest resident size.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QTreeWidget>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "configurator/wndmain.h"
#include "tools/largesite/largesite.h"

namespace {

namespace fs = std::filesystem;

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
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
// width and saves; prints its figures on one line.
int Measure(int argc, char** argv) {
  const Clock::time_point start = Clock::now();
  qputenv("QT_QPA_PLATFORM", "offscreen");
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
  QTreeWidgetItem* first = pages->topLevelItem(0)->child(0);
  if (first == nullptr) return 1;
  static_cast<TreeNode*>(first)->applet().Width = "641";
  const Clock::time_point saving = Clock::now();
  if (!window.SaveAll()) return 1;
  const double save = MillisecondsSince(saving);

  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %.3f %ld %d %d\n", open, save, usage.ru_maxrss, pages->topLevelItemCount(),
              applets);
  return 0;
}

// Runs the child on `site` and reads its figures; false when it failed.
bool RunChild(const char* self, const Site& site, Figures* figures) {
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return false;
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execl(self, self, "--measure", site.webRoot.c_str(), site.configuration.c_str(), nullptr);
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  std::string output;
  char buffer[256];
  for (ssize_t count; (count = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    output.append(buffer, static_cast<size_t>(count));
  }
  ::close(pipeEnds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(output.c_str(), "%lf %lf %ld %d %d", &figures->openMilliseconds,
                     &figures->saveMilliseconds, &figures->peakKibibytes, &figures->pages,
                     &figures->applets) == 5;
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 4 && std::string(argv[1]) == "--measure") return Measure(argc, argv);
  const int runs = argc > 1 ? std::atoi(argv[1]) : 5;
  if (runs <= 0) {
    std::fprintf(stderr, "usage: site_bench [runs]\n");
    return 2;
  }

  std::string pattern = (fs::temp_directory_path() / "site_bench.XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) return 1;
  const fs::path folder = pattern;
  const Site sites[] = {MakeDemoSite(folder / "demo"), MakeLargeSite(folder / "large")};

  std::vector<Figures> figures[2];
  bool failed = false;
  for (int run = 0; run < runs && !failed; ++run) {
    // Both sites in every run, so that a slow spell of the machine falls on both.
    for (size_t site = 0; site < 2; ++site) {
      Figures measured;
      failed |= !RunChild(argv[0], sites[site], &measured);
      figures[site].push_back(measured);
    }
    // The saves changed the first page of each site; the next run starts from the same.
    fs::remove_all(folder / "demo");
    MakeDemoSite(folder / "demo");
    WriteFile(sites[1].webRoot / largesite::PageName(0), largesite::Page(0));
  }
  fs::remove_all(folder);
  if (failed) {
    std::fprintf(stderr, "site_bench: a run failed\n");
    return 1;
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
    open[site] = Median(opens);
    save[site] = Median(saves);
    peak[site] = Median(peaks);
    std::printf("%-12s %8d, %5d %9.0f ms %9.0f ms %10.0f MiB\n", sites[site].name,
                figures[site][0].pages, figures[site][0].applets, open[site], save[site],
                peak[site]);
  }
  std::printf("\nlarge site: opens %.0f ms slower than the demo (goal: at most 1000 ms), "
              "saves in %.0f ms (goal: at most 1000 ms), peaks at %.0f MiB (goal: at most 300)\n",
              open[1] - open[0], save[1], peak[1]);
  return 0;
}
