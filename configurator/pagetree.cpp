#include "configurator/pagetree.h"

#include <QFile>
#include <QFileInfo>
#include <QTreeWidget>

#include "configurator/ansitext.h"
#include "site/pagefiles.h"
#include "configurator/pictures.h"
#include "site/binding.h"

void PageTree::SetImage(TreeNode* node, int imageIndex) {
  node->setImageIndex(imageIndex);
  node->setIcon(0, pictures::PageTreeNode(imageIndex));
}

QStringList PageTree::PageFiles(const QString& webRoot) {
  QStringList pages;
  for (const std::string& name : ::PageFiles(QFile::encodeName(webRoot).toStdString())) {
    pages << QFile::decodeName(QByteArray::fromStdString(name));
  }
  return pages;
}

TreeNode* PageTree::AddPage(const QString& path, const std::vector<TConfServer>& servers) {
  const std::string filePath = QFile::encodeName(path).toStdString();
  auto* page = new TreeNode(TNodeInfo{nkHtmlPage, TNodeHtmlPage{filePath}});
  page->setText(0, QFileInfo(path).fileName());
  page->setFlags(page->flags() | Qt::ItemIsEditable);
  SetImage(page, kPageImage);
  tree_->addTopLevelItem(page);

  // A page that can't be read stays without applets, silently.
  const std::optional<std::vector<PageApplet>> applets = ReadPageApplets(filePath);
  for (const PageApplet& entry : applets.value_or(std::vector<PageApplet>())) {
    auto* applet = new TreeNode(TNodeInfo{nkApplet, entry.applet});
    applet->setText(0, FromAnsi(entry.caption));
    applet->setFlags(applet->flags() | Qt::ItemIsEditable);
    SetImage(applet, IsBound(entry.applet, servers) ? kBoundAppletImage : kUnboundAppletImage);
    page->addChild(applet);
  }
  return page;
}

std::vector<TreeNode*> PageTree::Pages() const {
  std::vector<TreeNode*> pages;
  for (int index = 0; index < tree_->topLevelItemCount(); ++index) {
    pages.push_back(AsNode(tree_->topLevelItem(index)));
  }
  return pages;
}

TreeNode* PageTree::Selected() const { return AsNode(tree_->currentItem()); }

TreeNode* PageTree::Find(const QString& path) const {
  const std::string wanted = QFile::encodeName(path).toStdString();
  for (TreeNode* page : Pages()) {
    if (page->page().Path == wanted) return page;
  }
  return nullptr;
}

std::vector<PageApplet> PageTree::Applets(TreeNode* page) {
  std::vector<PageApplet> applets;
  for (int child = 0; child < page->childCount(); ++child) {
    TreeNode* applet = AsNode(page->child(child));
    applets.push_back({ToAnsi(applet->text(0)), applet->applet()});
  }
  return applets;
}

bool PageTree::SetApplets(TreeNode* page, const std::vector<PageApplet>& applets) {
  if (static_cast<size_t>(page->childCount()) != applets.size()) return false;
  for (int child = 0; child < page->childCount(); ++child) {
    TreeNode* applet = AsNode(page->child(child));
    applet->setText(0, FromAnsi(applets[static_cast<size_t>(child)].caption));
    applet->applet() = applets[static_cast<size_t>(child)].applet;
  }
  return true;
}

std::vector<TreeNode*> PageTree::AppletsBoundTo(const std::string& address,
                                                const std::string* camera) const {
  std::vector<TreeNode*> bound;
  for (TreeNode* page : Pages()) {
    for (int child = 0; child < page->childCount(); ++child) {
      TreeNode* applet = AsNode(page->child(child));
      if (applet->applet().Server == address &&
          (camera == nullptr || applet->applet().Sender == *camera)) {
        bound.push_back(applet);
      }
    }
  }
  return bound;
}

void PageTree::RefreshPictures(const std::vector<TConfServer>& servers) const {
  for (TreeNode* page : Pages()) {
    for (int child = 0; child < page->childCount(); ++child) {
      TreeNode* applet = AsNode(page->child(child));
      const int image = IsBound(applet->applet(), servers) ? kBoundAppletImage : kUnboundAppletImage;
      if (applet->imageIndex() != image) SetImage(applet, image);
    }
  }
}
