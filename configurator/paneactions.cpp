/*
 * Gives each pane action its menu text and tooltip, and keeps one table of keys that the key
 * lookups read in both directions. The tool-button lists, the camera buttons' enabled state and
 * the context menus are chosen from the pane, the selected place and the applet's binding, so
 * every window builds the same controls from these functions. Each action has exactly one row in
 * the key table, so KeyOf and KeyTextOf find it without being told the pane.
 */
#include "configurator/paneactions.h"

#include <string>

// The switch covers every enumerator, so the empty pair after it is reached only for a value
// outside the enum.
PaneActionText TextOf(PaneAction action) {
  switch (action) {
    case PaneAction::kAddServer:
      return {"Добавить сервер", "Добавить видеосервер"};
    case PaneAction::kAddCamera:
      return {"Добавить камеру", "Добавить камеру"};
    case PaneAction::kEditCameraNode:
      return {"Редактировать", "Редактировать"};
    case PaneAction::kDeleteCameraNode:
      return {"Удалить", "Удалить"};
    case PaneAction::kSetAccount:
      return {"Указать логин/пароль...", "Указать логин/пароль"};
    case PaneAction::kAddPages:
      return {"Добавить", "Добавить веб-страницу"};
    case PaneAction::kEditPageNode:
      return {"Редактировать", "Редактировать"};
    case PaneAction::kBind:
      return {"Привязать камеру...", "Привязать апплет к камере"};
    case PaneAction::kUnbind:
      return {"Отвязать", "Отвязать апплет от камеры"};
    case PaneAction::kRemovePage:
      return {"Убрать из списка", "Убрать страницу из списка; файл остаётся"};
  }
  return {};
}

namespace {

// One row of the key table: the pane where the key acts, the key, what it runs there, and the text
// a menu shows beside the item.
struct KeyBinding {
  Pane pane;
  PaneKey key;
  PaneAction action;
  std::string_view text;
};

// Ins, F2 and Del each appear once per pane with different actions, so a row is told apart only by
// pane and key together.
constexpr KeyBinding kKeyBindings[] = {
    {Pane::kCameras, PaneKey::kControlInsert, PaneAction::kAddServer, "Ctrl+Ins"},
    {Pane::kCameras, PaneKey::kInsert, PaneAction::kAddCamera, "Ins"},
    {Pane::kCameras, PaneKey::kF2, PaneAction::kEditCameraNode, "F2"},
    {Pane::kCameras, PaneKey::kDelete, PaneAction::kDeleteCameraNode, "Del"},
    {Pane::kCameras, PaneKey::kControlL, PaneAction::kSetAccount, "Ctrl+L"},
    {Pane::kPages, PaneKey::kInsert, PaneAction::kAddPages, "Ins"},
    {Pane::kPages, PaneKey::kF2, PaneAction::kEditPageNode, "F2"},
    {Pane::kPages, PaneKey::kControlB, PaneAction::kBind, "Ctrl+B"},
    {Pane::kPages, PaneKey::kControlU, PaneAction::kUnbind, "Ctrl+U"},
    {Pane::kPages, PaneKey::kDelete, PaneAction::kRemovePage, "Del"},
};

}  // namespace

// Linear scan matching both fields; for example Pane::kPages with kDelete reaches the last row and
// gives kRemovePage, while kControlL in the page pane matches no row and gives none.
std::optional<PaneAction> ActionOfKey(Pane pane, PaneKey key) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.pane == pane && binding.key == key) return binding.action;
  }
  return std::nullopt;
}

// Returns the key of the action's only row, so the order of the rows does not change the result.
std::optional<PaneKey> KeyOf(PaneAction action) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.action == action) return binding.key;
  }
  return std::nullopt;
}

// All ten actions have a row, so the empty view is returned only for a value outside the enum.
std::string_view KeyTextOf(PaneAction action) {
  for (const KeyBinding& binding : kKeyBindings) {
    if (binding.action == action) return binding.text;
  }
  return {};
}

// Any pane other than the pages gets the camera buttons. The second field indexes the pane's
// picture set, not the button order: the camera pane lists add-server 0, add-camera 3, edit 1,
// delete 2, account 4.
std::vector<ToolButton> ToolButtonsOf(Pane pane) {
  if (pane == Pane::kPages) return {{PaneAction::kAddPages, 0}, {PaneAction::kEditPageNode, 1}};
  return {{PaneAction::kAddServer, 0},
          {PaneAction::kAddCamera, 3},
          {PaneAction::kEditCameraNode, 1},
          {PaneAction::kDeleteCameraNode, 2},
          {PaneAction::kSetAccount, 4}};
}

// With zero servers, adding, editing and deleting a camera are all disabled; the account button
// depends only on what the property table shows; any other action, adding a server included, stays
// enabled.
bool CameraButtonEnabled(PaneAction action, size_t servers, ShownNode shown) {
  switch (action) {
    case PaneAction::kAddCamera:
    case PaneAction::kEditCameraNode:
    case PaneAction::kDeleteCameraNode:
      return servers > 0;
    case PaneAction::kSetAccount:
      return shown == ShownNode::kServer;
    default:
      return true;
  }
}

// A selection whose camera is set is a camera node; one without a camera is a server and gets
// every camera-pane action.
std::vector<PaneAction> CameraMenu(const std::optional<CameraPlace>& selected) {
  if (!selected) return {PaneAction::kAddServer};
  if (selected->camera) return {PaneAction::kEditCameraNode, PaneAction::kDeleteCameraNode};
  return {PaneAction::kAddServer, PaneAction::kAddCamera, PaneAction::kEditCameraNode,
          PaneAction::kDeleteCameraNode, PaneAction::kSetAccount};
}

// Add and edit head every menu. A page, having no applet, gets the removal; an applet gets bind
// and, only for kNamesCamera, unbind. The binding is read only when an applet is selected.
std::vector<PaneAction> PageMenu(const std::optional<PagePlace>& selected, AppletBinding binding) {
  std::vector<PaneAction> items{PaneAction::kAddPages, PaneAction::kEditPageNode};
  if (!selected) return items;
  if (!selected->applet) {
    items.push_back(PaneAction::kRemovePage);
    return items;
  }
  items.push_back(PaneAction::kBind);
  if (binding == AppletBinding::kNamesCamera) items.push_back(PaneAction::kUnbind);
  return items;
}

// The applet's caption is placed between the guillemets of the dialog's caption as given.
std::string BindCaption(std::string_view appletCaption) {
  return "Привязать камеру к апплету «" + std::string(appletCaption) + "»";
}
