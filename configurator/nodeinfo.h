#pragma once

#include <QString>
#include <QTreeWidgetItem>
#include <cstdint>
#include <variant>

#include "site/pages.h"

// What a node of the configurator's trees stands for.
enum NodeKind : int32_t { nkServer = 0, nkSender = 1, nkHtmlPage = 2, nkApplet = 3 };

// The anonymous-access account of one video server.
struct TNodeConfItem {
  QString Login;
  QString Password;
};

// The record every tree node carries: its kind and the kind's details (a server's
// account, a page's path, an applet's settings; a camera has none).
struct TNodeInfo {
  NodeKind Kind = nkSender;
  std::variant<std::monostate, TNodeConfItem, TNodeHtmlPage, TNodeApplet> Item;
};

// A tree node that owns its record; the record goes with the node.
class TreeNode : public QTreeWidgetItem {
 public:
  explicit TreeNode(TNodeInfo info) : info_(std::move(info)) {}

  TNodeInfo& info() { return info_; }
  const TNodeInfo& info() const { return info_; }
  NodeKind kind() const { return info_.Kind; }
  // The details of the node's kind; each only for nodes of that kind.
  TNodeConfItem& conf() { return std::get<TNodeConfItem>(info_.Item); }
  TNodeHtmlPage& page() { return std::get<TNodeHtmlPage>(info_.Item); }
  TNodeApplet& applet() { return std::get<TNodeApplet>(info_.Item); }

  // The picture index, used for the normal and the selected picture alike.
  int imageIndex() const { return imageIndex_; }
  void setImageIndex(int index) { imageIndex_ = index; }

 private:
  TNodeInfo info_;
  int imageIndex_ = 0;
};

// The node behind a tree item, or null.
inline TreeNode* AsNode(QTreeWidgetItem* item) { return static_cast<TreeNode*>(item); }
