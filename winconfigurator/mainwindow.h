#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "configurator/editorquestions.h"
#include "configurator/propertyeditor.h"
#include "configurator/sitedocument.h"
#include "winconfigurator/controls/button.h"
#include "winconfigurator/controls/edit.h"
#include "winconfigurator/controls/listview.h"
#include "winconfigurator/controls/static.h"
#include "winconfigurator/controls/treeview.h"
#include "winconfigurator/messageboxquestions.h"
#include "winconfigurator/outsidechanges.h"
#include "winconfigurator/picture.h"
#include "winconfigurator/propertytable.h"
#include "winconfigurator/rememberedpages_windows.h"
#include "winconfigurator/treeplace.h"

class TreeActions;

// The configurator's main window on Win32: a header band, the camera tree and the page
// tree with their filters, the property table, and the buttons Готово, Сохранить,
// Отмена, О программе. It loads its SiteDocument when first shown, and closing it with
// unsaved changes asks whether to save them first.
class MainWindow {
 public:
  // `webRoot` holds the pages; `configurationDirectory` holds ini\stream.ini; both in
  // the system's code page.
  MainWindow(std::string webRoot, std::string configurationDirectory);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // Creates the window, hidden, centred on the desktop; false when the system refused.
  bool Create(HINSTANCE instance);
  HWND handle() const { return window_; }

  // Questions and messages go to `questions` from now on (tests record them); nullptr
  // brings back the window's message boxes.
  void SetQuestions(EditorQuestions* questions);
  // Called once the window is destroyed (the program ends its message loop there).
  void SetClosedObserver(std::function<void()> observer) { closed_ = std::move(observer); }

  // The pictures of the trees' nodes, owned by the caller; their indexes are those of
  // treepictures.h (CameraTreeImage, PageTreeImage). Without them the trees show none.
  void SetTreePictures(HIMAGELIST cameraPictures, HIMAGELIST pagePictures);
  // Pages added from outside the web root are kept in `memory` from now on (tests give
  // their own); nullptr brings back the user's registry key. Set before the window shows.
  void SetPageMemory(PageMemory* memory);

  // Said after the message that stream.ini cannot be read: why its folder may be wrong.
  void SetSettingsNote(std::string note) { settingsNote_ = std::move(note); }

  SiteDocument& document() { return document_; }
  // The trees' actions, menus, keys, caption editing and drag; null before Create.
  TreeActions* treeActions() { return treeActions_.get(); }

  // The load sequence: reads stream.ini and the pages and shows them; runs once, when the
  // window is first shown.
  void Activate();
  // Shows the document's servers and pages anew, as the filters let them.
  void ShowDocument();
  // Saves through the document, asking what the save needs; false when a file was not
  // saved.
  bool SaveAll();

  // Runs the thread's messages until the window asks to quit; Tab, Escape and the
  // buttons' Alt keys work as in a dialog, Ctrl+S saves.
  int RunMessageLoop();
  // What the loop does with a message before it is dispatched: Ctrl+S, a button's
  // Cyrillic mnemonic pressed on a Latin layout, then the dialog keys (Tab, Escape, the
  // Alt letters); true when it took the message.
  bool PreTranslateMessage(MSG* message);

 private:
  // The trees' actions work on the window's trees and document directly.
  friend class TreeActions;

  static LRESULT CALLBACK WindowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

  // The handlers, one per message the window takes.
  bool OnCreate();
  void OnShowWindow(bool shown);
  void OnSize();
  void OnDpiChanged(UINT dpi, const RECT& suggested);
  void OnGetMinMaxInfo(MINMAXINFO* limits);
  void OnPaint();
  LRESULT OnControlColorStatic(HDC context, HWND control);
  void OnCommand(int id, int code);
  LRESULT OnNotify(NMHDR* header);
  void OnClose();
  void OnDestroy();
  void OnActivate(bool active);
  void OnTimer(UINT_PTR timerId);
  // The administrator changed a value in the property table.
  void OnPropertyEdited();

  void OnDoneClicked();
  void OnSaveClicked();
  void OnCancelClicked();
  void OnAboutClicked();

  void CreateFonts();
  void Layout();
  RECT HeaderBounds() const;
  // What a tree shows: its roots, each with its children, before the filter.
  struct TreeNode {
    std::wstring caption;
    int image;  // see treepictures.h
  };
  struct TreeRoot {
    TreeNode node;
    std::vector<TreeNode> children;
  };
  void FillCameraTree();
  void FillPageTree();
  // Fills `tree` anew with the nodes of `roots` that `filter` lets show, each node
  // carrying its place; the node at the place selected before stays selected.
  void FillTree(wincontrols::TreeView* tree, const wincontrols::Edit& filter,
                const std::vector<TreeRoot>& roots);
  // Shows in the property table what the node `item` of `tree` holds.
  void ShowProperties(const wincontrols::TreeView& tree, HTREEITEM item);
  // Gives the values the property table shows for an applet to the document; false when
  // they were refused (the page tree then keeps its selection). True when the table shows
  // no applet.
  bool CommitProperties(CommitOrigin origin);
  // The page tree's applets show whether they are bound, as the document has them now.
  void RefreshAppletPictures();
  // Reads again what another program changed, shows it and tells it in the status line.
  void LookAtOutsideChanges();
  // Loads the pages, those remembered from earlier sessions included, and forgets those
  // gone.
  void LoadPages();
  std::wstring NodeHint(const wincontrols::TreeView& tree, HTREEITEM item) const;
  // Asks the administrator, through the questions in use.
  EditorQuestions& questions() { return *questions_; }

  SiteDocument document_;
  std::string settingsNote_;
  MessageBoxQuestions messageBoxes_;
  EditorQuestions* questions_;
  std::function<void()> closed_;
  bool activated_ = false;
  bool filling_ = false;  // the trees are being filled: their selection changes are no choice
  // The tree whose selected node the property table shows, or nullptr.
  const wincontrols::TreeView* panelTree_ = nullptr;
  // The applet whose rows the property table shows, or nothing.
  std::optional<AppletAddress> panelApplet_;
  RegistryPageMemory registryPages_;
  PageMemory* pageMemory_;
  std::unique_ptr<OutsideChanges> outsideChanges_;

  HWND window_ = nullptr;
  UINT dpi_ = 96;
  HFONT font_ = nullptr;
  HFONT boldFont_ = nullptr;
  HACCEL accelerators_ = nullptr;
  Picture headerPicture_;

  wincontrols::Static headerText_;
  wincontrols::Static cameraCaption_;
  wincontrols::Edit cameraFilter_;
  wincontrols::TreeView cameraTree_;
  wincontrols::Static pageCaption_;
  wincontrols::Edit pageFilter_;
  wincontrols::TreeView pageTree_;
  wincontrols::Static propertyCaption_;
  PropertyTable propertyTable_;
  wincontrols::Button doneButton_;
  wincontrols::Button saveButton_;
  wincontrols::Button cancelButton_;
  wincontrols::Button aboutButton_;
  wincontrols::Static status_;
  std::unique_ptr<TreeActions> treeActions_;
};
