/*
 * Handles the actions of the main window's camera and page panes. Toolbar buttons, context menus,
 * pane-wide keys, caption editing and camera drags all end in Run or in the label-edit handlers.
 * These change the window's SiteDocument through CameraEditor, AppletEditor or the document
 * itself, then refill the trees or update them in place. The object reaches into MainWindow's
 * controls and document directly, and subclasses the filters and trees so their keys come here
 * first. Create needs the window's controls to exist, since it subclasses their handles; the
 * destructor removes those subclasses and frees the image lists loaded here.
 */
#include "winconfigurator/treeactions.h"

#include <windowsx.h>

#include <string>
#include <utility>
#include <vector>

#include "configurator/appleteditor.h"
#include "configurator/cameraeditor.h"
#include "configurator/documentsteps.h"
#include "configurator/treepictures.h"
#include "winconfigurator/binddialog.h"
#include "winconfigurator/controlids.h"
#include "winconfigurator/credentialsdialog.h"
#include "winconfigurator/dpi.h"
#include "winconfigurator/iconlist.h"
#include "winconfigurator/mainwindow.h"
#include "winconfigurator/pictures/pictureids.h"
#include "winconfigurator/treeplace.h"
#include "winconfigurator/widetext.h"

namespace {

// Posted after a caption's editor closed: the trees are shown anew once the tree is
// done with its editor, which a refill during the notification would pull away.
constexpr UINT kShowDocumentMessage = WM_APP + 40;
// The pictures' side at 96 dots per inch.
constexpr int kPictureSize = 16;
// Space between a tree and its toolbar at 96 dots per inch, scaled like the pictures.
constexpr int kToolBarGap = 2;

// Widens each code unit as it is: on Windows wchar_t is 16 bits, so each UTF-16 unit carries over
// unchanged.
std::u16string Utf16(const std::wstring& text) { return {text.begin(), text.end()}; }

// The high bit of GetKeyState is set while the key is down, as of the message being handled.
bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// The pane key of `key` with the modifiers held now; none for others.
std::optional<PaneKey> PaneKeyOf(WPARAM key) {
  // Shift or Alt held makes the key no pane key, so such combinations reach the control unchanged.
  if (KeyDown(VK_SHIFT) || KeyDown(VK_MENU)) return std::nullopt;
  const bool control = KeyDown(VK_CONTROL);
  // Insert maps with or without Control; Delete and F2 map only without it; L, B and U map only
  // with it. Any other key or pairing falls out of the switch as none.
  switch (key) {
    case VK_INSERT:
      return control ? PaneKey::kControlInsert : PaneKey::kInsert;
    case VK_DELETE:
      if (!control) return PaneKey::kDelete;
      break;
    case VK_F2:
      if (!control) return PaneKey::kF2;
      break;
    case 'L':
      if (control) return PaneKey::kControlL;
      break;
    case 'B':
      if (control) return PaneKey::kControlB;
      break;
    case 'U':
      if (control) return PaneKey::kControlU;
      break;
  }
  return std::nullopt;
}

// The item's data packs a place: here the root is the server and the child, if any, the camera. A
// null item gives none, so callers can pass Selected() straight in.
std::optional<CameraPlace> CameraPlaceOf(const wincontrols::TreeView& tree, HTREEITEM item) {
  if (item == nullptr) return std::nullopt;
  const TreePlace place = PlaceOfData(tree.Data(item));
  return CameraPlace{place.root, place.child};
}

// The same unpacking for the page tree: the root is the page and the child, if any, the applet.
std::optional<PagePlace> PagePlaceOf(const wincontrols::TreeView& tree, HTREEITEM item) {
  if (item == nullptr) return std::nullopt;
  const TreePlace place = PlaceOfData(tree.Data(item));
  return PagePlace{place.root, place.child};
}

}  // namespace

// The drag reports a camera dropped on an applet node through BindApplet, the same path the Bind
// dialog takes. The dialog runner, page chooser and page opener are held as callables rather than
// called directly; here they use the real dialogs.
TreeActions::TreeActions(MainWindow* window)
    : window_(window),
      drag_(window->window_, &window->cameraTree_, &window->pageTree_, &window->document_,
            [this](HTREEITEM applet, const DraggedCamera& camera) {
              BindApplet(applet, camera.server, camera.camera);
            }),
      runDialog_([](ModalDialog& dialog, HWND owner) { return dialog.Run(owner); }),
      choosePages_(ChoosePagesWithDialog),
      startPage_(OpenPageForEditing) {}

// Cancels any drag first, then removes the key subclass from each of the four controls that still
// exist. Each control is tried with both pane ids because RemoveWindowSubclass matches on the id,
// and only one of the two was installed.
TreeActions::~TreeActions() {
  drag_.Cancel();
  for (wincontrols::Window* control : {static_cast<wincontrols::Window*>(&window_->cameraFilter_),
                                       static_cast<wincontrols::Window*>(&window_->cameraTree_),
                                       static_cast<wincontrols::Window*>(&window_->pageFilter_),
                                       static_cast<wincontrols::Window*>(&window_->pageTree_)}) {
    if (IsWindow(control->handle())) {
      for (const Pane pane : {Pane::kCameras, Pane::kPages}) {
        RemoveWindowSubclass(control->handle(), PaneKeyProcedure, static_cast<UINT_PTR>(pane));
      }
    }
  }
  // The controls must not keep lists that are gone.
  if (IsWindow(window_->cameraTree_.handle())) window_->SetTreePictures(nullptr, nullptr);
  DestroyPictures();
}

// Returns false when a toolbar cannot be made, before any subclass is installed. The buttons
// follow ToolButtonsOf's order for each pane, and UpdateButtons then greys them for the current
// selection.
bool TreeActions::Create() {
  HWND window = window_->window_;
  if (!cameraToolBar_.Create(window, kCameraToolBarId) ||
      !pageToolBar_.Create(window, kPageToolBarId)) {
    return false;
  }
  for (const Pane pane : {Pane::kCameras, Pane::kPages}) {
    wincontrols::ToolBar& toolBar = pane == Pane::kCameras ? cameraToolBar_ : pageToolBar_;
    for (const ToolButton& button : ToolButtonsOf(pane)) {
      toolBar.AddButton(CommandOf(button.action), button.picture);
    }
  }
  // The keys work in the pane's filter and tree, as the Qt window's pane-wide keys do.
  const struct {
    Pane pane;
    wincontrols::Window* control;
  } keyed[] = {{Pane::kCameras, &window_->cameraFilter_},
               {Pane::kCameras, &window_->cameraTree_},
               {Pane::kPages, &window_->pageFilter_},
               {Pane::kPages, &window_->pageTree_}};
  // The pane goes in as the subclass id and this object as its reference data; PaneKeyProcedure
  // reads both back.
  for (const auto& [pane, control] : keyed) {
    SetWindowSubclass(control->handle(), PaneKeyProcedure, static_cast<UINT_PTR>(pane),
                      reinterpret_cast<DWORD_PTR>(this));
  }
  LoadPictures();
  UpdateButtons();
  return true;
}

void TreeActions::OnDpiChanged() { LoadPictures(); }

// Runs from Create and again on each DPI change, sizing every list for the window's current dots
// per inch. Each toolbar gets a normal and a greyed list holding the same button pictures in the
// same order.
void TreeActions::LoadPictures() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  const int size = Scaled(kPictureSize, window_->dpi_);
  HIMAGELIST cameraPictures =
      LoadIconList(instance, {IDI_CAMERA_TREE_0, IDI_CAMERA_TREE_1, IDI_CAMERA_TREE_2}, size);
  HIMAGELIST pagePictures =
      LoadIconList(instance, {IDI_PAGE_TREE_0, IDI_PAGE_TREE_1, IDI_PAGE_TREE_2}, size);
  window_->SetTreePictures(cameraPictures, pagePictures);
  HIMAGELIST cameraActions = LoadIconList(
      instance,
      {IDI_CONFIGURATION_ACTION_0, IDI_CONFIGURATION_ACTION_1, IDI_CONFIGURATION_ACTION_2,
       IDI_CONFIGURATION_ACTION_3, IDI_CONFIGURATION_ACTION_4},
      size);
  HIMAGELIST cameraActionsGreyed =
      LoadIconList(instance,
                   {IDI_CONFIGURATION_ACTION_0_DISABLED, IDI_CONFIGURATION_ACTION_1_DISABLED,
                    IDI_CONFIGURATION_ACTION_2_DISABLED, IDI_CONFIGURATION_ACTION_3_DISABLED,
                    IDI_CONFIGURATION_ACTION_4_DISABLED},
                   size);
  HIMAGELIST pageActions = LoadIconList(instance, {IDI_PAGE_ACTION_0, IDI_PAGE_ACTION_1}, size);
  HIMAGELIST pageActionsGreyed =
      LoadIconList(instance, {IDI_PAGE_ACTION_0_DISABLED, IDI_PAGE_ACTION_1_DISABLED}, size);
  cameraToolBar_.SetImageLists(cameraActions, cameraActionsGreyed);
  pageToolBar_.SetImageLists(pageActions, pageActionsGreyed);
  // The controls hold the new lists now; the old ones can go.
  DestroyPictures();
  // The members keep the lists only so the next load or the destructor can destroy them.
  cameraPictures_ = cameraPictures;
  pagePictures_ = pagePictures;
  cameraActions_ = cameraActions;
  cameraActionsGreyed_ = cameraActionsGreyed;
  pageActions_ = pageActions;
  pageActionsGreyed_ = pageActionsGreyed;
}

// Each member is set to null after it is destroyed, so this can run from LoadPictures and later
// from the destructor without destroying a list twice.
void TreeActions::DestroyPictures() {
  for (HIMAGELIST* list : {&cameraPictures_, &pagePictures_, &cameraActions_, &cameraActionsGreyed_,
                           &pageActions_, &pageActionsGreyed_}) {
    if (*list != nullptr) ImageList_Destroy(*list);
    *list = nullptr;
  }
}

// The toolbar takes the right edge of the tree's bounds at its own width, and the tree keeps what
// is left less the scaled gap. For bounds running from 0 to 200 and a toolbar 50 wide, the toolbar
// spans 150 to 200 and the tree ends at 150 minus the gap.
RECT TreeActions::PlaceToolBar(Pane pane, const RECT& treeBounds) {
  wincontrols::ToolBar& toolBar = pane == Pane::kCameras ? cameraToolBar_ : pageToolBar_;
  const int width = toolBar.Width();
  toolBar.Move({treeBounds.right - width, treeBounds.top, treeBounds.right, treeBounds.bottom});
  RECT tree = treeBounds;
  tree.right -= width + Scaled(kToolBarGap, window_->dpi_);
  return tree;
}

void TreeActions::UpdateButtons() {
  // The account is the shown server's: the property table shows the node chosen last.
  const wincontrols::TreeView& cameras = window_->cameraTree_;
  const std::optional<CameraPlace> selected = CameraPlaceOf(cameras, cameras.Selected());
  // A server node counts only while the camera tree is the one whose node the property table
  // shows. A camera node, no selection or a shown page node all pass kOther to
  // CameraButtonEnabled.
  const ShownNode shown = window_->panelTree_ == &cameras && selected && !selected->camera
                              ? ShownNode::kServer
                              : ShownNode::kOther;
  for (const ToolButton& button : ToolButtonsOf(Pane::kCameras)) {
    cameraToolBar_.EnableButton(
        CommandOf(button.action),
        CameraButtonEnabled(button.action, window_->document_.servers().size(), shown));
  }
}

// Handles the window messages that concern the panes; result is always set to 0, and the return
// says whether the message was taken. Mouse moves and button-up are taken only during a drag, so
// otherwise they reach the window's other handling.
bool TreeActions::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_MOUSEMOVE:
      if (!drag_.active()) return false;
      drag_.Move({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return true;
    case WM_LBUTTONUP:
      if (!drag_.active()) return false;
      drag_.Release({GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
      return true;
    case WM_CAPTURECHANGED:
      // The drag sees the capture change but the message is not taken, so the window's own
      // handling still gets it.
      drag_.OnCaptureChanged(reinterpret_cast<HWND>(lParam));
      return false;
    case WM_CONTEXTMENU: {
      const auto control = reinterpret_cast<HWND>(wParam);
      // Only the two trees open a menu here; a context menu from any other control, the filters
      // included, is left to the window.
      const std::optional<Pane> pane = control == window_->cameraTree_.handle() ? Pane::kCameras
                                       : control == window_->pageTree_.handle()
                                           ? std::optional<Pane>(Pane::kPages)
                                           : std::nullopt;
      if (!pane) return false;
      // From the keyboard the point is (-1, -1): the menu goes to the selected node.
      const POINT point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      ShowMenu(*pane, point.x == -1 && point.y == -1 ? std::nullopt : std::optional(point));
      return true;
    }
    // Posted by OnEndLabelEdit after a taken rename; the refill happens here, once the tree has
    // finished with its editor.
    case kShowDocumentMessage:
      window_->ShowDocument();
      return true;
  }
  return false;
}

bool TreeActions::OnCommand(int id, int code) {
  // Escape reaches the window as IDCANCEL: while a camera is dragged it cancels the drag,
  // not the window.
  if (id == IDCANCEL && drag_.active()) {
    drag_.Cancel();
    return true;
  }
  // Action commands run from kFirstActionCommand in PaneAction order, with kRemovePage last. For
  // example, command kFirstActionCommand + 2 runs the action whose value is 2.
  if (id < kFirstActionCommand || id > CommandOf(PaneAction::kRemovePage)) return false;
  // BN_CLICKED comes from the toolbars and 0 from menus, which ShowMenu also forwards as 0. Any
  // other code in the range is taken but runs nothing.
  if (code == BN_CLICKED || code == 0) Run(static_cast<PaneAction>(id - kFirstActionCommand));
  return true;
}

bool TreeActions::OnNotify(NMHDR* header, LRESULT* result) {
  *result = 0;
  // The hint is kept in toolTip_ so the pointer handed back stays valid after this returns.
  if (header->code == TTN_GETDISPINFOW) {
    auto& tip = *reinterpret_cast<NMTTDISPINFOW*>(header);
    const int command = static_cast<int>(header->idFrom);
    if (command < kFirstActionCommand || command > CommandOf(PaneAction::kRemovePage)) {
      return false;
    }
    toolTip_ = WideFromUtf8(TextOf(static_cast<PaneAction>(command - kFirstActionCommand)).hint);
    tip.lpszText = toolTip_.data();
    return true;
  }
  // While the window's filling_ is set, tree notifications are not handled here.
  if (window_->filling_) return false;
  const bool cameras = header->idFrom == kCameraTreeId;
  if (!cameras && header->idFrom != kPageTreeId) return false;
  switch (header->code) {
    case TVN_BEGINDRAGW:
      // Only camera nodes start a drag; a drag begun in the page tree is taken and ignored.
      if (cameras) drag_.Begin(reinterpret_cast<const NMTREEVIEWW*>(header)->itemNew.hItem);
      return true;
    case TVN_BEGINLABELEDITW:
      *result = OnBeginLabelEdit(*reinterpret_cast<const NMTVDISPINFOW*>(header)) ? FALSE : TRUE;
      return true;
    case TVN_ENDLABELEDITW:
      *result = OnEndLabelEdit(*reinterpret_cast<const NMTVDISPINFOW*>(header)) ? TRUE : FALSE;
      return true;
    case NM_RCLICK: {
      // The node under the mouse becomes the selected one, which the menu acts on.
      wincontrols::TreeView& tree = cameras ? window_->cameraTree_ : window_->pageTree_;
      const DWORD position = GetMessagePos();
      POINT point{GET_X_LPARAM(position), GET_Y_LPARAM(position)};
      POINT inTree = point;
      ScreenToClient(tree.handle(), &inTree);
      // A click off any node keeps the current selection, and the menu then acts on that.
      if (HTREEITEM item = tree.NodeAt(inTree)) tree.Select(item);
      ShowMenu(cameras ? Pane::kCameras : Pane::kPages, point);
      *result = TRUE;
      return true;
    }
  }
  return false;
}

// A press taken as a pane key sets swallowCharacter_, so the character message made from that same
// press is dropped. A key not taken clears the flag, so later characters go through.
LRESULT CALLBACK TreeActions::PaneKeyProcedure(HWND control, UINT message, WPARAM wParam,
                                               LPARAM lParam, UINT_PTR pane, DWORD_PTR self) {
  auto* actions = reinterpret_cast<TreeActions*>(self);
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      if (actions->OnPaneKey(static_cast<Pane>(pane), control, wParam)) {
        actions->swallowCharacter_ = true;
        return 0;
      }
      actions->swallowCharacter_ = false;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      // Ctrl+B and the like make control characters, which the tree would search for.
      if (actions->swallowCharacter_) {
        actions->swallowCharacter_ = false;
        return 0;
      }
      break;
  }
  return DefSubclassProc(control, message, wParam, lParam);
}

// Escape cancels a drag from any of the subclassed controls. Otherwise the key maps to a PaneKey
// and then to the pane's action; a key with no action returns false and reaches the control.
bool TreeActions::OnPaneKey(Pane pane, HWND control, WPARAM key) {
  if (key == VK_ESCAPE && drag_.active()) {
    drag_.Cancel();
    return true;
  }
  const bool inTree =
      control == window_->cameraTree_.handle() || control == window_->pageTree_.handle();
  // The menu key and Shift+F10 open the tree's menu at its selected node.
  if (inTree && (key == VK_APPS || (key == VK_F10 && KeyDown(VK_SHIFT) && !KeyDown(VK_CONTROL)))) {
    ShowMenu(pane, std::nullopt);
    return true;
  }
  const std::optional<PaneKey> paneKey = PaneKeyOf(key);
  if (!paneKey) return false;
  // In a filter, Delete and Ctrl+Insert edit the text.
  if (!inTree && (*paneKey == PaneKey::kDelete || *paneKey == PaneKey::kControlInsert)) {
    return false;
  }
  const std::optional<PaneAction> action = ActionOfKey(pane, *paneKey);
  if (!action) return false;
  // The account's key goes with its button; the other keys act on whatever is selected.
  if (*action == PaneAction::kSetAccount &&
      !cameraToolBar_.IsButtonEnabled(CommandOf(PaneAction::kSetAccount))) {
    // Returning true still swallows the key and its character while the button is greyed.
    return true;
  }
  Run(*action);
  return true;
}

// The camera menu depends only on the selection's place. The page menu also depends on whether the
// selected applet names a server or a camera; either one being set counts as naming a camera. Each
// item shows the action's menu text and the text of its key.
std::unique_ptr<wincontrols::PopupMenu> TreeActions::BuildMenu(Pane pane) const {
  std::vector<PaneAction> items;
  if (pane == Pane::kCameras) {
    const wincontrols::TreeView& tree = window_->cameraTree_;
    items = CameraMenu(CameraPlaceOf(tree, tree.Selected()));
  } else {
    const wincontrols::TreeView& tree = window_->pageTree_;
    const std::optional<PagePlace> selected = PagePlaceOf(tree, tree.Selected());
    AppletBinding binding = AppletBinding::kNamesNothing;
    if (selected && selected->applet) {
      const TNodeApplet& applet =
          window_->document_.applet({selected->page, *selected->applet}).applet;
      if (!applet.Server.empty() || !applet.Sender.empty()) binding = AppletBinding::kNamesCamera;
    }
    items = PageMenu(selected, binding);
  }
  auto menu = std::make_unique<wincontrols::PopupMenu>();
  for (const PaneAction action : items) {
    menu->AddItem(CommandOf(action), WideFromUtf8(TextOf(action).menuItem),
                  WideFromUtf8(KeyTextOf(action)));
  }
  return menu;
}

void TreeActions::ShowMenu(Pane pane, std::optional<POINT> screenPoint) {
  const wincontrols::TreeView& tree =
      pane == Pane::kCameras ? window_->cameraTree_ : window_->pageTree_;
  // Without a point, the selected node is scrolled into view first so the menu opens on screen
  // below its caption.
  if (!screenPoint) {
    // Under the selected node's caption; the tree's corner without one.
    POINT point{0, 0};
    if (HTREEITEM selected = tree.Selected()) {
      TreeView_EnsureVisible(tree.handle(), selected);
      const RECT label = tree.LabelBounds(selected);
      point = {label.left, label.bottom};
    }
    ClientToScreen(tree.handle(), &point);
    screenPoint = point;
  }
  const std::unique_ptr<wincontrols::PopupMenu> menu = BuildMenu(pane);
  // Track returns 0 when nothing was chosen; a chosen command runs through OnCommand with code 0,
  // as a menu command.
  if (const int command = menu->Track(window_->window_, *screenPoint)) OnCommand(command, 0);
}

// Dispatches one action to its handler; the returns of void calls simply leave the switch.
void TreeActions::Run(PaneAction action) {
  switch (action) {
    case PaneAction::kAddServer:
      return AddServer();
    case PaneAction::kAddCamera:
      return AddCamera();
    case PaneAction::kEditCameraNode:
      return EditCameraNode();
    case PaneAction::kDeleteCameraNode:
      return DeleteCameraNode();
    case PaneAction::kSetAccount:
      return SetAccount();
    case PaneAction::kAddPages:
      return AddPages();
    case PaneAction::kEditPageNode:
      return EditPageNode();
    case PaneAction::kBind:
      return Bind();
    case PaneAction::kUnbind:
      return Unbind();
    case PaneAction::kRemovePage:
      return RemovePage();
  }
}

// The document names the new server and the trees are refilled before its caption opens in the
// tree's editor.
void TreeActions::AddServer() {
  SiteDocument& document = window_->document_;
  const size_t server = document.AddServer(document.NextServerName());
  window_->ShowDocument();
  EditNewNode(std::nullopt, server);
}

// The camera goes under the selected node's server, whether the selection is the server or one of
// its cameras; with nothing selected nothing is added.
void TreeActions::AddCamera() {
  const wincontrols::TreeView& tree = window_->cameraTree_;
  const std::optional<CameraPlace> selected = CameraPlaceOf(tree, tree.Selected());
  if (!selected) return;
  SiteDocument& document = window_->document_;
  const size_t camera =
      document.AddCamera(selected->server, document.NextCameraName(selected->server));
  window_->ShowDocument();
  EditNewNode(camera, selected->server);
}

void TreeActions::EditNewNode(std::optional<size_t> camera, size_t server) {
  wincontrols::TreeView& tree = window_->cameraTree_;
  // A filter may hide the new node: then it keeps the name given.
  HTREEITEM item = tree.FindData(PlaceData({server, camera}));
  if (item == nullptr) return;
  // Selecting after the editor opened would close it again, so select first.
  tree.Select(item);
  tree.Focus();
  tree.EditLabel(item);
}

void TreeActions::EditCameraNode() {
  wincontrols::TreeView& tree = window_->cameraTree_;
  if (HTREEITEM selected = tree.Selected()) {
    tree.Focus();
    tree.EditLabel(selected);
  }
}

// CameraEditor may ask through the window's questions and decline; the trees are refilled only
// when DeleteNode reports a change.
void TreeActions::DeleteCameraNode() {
  const wincontrols::TreeView& tree = window_->cameraTree_;
  const std::optional<CameraPlace> selected = CameraPlaceOf(tree, tree.Selected());
  if (!selected) return;
  CameraEditor editor(&window_->document_, &window_->questions());
  if (!editor.DeleteNode(*selected)) return;
  window_->ShowDocument();
}

// Only a server node has an account. The dialog starts from the stored login and password, read in
// the system code page, and the document changes only when the dialog is accepted and SetAccount
// takes the values.
void TreeActions::SetAccount() {
  const wincontrols::TreeView& tree = window_->cameraTree_;
  const std::optional<CameraPlace> selected = CameraPlaceOf(tree, tree.Selected());
  if (!selected || selected->camera) return;
  const TConfServer& server = window_->document_.servers()[selected->server];
  CameraEditor editor(&window_->document_, &window_->questions());
  CredentialsDialog dialog(WideFromUtf8(editor.CredentialsCaption(selected->server)),
                           WideFromAnsi(server.Login), WideFromAnsi(server.Password));
  if (runDialog_(dialog, window_->window_) != ModalDialog::Outcome::kAccepted) return;
  if (!editor.SetAccount(selected->server, Utf16(dialog.login()), Utf16(dialog.password()))) {
    return;
  }
  window_->ShowDocument();
}

// AddPagesTelling tells the administrator of refused paths and returns the index of the last page
// added, none when none was. That page is then selected and its properties shown.
void TreeActions::AddPages() {
  SiteDocument& document = window_->document_;
  const std::vector<std::string> paths = choosePages_(window_->window_, document.webRoot());
  const std::optional<size_t> lastAdded = AddPagesTelling(document, paths, window_->questions());
  if (!lastAdded) return;
  window_->ShowDocument();
  wincontrols::TreeView& tree = window_->pageTree_;
  HTREEITEM item = tree.FindData(PlaceData({*lastAdded, std::nullopt}));
  if (item == nullptr) return;
  tree.Select(item);
  window_->ShowProperties(tree, item);
}

// An applet's caption is edited in the tree; a page goes to startPage_ with its file's path.
void TreeActions::EditPageNode() {
  wincontrols::TreeView& tree = window_->pageTree_;
  const std::optional<PagePlace> selected = PagePlaceOf(tree, tree.Selected());
  if (!selected) return;
  if (selected->applet) {
    tree.Focus();
    tree.EditLabel(tree.Selected());
    return;
  }
  // A page's caption is its file's name: the file itself is edited, in its editor.
  startPage_(window_->window_, window_->document_.pages()[selected->page].path);
}

// The dialog lists each server by address with its cameras, in document order, so the indexes it
// returns point straight back into servers() and that server's Senders. It starts from the
// applet's current server and camera.
void TreeActions::Bind() {
  const wincontrols::TreeView& tree = window_->pageTree_;
  HTREEITEM item = tree.Selected();
  const std::optional<PagePlace> selected = PagePlaceOf(tree, item);
  if (!selected || !selected->applet) return;
  const SiteDocument& document = window_->document_;
  std::vector<BindChoice> choices;
  for (const TConfServer& server : document.servers()) {
    BindChoice& choice = choices.emplace_back(BindChoice{WideFromAnsi(server.Address), {}});
    for (const std::string& camera : server.Senders) choice.cameras.push_back(WideFromAnsi(camera));
  }
  const PageApplet& applet = document.applet({selected->page, *selected->applet});
  // The stored caption is read in the system code page, passed to BindCaption as UTF-8, and the
  // result is widened again for the dialog.
  BindDialog dialog(WideFromUtf8(BindCaption(Utf8FromWide(WideFromAnsi(applet.caption)))),
                    std::move(choices), WideFromAnsi(applet.applet.Server),
                    WideFromAnsi(applet.applet.Sender));
  if (runDialog_(dialog, window_->window_) != ModalDialog::Outcome::kAccepted) return;
  const std::optional<BindDialog::Chosen> chosen = dialog.chosen();
  if (!chosen) return;
  const TConfServer& server = document.servers()[chosen->server];
  BindApplet(item, server.Address, server.Senders[chosen->camera]);
}

// Serves both the Bind dialog and a camera dropped on an applet. The applet is selected before
// binding so the properties shown afterwards are its own. Only the pictures are refreshed rather
// than the whole tree, and the warning about an anonymous binding comes last, after the new values
// show.
void TreeActions::BindApplet(HTREEITEM applet, const std::string& server,
                             const std::string& camera) {
  wincontrols::TreeView& tree = window_->pageTree_;
  tree.Select(applet);
  const std::optional<PagePlace> place = PagePlaceOf(tree, applet);
  // When the selection stays where it was, nothing is bound.
  if (tree.Selected() != applet || !place || !place->applet) return;
  const AppletAddress address{place->page, *place->applet};
  AppletEditor editor(&window_->document_, &window_->questions());
  editor.Bind(address, server, camera);
  RefreshAppletPictures();
  window_->ShowProperties(tree, applet);
  editor.WarnIfAnonymousWithoutAccount(address);
}

// The binding is cleared in the document directly; the properties are reshown only while the page
// tree is the one the table shows.
void TreeActions::Unbind() {
  wincontrols::TreeView& tree = window_->pageTree_;
  const std::optional<PagePlace> selected = PagePlaceOf(tree, tree.Selected());
  if (!selected || !selected->applet) return;
  window_->document_.Unbind(AppletAddress{selected->page, *selected->applet});
  RefreshAppletPictures();
  if (window_->panelTree_ == &tree) window_->ShowProperties(tree, tree.Selected());
}

// Only a page node is removed; with an applet node selected nothing happens.
void TreeActions::RemovePage() {
  const wincontrols::TreeView& tree = window_->pageTree_;
  const std::optional<PagePlace> selected = PagePlaceOf(tree, tree.Selected());
  if (!selected || selected->applet) return;
  window_->document_.RemovePage(selected->page);
  window_->ShowDocument();
}

// Walks each page root and its applet children, resetting each applet's picture from its binding
// without refilling the tree, so the items and the selection stay as they are.
void TreeActions::RefreshAppletPictures() {
  wincontrols::TreeView& tree = window_->pageTree_;
  for (HTREEITEM page = tree.FirstRoot(); page != nullptr; page = tree.Next(page, TVGN_NEXT)) {
    for (HTREEITEM applet = tree.Next(page, TVGN_CHILD); applet != nullptr;
         applet = tree.Next(applet, TVGN_NEXT)) {
      const TreePlace place = PlaceOfData(tree.Data(applet));
      // A child node without an applet index keeps its picture.
      if (!place.child) continue;
      tree.SetItemImage(applet,
                        AppletImage(window_->document_.BindingOf({place.root, *place.child})));
    }
  }
}

// Any camera node may be renamed, but in the page tree only nodes with a child index, the applets.
// The item is remembered so the end notification can be matched to this edit.
bool TreeActions::OnBeginLabelEdit(const NMTVDISPINFOW& edit) {
  // A page's caption is its file's name, which the window does not rename.
  const bool allowed = edit.hdr.idFrom == kCameraTreeId ||
                       PlaceOfData(window_->pageTree_.Data(edit.item.hItem)).child.has_value();
  labelEdited_ = allowed ? edit.item.hItem : nullptr;
  return allowed;
}

bool TreeActions::OnEndLabelEdit(const NMTVDISPINFOW& edit) {
  // An end for a different item, or for an edit that was not allowed, changes nothing and keeps
  // the old caption.
  if (labelEdited_ == nullptr || labelEdited_ != edit.item.hItem) return false;
  labelEdited_ = nullptr;
  if (edit.item.pszText == nullptr) return false;  // the editor was cancelled
  const std::wstring text = edit.item.pszText;
  bool taken = false;
  if (edit.hdr.idFrom == kCameraTreeId) {
    const wincontrols::TreeView& tree = window_->cameraTree_;
    const std::optional<CameraPlace> place = CameraPlaceOf(tree, edit.item.hItem);
    CameraEditor editor(&window_->document_, &window_->questions());
    // The rename gets the caption shown before the edit and the new text; anything but kTaken
    // returns false, so the tree keeps the old caption.
    taken = place && editor.RenameNode(*place, Utf16(tree.ItemText(edit.item.hItem)),
                                       Utf16(text)) == CameraEditor::Rename::kTaken;
  } else {
    const std::optional<PagePlace> place = PagePlaceOf(window_->pageTree_, edit.item.hItem);
    if (!place || !place->applet) return false;
    AppletEditor editor(&window_->document_, &window_->questions());
    taken = editor.Rename({place->page, *place->applet}, Utf16(text));
  }
  // The applets that followed a rename show their new bindings, the nodes their order.
  if (taken) PostMessageW(window_->window_, kShowDocumentMessage, 0, 0);
  return taken;
}
