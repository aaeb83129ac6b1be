#pragma once

#include <QPoint>
#include <QWidget>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "configurator/cameratree.h"
#include "configurator/messageseam.h"
#include "configurator/pagetree.h"
#include "configurator/propertylist.h"
#include "configurator/storabletext.h"

class QAction;
class QDialog;
class QGroupBox;
class QLineEdit;
class QMenu;
class QPushButton;
class QTableWidget;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class NodeTree;
class TMyDragObject;
class TwndCredentials;

// The configurator's main window: the camera tree, the page tree, the property panel
// and the buttons that save. Loads everything when first activated; closing it with
// unsaved changes asks whether to save them first.
class TwndMain : public QWidget {
  Q_OBJECT

 public:
  // `webRoot` holds the pages; `configurationDirectory` holds ini/stream.ini.
  TwndMain(QString webRoot, QString configurationDirectory, QWidget* parent = nullptr);
  ~TwndMain() override;

  // Messages go through `seam` from now on (tests record them instead of showing them).
  void SetMessageSeam(std::unique_ptr<MessageSeam> seam);
  // Runs a modal dialog and returns its result; tests answer dialogs without a loop.
  void SetDialogRunner(std::function<int(QDialog&)> runner);
  // Asks the user for pages to add (the open dialog odHTML) and returns their paths.
  void SetPageChooser(std::function<QStringList()> chooser);
  // Starts another program with arguments, without waiting for it.
  void SetProgramStarter(std::function<void(const QString&, const QStringList&)> starter);

  TwndCredentials& credentials() { return *wndCredentials_; }
  CameraTree& cameraTree() { return cameraTree_; }
  PageTree& pageTree() { return pageTree_; }
  PropertyList& properties() { return *properties_; }

  // The load sequence: runs once, on the first activation of the window.
  void FormActivate();
  // The save sequence behind Готово and Сохранить; false when stream.ini or a page was
  // not saved.
  bool SaveAll();

  // Fills the property panel for `node` (none leaves it as it is); the panel then holds
  // that node, and its edits go to it whatever the trees select meanwhile.
  void ShowProperties(QTreeWidgetItem* node);
  // Checks the panel's values and writes them into `node`'s record when the panel shows
  // it. False when nothing was written; from the page tree that also keeps its selection
  // where it is.
  bool CommitProperties(CommitOrigin origin, QTreeWidgetItem* node);
  // The node the panel shows, or null.
  TreeNode* PanelNode() const { return panelNode_; }

  // Builds the page tree from the web root's pages.
  void LoadPages();
  // Writes the changed values of every page's applets into its file; reports pages that
  // fail and values that cannot be written. False when a page was not saved.
  bool SavePages();

  // Whether anything changed since the files were loaded or last saved.
  bool HasUnsavedChanges() const;

  // What a drag from the camera tree carries: the camera under the last pointer
  // position, or nothing useful when that is no camera.
  TMyDragObject* tvConfigurationStartDrag();

 public slots:
  void acConfAddServerExecute();
  void acConfAddSenderExecute();
  void acConfEditExecute();
  void acConfDeleteExecute();
  void acSetCredentExecute();
  void acAddHTMLFilesExecute();
  void acEditAppletNameExecute();
  void acBindAppletExecute();
  void acUnbindAppletExecute();
  void btnSaveClick();
  void btnApplyClick();
  void btnCancelClick();
  void btnAboutClick();

 protected:
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;

 private:
  void BuildLayout();
  void BuildCameraTreeActions();
  void BuildPageTreeActions();
  void vleItemPropertiesStringsChange();
  void tvHTMLEnter();
  void tvHTMLKeyDown();
  // The page tree's drag notifications; true when the event was handled.
  bool tvHTMLDragEvent(QEvent* event);
  QString NextServerName();
  // The final text of an edited label: `text`, or the node's own when refused.
  QString tvConfigurationEdited(TreeNode* node, const QString& text);
  QString tvHTMLEdited(TreeNode* node, const QString& text);
  // Whether `text` can go to `destination` unchanged; says why not when it cannot.
  bool AcceptTypedText(const QString& text, TextDestination destination);
  // Asks whether `applets`, bound to a server or camera `oldName` that is renamed to
  // `newName` or deleted (a null `newName`), follow it, and applies `rebind` if they do.
  // `question` takes the old name, the number of applets and of pages, the new name.
  void FollowBindings(const std::vector<TreeNode*>& applets, const QString& question,
                      const QString& oldName, const QString& newName,
                      const std::function<void(TNodeApplet&)>& rebind);
  // Binds `applet` to `camera` of `server` once it is the selected applet; false when the
  // applet selected so far keeps the selection.
  bool BindApplet(TreeNode* applet, const QString& server, const QString& camera);
  // The panel's rows for a server or camera: the applets bound to it.
  void ShowBoundApplets(TreeNode* node);
  // Pictures every applet after the camera tree as it is now.
  void RefreshBindingPictures();
  // Sets a panel row's value without it counting as an edit.
  void SetPanelValue(AppletRow row, const QString& value);
  // Keeps the focus on the panel's `row` of the applet it shows, also once a message box
  // that took it has closed.
  void KeepPanelFocus(AppletRow row);
  void ClearPanel();
  // Remembers the servers and applets as the files hold them now.
  void RememberSavedState();
  // Saves a page node's applets; false when the page was not saved.
  bool SavePage(TreeNode* page);
  void tvConfigurationChange(QTreeWidgetItem* current, QTreeWidgetItem* previous);
  void tvConfigurationEnter();
  void pmConfigurationPopup(const QPoint& position);
  void ShowMessage(const QString& text, const QString& caption, MessageIcon icon);
  // The path of stream.ini, as messages name it.
  QString ConfigurationFile() const;
  void EnableApply();

  QString webRoot_;
  QString configurationDirectory_;
  int nameCounter_ = 0;
  QPoint lastPointerPosition_;  // over the camera tree, in its viewport's coordinates
  bool FFillingProperties = false;
  bool activated_ = false;
  TreeNode* panelNode_ = nullptr;  // the node the property panel shows

  // What stream.ini and the pages held at the last load or successful save.
  std::vector<TConfServer> savedServers_;
  std::map<std::string, std::vector<PageApplet>> savedPages_;

  std::unique_ptr<MessageSeam> messages_;
  std::function<int(QDialog&)> runDialog_;
  std::function<QStringList()> choosePages_;
  std::function<void(const QString&, const QStringList&)> startProgram_;

  QLineEdit* editConfigurationFilter_ = nullptr;
  QLineEdit* editHTMLFilter_ = nullptr;
  NodeTree* tvConfiguration_ = nullptr;
  CameraTree cameraTree_{nullptr};
  QToolBar* tbConf_ = nullptr;
  QMenu* pmConfiguration_ = nullptr;
  NodeTree* tvHTML_ = nullptr;
  PageTree pageTree_{nullptr};
  QToolBar* tbHTML_ = nullptr;
  QMenu* pmHTML_ = nullptr;
  QTableWidget* vleItemProperties_ = nullptr;
  PropertyList* properties_ = nullptr;
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnApply_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnAbout_ = nullptr;

  QAction* acConfAddServer_ = nullptr;
  QAction* acConfEdit_ = nullptr;
  QAction* acConfDelete_ = nullptr;
  QAction* acConfAddSender_ = nullptr;
  QAction* acConfEditSender_ = nullptr;
  QAction* acSetCredent_ = nullptr;
  QAction* acAddHTMLFiles_ = nullptr;
  QAction* acEditAppletName_ = nullptr;
  QAction* acBindApplet_ = nullptr;
  QAction* acUnbindApplet_ = nullptr;

  TwndCredentials* wndCredentials_ = nullptr;
};
