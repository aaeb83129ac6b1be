#pragma once

#include <QTreeWidgetItem>
#include <cstdint>

// What a node of the configurator's trees stands for.
enum NodeKind : int32_t { nkServer = 0, nkSender = 1, nkHtmlPage = 2, nkApplet = 3 };

// What every tree node carries: its kind. The node's details (a server's account, a
// page's path, an applet's settings) live in the site document, at the node's position.
struct TNodeInfo {
  NodeKind Kind = nkSender;
};

// A node of the configurator's trees: a caption, a picture and its kind.
class TreeNode : public QTreeWidgetItem {
 public:
  explicit TreeNode(TNodeInfo info) : info_(info) {}

  NodeKind kind() const { return info_.Kind; }

  // The picture index, used for the normal and the selected picture alike.
  int imageIndex() const { return imageIndex_; }
  void setImageIndex(int index) { imageIndex_ = index; }

 private:
  TNodeInfo info_;
  int imageIndex_ = 0;
};

// The node behind a tree item, or null.
inline TreeNode* AsNode(QTreeWidgetItem* item) { return static_cast<TreeNode*>(item); }
