/*
 * Builds the folders and files to watch for a document. Each path is made absolute and lexically
 * normal, so one folder reached by different spellings is watched once. FolderList keeps folders
 * in the order first met and drops repeats by their text. The files are stream.ini followed by the
 * pages, cut off at fileLimit.
 */
#include "configurator/watchlist.h"

#include <filesystem>
#include <set>

#include "platform/filesystempath.h"

namespace {

std::filesystem::path Absolute(const std::string& path) {
  std::error_code error;
  const std::filesystem::path absolute =
      std::filesystem::absolute(platform::FileSystemPath(path), error);
  // If the absolute path cannot be formed, the path is kept as given; either way "." and ".." are
  // folded, e.g. "a/./b/../c" becomes "a/c".
  return (error ? platform::FileSystemPath(path) : absolute).lexically_normal();
}

// Folders in the order first met, each once.
class FolderList {
 public:
  explicit FolderList(std::vector<std::string>* folders) : folders_(folders) {}
  void Add(const std::filesystem::path& folder) {
    std::string text = platform::PathText(folder);
    // insert reports false for a repeat, so each folder text is pushed once.
    if (seen_.insert(text).second) folders_->push_back(std::move(text));
  }

 private:
  std::vector<std::string>* folders_;
  std::set<std::string> seen_;
};

}  // namespace

WatchList WatchListOf(const SiteDocument& document, size_t fileLimit) {
  WatchList list;
  FolderList folders(&list.folders);
  const std::filesystem::path configuration = Absolute(document.configurationPath());
  folders.Add(configuration.parent_path());
  // The web root as a folder: "www/" and "www" are one watch.
  std::filesystem::path webRoot = Absolute(document.webRoot());
  // A path that ends in a separator has no file name: "/srv/www/" becomes "/srv/www", the same
  // watch as "/srv/www".
  if (!webRoot.has_filename()) webRoot = webRoot.parent_path();
  folders.Add(webRoot);
  // stream.ini counts toward fileLimit: with fileLimit 1, no page is watched.
  list.files.push_back(platform::PathText(configuration));
  for (const DocumentPage& page : document.pages()) {
    const std::filesystem::path file = Absolute(page.path);
    // The loop runs past the file limit, so the folder of every added page is still watched.
    if (page.origin == PageOrigin::kAdded) {
      folders.Add(file.parent_path());
    }
    if (list.files.size() < fileLimit) list.files.push_back(platform::PathText(file));
  }
  return list;
}
