#pragma once

#include <windows.h>
// The common controls' declarations need the types of windows.h first.
#include <commctrl.h>

#include <memory>
#include <optional>
#include <string>

#include "configurator/paneactions.h"
#include "winconfigurator/controls/menu.h"
#include "winconfigurator/controls/toolbar.h"
#include "winconfigurator/dragbinding.h"
#include "winconfigurator/modaldialog.h"
#include "winconfigurator/pagechooser.h"

class MainWindow;

// The identifiers of the tool columns beside the trees, and of the commands the panes'
// actions send (tool buttons, menu items): kFirstActionCommand plus the PaneAction.
enum : int { kCameraToolBarId = 150, kPageToolBarId = 151, kFirstActionCommand = 1000 };
inline int CommandOf(PaneAction action) { return kFirstActionCommand + static_cast<int>(action); }

// What the main window's trees do beyond showing the document: the tool columns with
// the panes' actions, their context menus and keys, the captions edited in place, the
// dialogs of the account and of the bind, the pages added, and a camera dragged onto an
// applet. Every decision comes from the shared layer; this class places it on the
// window. The window hands it its messages first (HandleMessage, OnCommand, OnNotify).
class TreeActions {
 public:
  explicit TreeActions(MainWindow* window);
  ~TreeActions();
  TreeActions(const TreeActions&) = delete;
  TreeActions& operator=(const TreeActions&) = delete;

  // Creates the tool columns, loads the pictures of the trees and of the buttons at the
  // window's DPI, and takes the panes' keys; false when the system refused a control.
  bool Create();
  // Loads the pictures anew at the window's new DPI.
  void OnDpiChanged();
  // Places `pane`'s tool column at the right of `treeBounds`; the tree's bounds left.
  RECT PlaceToolBar(Pane pane, const RECT& treeBounds);
  // Enables the tool buttons as the document and the shown node allow.
  void UpdateButtons();

  // The window's messages; true when one was taken here, with the window's answer.
  bool HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
  bool OnCommand(int id, int code);
  bool OnNotify(NMHDR* header, LRESULT* result);

  // Replace how dialogs run, pages are chosen and opened for editing (tests answer).
  void SetDialogRunner(DialogRunner runner) { runDialog_ = std::move(runner); }
  void SetPageChooser(PageChooser chooser) { choosePages_ = std::move(chooser); }
  void SetPageStarter(PageStarter starter) { startPage_ = std::move(starter); }

  void Run(PaneAction action);
  // The context menu of `pane` for its selected node, as it would pop up.
  std::unique_ptr<wincontrols::PopupMenu> BuildMenu(Pane pane) const;
  bool dragging() const { return drag_.active(); }

 private:
  static LRESULT CALLBACK PaneKeyProcedure(HWND control, UINT message, WPARAM wParam, LPARAM lParam,
                                           UINT_PTR pane, DWORD_PTR self);
  // A key pressed in `control` of `pane`; true when it ran an action or the menu.
  bool OnPaneKey(Pane pane, HWND control, WPARAM key);
  void ShowMenu(Pane pane, std::optional<POINT> screenPoint);
  void LoadPictures();
  void DestroyPictures();

  void AddServer();
  void AddCamera();
  void EditCameraNode();
  void DeleteCameraNode();
  void SetAccount();
  void AddPages();
  void EditPageNode();
  void Bind();
  void Unbind();
  void RemovePage();
  // Selects the applet `applet` and binds it to `camera`, then warns when its server
  // lacks the account the applet needs.
  void BindApplet(HTREEITEM applet, const std::string& server, const std::string& camera);
  // Selects the camera tree's node at `place` and opens its caption's editor.
  void EditNewNode(std::optional<size_t> camera, size_t server);
  void RefreshAppletPictures();
  bool OnBeginLabelEdit(const NMTVDISPINFOW& edit);
  bool OnEndLabelEdit(const NMTVDISPINFOW& edit);

  MainWindow* window_;
  wincontrols::ToolBar cameraToolBar_;
  wincontrols::ToolBar pageToolBar_;
  HIMAGELIST cameraPictures_ = nullptr;
  HIMAGELIST pagePictures_ = nullptr;
  HIMAGELIST cameraActions_ = nullptr;
  HIMAGELIST cameraActionsGreyed_ = nullptr;
  HIMAGELIST pageActions_ = nullptr;
  HIMAGELIST pageActionsGreyed_ = nullptr;
  DragBinding drag_;
  DialogRunner runDialog_;
  PageChooser choosePages_;
  PageStarter startPage_;
  std::wstring toolTip_;           // the text a tooltip asked for, kept while it shows
  bool swallowCharacter_ = false;  // a key ran an action: its character is no typing
  // The node whose caption's editor is open. Wine's tree tells the end of an edit a
  // second time, as its editor loses the focus on closing; that one finds none.
  HTREEITEM labelEdited_ = nullptr;
};
