#pragma once

#include <QString>
#include <vector>

#include "site/confstore.h"
#include "configurator/nodeinfo.h"

class QTreeWidget;

// Picture indexes of the camera tree's nodes.
enum CameraTreeImage { kServerWithAccount = 0, kCameraImage = 1, kServerWithoutAccount = 2 };

// The camera tree's content over a QTreeWidget: video servers as roots, their cameras
// as children. Holds the server list between loading and saving. The tree widget must
// outlive this object.
class CameraTree {
 public:
  explicit CameraTree(QTreeWidget* tree) : tree_(tree) {}

  // Adds the servers and cameras of `servers` to the (emptied) tree, selects the first
  // server as soon as it is complete, and expands everything.
  void Fill(const std::vector<TConfServer>& servers);

  // The server list the tree shows, in display order.
  std::vector<TConfServer> Gather() const;

  std::vector<TreeNode*> Servers() const;
  TreeNode* Selected() const;

  // The server whose address equals `address` byte for byte, the first of them, or null.
  TreeNode* FindServer(const QString& address) const;

  // A new server at the end, with no account.
  TreeNode* AddServer(const QString& address);

  // A new camera after the last camera of `selected`'s server (or of `selected` itself
  // when it is a server). Null when nothing is selected.
  TreeNode* AddSender(TreeNode* selected, const QString& name);

  enum class LabelCheck { kAccepted, kDuplicateServer, kDuplicateSender };
  // Whether `node` may take the label `text`: no other server may have the same
  // address, letter case ignored as stream.ini ignores it (one section per address);
  // no other camera of the same server the same name, letter case counting.
  LabelCheck CheckLabel(TreeNode* node, const QString& text) const;

  // Whether some server other than `except` has an address equal to `address`, letter
  // case ignored as in stream.ini.
  bool IsAddressTaken(const QString& address, const TreeNode* except = nullptr) const;

  // Sets a node's picture for both the normal and the selected state.
  static void SetImage(TreeNode* node, int imageIndex);
  // The picture of a server: with or without a complete account.
  static int ServerImage(const TNodeConfItem& account);

 private:
  QTreeWidget* tree_;
};
