#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <variant>
#include <vector>

#include "configurator/appleteditor.h"
#include "configurator/cameraeditor.h"
#include "configurator/camerapane.h"
#include "configurator/messageseam.h"
#include "configurator/pagepane.h"
#include "configurator/propertypanel.h"
#include "configurator/sitedocument.h"
#include "configurator/sitewatcher.h"
#include "configurator/storabletext.h"

class ElidedLabel;
class QDialog;
class QPushButton;
class TMyDragObject;
class TwndCredentials;

// The configurator's main window: the camera pane, the page pane, the property panel
// and the buttons that save. It edits a SiteDocument: it loads it when first shown or
// activated, asks through the message seam, calls the document and shows it again.
// Closing it (Отмена, the close box, Escape) with unsaved changes asks whether to save
// them first.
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

  SiteDocument& document() { return document_; }
  TwndCredentials& credentials() { return *wndCredentials_; }
  CameraTree& cameraTree() { return *cameras_->tree(); }
  PageTree& pageTree() { return *pages_->tree(); }
  PropertyList& properties() { return panel_->list(); }

  // The load sequence: runs once, when the window is first shown or activated.
  void FormActivate();
  // The save sequence behind Готово and Сохранить; false when a file was not saved.
  bool SaveAll();
  bool HasUnsavedChanges() const { return document_.HasUnsavedChanges(); }

  // Fills the property panel for `node` (none leaves it as it is); the panel then holds
  // that node, and its edits go to it whatever the trees select meanwhile.
  void ShowProperties(QTreeWidgetItem* node);
  // Checks the panel's values and gives them to the document when the panel shows
  // `node`. False when nothing was taken; from the page tree that also keeps its
  // selection where it is.
  bool CommitProperties(CommitOrigin origin, QTreeWidgetItem* node);
  // The node the panel shows, or null.
  TreeNode* PanelNode() const;

  // What a drag from the camera tree carries now.
  TMyDragObject* tvConfigurationStartDrag();

 public slots:
  void acConfAddServerExecute();
  void acConfAddSenderExecute();
  void acConfEditExecute();
  void acConfDeleteExecute();
  void acSetCredentExecute();
  void acAddHTMLFilesExecute();
  void acRemoveHTMLFileExecute();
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

 private:
  // What the property panel shows.
  using PanelSubject = std::variant<std::monostate, CameraPlace, PagePlace>;

  void BuildLayout();
  QLayout* BuildButtons();
  void ConnectCameraPane();
  void ConnectPagePane();
  void LoadPages();
  // Reads again what changed outside and tells it in the status line.
  void ShowOutsideChanges();
  // Shows the document's servers and pages anew, and the panel's subject.
  void ShowDocument();
  QString PageEdited(TreeNode* node, const QString& text);
  // Binds `applet` to `camera` of `server` once it is the selected applet; false when the
  // applet selected so far keeps the selection.
  bool BindApplet(QTreeWidgetItem* applet, const QString& server, const QString& camera);

  SiteDocument document_;
  // The shared editor's questions, asked through messages_ as it is at the time.
  SeamQuestions questions_;
  CameraEditor cameraEditor_;
  AppletEditor appletEditor_;
  bool activated_ = false;
  bool refreshing_ = false;  // the trees are being filled: their signals are no edits
  PanelSubject panelSubject_;

  std::unique_ptr<MessageSeam> messages_;
  std::function<int(QDialog&)> runDialog_;
  std::function<QStringList()> choosePages_;
  std::function<void(const QString&, const QStringList&)> startProgram_;

  CameraPane* cameras_ = nullptr;
  PagePane* pages_ = nullptr;
  PropertyPanel* panel_ = nullptr;
  ElidedLabel* status_ = nullptr;  // one line, what the window learnt of the files
  QPushButton* btnSave_ = nullptr;
  QPushButton* btnApply_ = nullptr;
  QPushButton* btnCancel_ = nullptr;
  QPushButton* btnAbout_ = nullptr;
  SiteWatcher* watcher_ = nullptr;
  TwndCredentials* wndCredentials_ = nullptr;
};
