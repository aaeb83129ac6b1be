#include "configurator/cameratree.h"

#include <QTreeWidget>

#include "configurator/ansitext.h"
#include "configurator/pictures.h"
#include "platform/textcase.h"

namespace {

TreeNode* MakeNode(TNodeInfo info, const QString& text) {
  auto* node = new TreeNode(std::move(info));
  node->setText(0, text);
  node->setFlags(node->flags() | Qt::ItemIsEditable);
  return node;
}

TreeNode* MakeSender(const QString& name) {
  TreeNode* node = MakeNode(TNodeInfo{nkSender, {}}, name);
  CameraTree::SetImage(node, kCameraImage);
  return node;
}

}  // namespace

void CameraTree::SetImage(TreeNode* node, int imageIndex) {
  node->setImageIndex(imageIndex);
  node->setIcon(0, pictures::CameraTreeNode(imageIndex));
}

int CameraTree::ServerImage(const TNodeConfItem& account) {
  return account.Login.isEmpty() || account.Password.isEmpty() ? kServerWithoutAccount
                                                               : kServerWithAccount;
}

void CameraTree::Fill(const std::vector<TConfServer>& servers) {
  for (size_t position = 0; position < servers.size(); ++position) {
    const TConfServer& server = servers[position];
    const TNodeConfItem account{FromAnsi(server.Login), FromAnsi(server.Password)};
    TreeNode* node = MakeNode(TNodeInfo{nkServer, account}, FromAnsi(server.Address));
    tree_->addTopLevelItem(node);
    for (const std::string& sender : server.Senders) node->addChild(MakeSender(FromAnsi(sender)));
    SetImage(node, ServerImage(account));
    // The first server is selected once complete, so its refresh sees it whole.
    if (position == 0) tree_->setCurrentItem(node);
  }
  tree_->expandAll();
}

std::vector<TConfServer> CameraTree::Gather() const {
  std::vector<TConfServer> servers;
  for (TreeNode* node : Servers()) {
    TConfServer server{
        ToAnsi(node->text(0)), ToAnsi(node->conf().Login), ToAnsi(node->conf().Password), {}};
    for (int child = 0; child < node->childCount(); ++child) {
      server.Senders.push_back(ToAnsi(node->child(child)->text(0)));
    }
    servers.push_back(std::move(server));
  }
  return servers;
}

std::vector<TreeNode*> CameraTree::Servers() const {
  std::vector<TreeNode*> servers;
  for (int index = 0; index < tree_->topLevelItemCount(); ++index) {
    servers.push_back(AsNode(tree_->topLevelItem(index)));
  }
  return servers;
}

TreeNode* CameraTree::Selected() const { return AsNode(tree_->currentItem()); }

TreeNode* CameraTree::FindServer(const QString& address) const {
  for (TreeNode* server : Servers()) {
    if (server->text(0) == address) return server;
  }
  return nullptr;
}

TreeNode* CameraTree::AddServer(const QString& address) {
  TreeNode* node = MakeNode(TNodeInfo{nkServer, TNodeConfItem{}}, address);
  SetImage(node, kServerWithoutAccount);
  tree_->addTopLevelItem(node);
  return node;
}

TreeNode* CameraTree::AddSender(TreeNode* selected, const QString& name) {
  if (selected == nullptr) return nullptr;
  TreeNode* server = selected->kind() == nkServer ? selected : AsNode(selected->parent());
  TreeNode* node = MakeSender(name);
  server->addChild(node);
  server->setExpanded(true);
  return node;
}

bool CameraTree::IsAddressTaken(const QString& address, const TreeNode* except) const {
  const std::string wanted = ToAnsi(address);
  for (TreeNode* server : Servers()) {
    if (server != except && platform::EqualIgnoringCase(ToAnsi(server->text(0)), wanted)) {
      return true;
    }
  }
  return false;
}

CameraTree::LabelCheck CameraTree::CheckLabel(TreeNode* node, const QString& text) const {
  if (node->kind() == nkServer) {
    return IsAddressTaken(text, node) ? LabelCheck::kDuplicateServer : LabelCheck::kAccepted;
  }
  QTreeWidgetItem* server = node->parent();
  for (int child = 0; server != nullptr && child < server->childCount(); ++child) {
    QTreeWidgetItem* sibling = server->child(child);
    if (sibling != node && sibling->text(0) == text) return LabelCheck::kDuplicateSender;
  }
  return LabelCheck::kAccepted;
}
