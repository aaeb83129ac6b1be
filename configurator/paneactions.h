#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "configurator/cameraeditor.h"
#include "configurator/treenodes.h"

// The actions of the configurator's two tree panes as every window offers them: their
// texts, keys, tool buttons and context menus, and the texts of the dialogs they open.
// Texts are UTF-8.

enum class PaneAction {
  // The camera pane.
  kAddServer,
  kAddCamera,
  kEditCameraNode,    // a server's address or a camera's name, in place
  kDeleteCameraNode,  // the server with its cameras, or the camera
  kSetAccount,        // the server's login and password for anonymous applets
  // The page pane.
  kAddPages,
  kEditPageNode,  // an applet's caption in place; a page in the system's editor
  kBind,
  kUnbind,
  kRemovePage,  // from the list; the file stays
};

enum class Pane { kCameras, kPages };

struct PaneActionText {
  std::string_view menuItem;  // the context menu's item
  std::string_view hint;      // the tool button's tooltip
};
PaneActionText TextOf(PaneAction action);

// The keys the panes take while the focus is in them (their filter or their tree).
enum class PaneKey { kInsert, kControlInsert, kDelete, kF2, kControlL, kControlB, kControlU };

// The action `key` runs in `pane`; none when the pane has no use for it.
std::optional<PaneAction> ActionOfKey(Pane pane, PaneKey key);
// The key that runs `action` in its pane; none when no key does.
std::optional<PaneKey> KeyOf(PaneAction action);
// The key that runs `action`, as a menu shows it beside the item ("Ctrl+Ins"); empty
// for none.
std::string_view KeyTextOf(PaneAction action);

// A tool button beside a tree: its action and the index of its picture among the pane's
// action pictures (ConfigurationAction or PageAction, normal and greyed).
struct ToolButton {
  PaneAction action;
  int picture;
};
// The pane's tool buttons, top to bottom.
std::vector<ToolButton> ToolButtonsOf(Pane pane);

// Whether a tool button of the camera pane is enabled: editing, deleting and adding a
// camera need a server to act on; the account is set for the server that the property
// table shows.
enum class ShownNode { kOther, kServer };
bool CameraButtonEnabled(PaneAction action, size_t servers, ShownNode shown);

// The context menu's items, top to bottom: for a server what adds to it, edits or
// deletes it; for a camera its edit and delete; with nothing selected, the server's add.
std::vector<PaneAction> CameraMenu(const std::optional<CameraPlace>& selected);
// For any node the add and the edit; for an applet its bind, and its unbind when it
// names a server or a camera; for a page its removal.
enum class AppletBinding { kNamesNothing, kNamesCamera };
std::vector<PaneAction> PageMenu(const std::optional<PagePlace>& selected, AppletBinding binding);

// The credentials dialog.
inline constexpr std::string_view kCredentialsExplanation =
    "Укажите логин и пароль для анонимного доступа";
inline constexpr std::string_view kLoginLabel = "Введите логин:";
inline constexpr std::string_view kPasswordLabel = "Введите пароль:";
inline constexpr std::string_view kHidePasswordBox = "Скрыть пароль";
inline constexpr std::string_view kOkButton = "OK";
inline constexpr std::string_view kDialogCancelButton = "Отмена";

// The bind dialog: the servers' list and the cameras' list, under a caption that names
// the applet.
inline constexpr std::string_view kBindServerLabel = "Сервер:";
inline constexpr std::string_view kBindCameraLabel = "Камера:";
std::string BindCaption(std::string_view appletCaption);

// The open dialog that adds pages: several existing files at once, from the web root.
inline constexpr std::string_view kAddPagesCaption = "Добавить веб-страницы";
inline constexpr std::string_view kPageFilterName = "Интернет-страницы (*.html *.htm)";
// The patterns of the filter, each a file name's "*.extension".
inline constexpr std::string_view kPagePatterns[] = {"*.html", "*.htm"};
