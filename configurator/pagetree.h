#pragma once

#include <QString>
#include <QStringList>
#include <vector>

#include "site/confstore.h"
#include "configurator/nodeinfo.h"

class QTreeWidget;

// Picture indexes of the page tree's nodes.
enum PageTreeImage { kPageImage = 0, kBoundAppletImage = 1, kUnboundAppletImage = 2 };

// The page tree's content over a QTreeWidget: the web pages as roots, the applets of
// this system in each page as children. The tree widget must outlive this object.
class PageTree {
 public:
  explicit PageTree(QTreeWidget* tree) : tree_(tree) {}

  // The names of the page files of `webRoot`, as PageFiles of pagefiles.h lists them:
  // regular files whose names end in .htm or .html, letter case ignored, that are not
  // empty, sorted by name with letter case ignored. An empty web root means the root folder.
  static QStringList PageFiles(const QString& webRoot);

  // A page node at the end of the tree, with a node for each of its applets; an applet
  // is pictured bound when `servers` hold its server and camera.
  TreeNode* AddPage(const QString& path, const std::vector<TConfServer>& servers);

  std::vector<TreeNode*> Pages() const;
  TreeNode* Selected() const;
  // The page node of `path` (byte for byte), or null.
  TreeNode* Find(const QString& path) const;

  // The applets of a page node as the page rewriter takes them: caption and record.
  static std::vector<PageApplet> Applets(TreeNode* page);
  // Gives a page's applet nodes these captions and records, in order; false, changing
  // nothing, when the page has another number of applets.
  static bool SetApplets(TreeNode* page, const std::vector<PageApplet>& applets);

  // The applet nodes bound to server `address` (and camera `camera` when given), in tree
  // order; texts compare byte for byte.
  std::vector<TreeNode*> AppletsBoundTo(const std::string& address,
                                        const std::string* camera = nullptr) const;

  // Pictures every applet as bound or unbound after `servers`.
  void RefreshPictures(const std::vector<TConfServer>& servers) const;

  // Sets a node's picture for both the normal and the selected state.
  static void SetImage(TreeNode* node, int imageIndex);

 private:
  QTreeWidget* tree_;
};
