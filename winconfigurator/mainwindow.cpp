/*
 * Runs the configurator's main window: it owns the site document, two filterable trees of cameras
 * and pages, the property table and the buttons, and lays them out in DPI-scaled pixels.
 * WindowProcedure finds the object through WindowOwner, and each message goes first to
 * treeActions_, then to the switch in HandleMessage. The document loads on the first show. From
 * then on, the selection drives ShowProperties, and CommitProperties writes pending applet edits
 * back before a selection change, a close or a save. Outside changes to the site's files arrive
 * through a posted message and a timer, and they refill both trees.
 */
#include "winconfigurator/mainwindow.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "configurator/appleteditor.h"
#include "configurator/appletpanel.h"
#include "configurator/documentsteps.h"
#include "configurator/editormessages.h"
#include "configurator/latinkeys.h"
#include "configurator/propertyeditor.h"
#include "configurator/treenodes.h"
#include "configurator/treepictures.h"
#include "configurator/windowtexts.h"
#include "winconfigurator/aboutwindow.h"
#include "winconfigurator/controlids.h"
#include "winconfigurator/dpi.h"
#include "winconfigurator/pictures/pictureids.h"
#include "winconfigurator/treeactions.h"
#include "winconfigurator/widetext.h"

#ifndef WM_DPICHANGED
// Defined only where the SDK headers lack it; the value is the system's own message number.
#define WM_DPICHANGED 0x02E0
#endif

namespace {

// Registered once in Create and used as the class of the top-level window.
constexpr wchar_t kClassName[] = L"LumetraConfiguratorMain";

// Sizes in pixels at 96 dots per inch; the window scales them to its DPI.
constexpr int kMargin = 4;
constexpr int kGap = 6;
constexpr int kHeaderHeight = 67;
constexpr int kHeaderPictureWidth = 169;  // the header's picture, left of the text
constexpr int kCaptionHeight = 18;
constexpr int kFilterHeight = 22;
constexpr int kButtonWidth = 100;
constexpr int kButtonHeight = 25;
// Header, seven rows and frame: an applet's rows show without a scrollbar.
constexpr int kPropertyTableHeight = 24 + 7 * 19 + 6;
constexpr int kKeyColumnWidth = 201;
constexpr int kFirstWidth = 680;
constexpr int kFirstHeight = 600;
// The smallest size the user can drag the window to, scaled to the DPI in OnGetMinMaxInfo.
constexpr int kMinimumWidth = 480;
constexpr int kMinimumHeight = 420;
constexpr int kStatusHeight = 16;

// Posted by the watch of the site's files; the timer settles a burst of them.
constexpr UINT kFilesChangedMessage = WM_APP + 1;
// Passed to OutsideChanges, whose OnTimer tells whether a tick is its own.
constexpr UINT_PTR kLookTimerId = 1;

// `text` in lower case, for a comparison that ignores letter case.
std::wstring Lowered(std::wstring text) {
  // CharLowerBuffW lowers in place by the user's language, so Cyrillic captions are lowered as
  // well as Latin ones; an empty string is left as it is.
  if (!text.empty()) CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
  return text;
}

// Whether the filter `loweredFilter` lets a node with `caption` show.
bool Matches(const std::wstring& caption, const std::wstring& loweredFilter) {
  // An empty filter lets everything show. Otherwise the test is a substring search: the filter
  // "cam" matches "Camera 1" once both are lowered.
  return loweredFilter.empty() || Lowered(caption).find(loweredFilter) != std::wstring::npos;
}

// Keeps a tree from repainting while it is filled.
class RedrawPause {
 public:
  explicit RedrawPause(HWND window) : window_(window) {
    // With redraw off, each DeleteAll and Add stops repainting the tree one node at a time.
    SendMessageW(window_, WM_SETREDRAW, FALSE, 0);
  }
  ~RedrawPause() {
    SendMessageW(window_, WM_SETREDRAW, TRUE, 0);
    // Turning redraw back on does not repaint by itself, so the whole tree is invalidated.
    InvalidateRect(window_, nullptr, TRUE);
  }

 private:
  HWND window_;
};

}  // namespace

// The message boxes start without an owner until OnCreate gives them the window. questions_ and
// pageMemory_ point at the object's own members until SetQuestions or SetPageMemory replace them.
MainWindow::MainWindow(std::string webRoot, std::string configurationDirectory)
    : document_(std::move(webRoot), std::move(configurationDirectory)),
      messageBoxes_(nullptr),
      questions_(&messageBoxes_),
      pageMemory_(&registryPages_) {}

MainWindow::~MainWindow() {
  // The window is destroyed first, so WM_NCDESTROY runs while every member still exists.
  // treeActions_ goes next, and the fonts the controls used are deleted only after that.
  if (window_ != nullptr) DestroyWindow(window_);
  treeActions_.reset();
  if (accelerators_ != nullptr) DestroyAcceleratorTable(accelerators_);
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
}

bool MainWindow::Create(HINSTANCE instance) {
  // The tree, list and standard common controls are registered before any of them is created in
  // OnCreate.
  INITCOMMONCONTROLSEX controls{sizeof controls,
                                ICC_TREEVIEW_CLASSES | ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
  InitCommonControlsEx(&controls);
  if (!wincontrols::RegisterWindowClass(kClassName, WindowProcedure)) return false;
  const std::wstring caption = WideFromUtf8(kProgramCaption);
  // this travels as lpCreateParams, which WindowOwner stores at WM_NCCREATE. WM_CREATE runs inside
  // this call, so when OnCreate fails the call returns nullptr.
  if (CreateWindowExW(0, kClassName, caption.c_str(), WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN,
                      CW_USEDEFAULT, CW_USEDEFAULT, kFirstWidth, kFirstHeight, nullptr, nullptr,
                      instance, this) == nullptr) {
    return false;
  }
  // The first size at the window's DPI, centred on its monitor's work area.
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  GetMonitorInfoW(MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY), &monitor);
  const RECT& area = monitor.rcWork;
  // The window was created at its 96-DPI size because dpi_ is known only after WM_CREATE. At 144
  // DPI, for example, 680 by 600 becomes 1020 by 900, and the left edge is area.left plus half of
  // what the work area's width leaves.
  const int width = Scaled(kFirstWidth, dpi_);
  const int height = Scaled(kFirstHeight, dpi_);
  SetWindowPos(window_, nullptr, area.left + (area.right - area.left - width) / 2,
               area.top + (area.bottom - area.top - height) / 2, width, height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  // The program's icon in the title bar and the task bar, each at its own size.
  for (const auto& [which, metric] : {std::pair{ICON_BIG, SM_CXICON}, {ICON_SMALL, SM_CXSMICON}}) {
    const int side = GetSystemMetrics(metric);
    const HANDLE icon =
        LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, side, side, LR_SHARED);
    if (icon != nullptr) SendMessageW(window_, WM_SETICON, which, reinterpret_cast<LPARAM>(icon));
  }
  // Ctrl+S sends WM_COMMAND with kSaveButtonId and code 1, which OnCommand takes as a press of
  // Save.
  ACCEL save{FCONTROL | FVIRTKEY, 'S', kSaveButtonId};
  accelerators_ = CreateAcceleratorTableW(&save, 1);
  return true;
}

void MainWindow::SetQuestions(EditorQuestions* questions) {
  // Passing nullptr restores the window's own message boxes.
  questions_ = questions != nullptr ? questions : &messageBoxes_;
}

void MainWindow::SetPageMemory(PageMemory* memory) {
  pageMemory_ = memory != nullptr ? memory : &registryPages_;
}

void MainWindow::SetTreePictures(HIMAGELIST cameraPictures, HIMAGELIST pagePictures) {
  cameraTree_.SetImageList(cameraPictures);
  pageTree_.SetImageList(pagePictures);
}

int MainWindow::RunMessageLoop() {
  MSG message;
  // GetMessageW returns 0 on WM_QUIT and -1 on an error, and either ends the loop. The exit code
  // is the wParam of WM_QUIT, from PostQuitMessage.
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (PreTranslateMessage(&message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  return static_cast<int>(message.wParam);
}

bool MainWindow::PreTranslateMessage(MSG* message) {
  if (window_ == nullptr) return false;
  // Order matters: accelerators first, then the Latin-key mnemonics, then IsDialogMessageW for
  // Tab, the arrows and Escape.
  if (TranslateAcceleratorW(window_, accelerators_, message)) return true;
  // With a Latin layout Alt+U types "u", which no Cyrillic label names: the button whose
  // mnemonic sits on that key is pressed, as the Russian layout would press it.
  if (message->message == WM_SYSCHAR && message->wParam < 0x80) {
    for (wincontrols::Button* button :
         {&doneButton_, &saveButton_, &cancelButton_, &aboutButton_}) {
      const std::wstring label = button->Text();
      const std::optional<char> key = LatinKeyOfMnemonic(
          std::u16string_view(reinterpret_cast<const char16_t*>(label.data()), label.size()));
      // Buttons without a mnemonic, and disabled or hidden ones, are skipped; the first button
      // that matches is pressed.
      if (!key || static_cast<WPARAM>(*key) != towlower(static_cast<wint_t>(message->wParam)) ||
          !IsWindowEnabled(button->handle()) || !IsWindowVisible(button->handle())) {
        continue;
      }
      button->Focus();
      SendMessageW(button->handle(), BM_CLICK, 0, 0);
      return true;
    }
  }
  return IsDialogMessageW(window_, message) != FALSE;
}

LRESULT CALLBACK MainWindow::WindowProcedure(HWND window, UINT message, WPARAM wParam,
                                             LPARAM lParam) {
  // The owner is null for messages that come before WM_NCCREATE, and those go straight to
  // DefWindowProcW.
  auto* self = wincontrols::WindowOwner<MainWindow>(window, message, lParam);
  if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  // window_ is set at WM_NCCREATE so OnCreate and every later handler can use it. It is cleared at
  // WM_NCDESTROY so the destructor does not destroy the window a second time; the closed observer
  // then runs.
  if (message == WM_NCCREATE) self->window_ = window;
  if (message == WM_NCDESTROY) {
    self->window_ = nullptr;
    if (self->closed_) self->closed_();
    return DefWindowProcW(window, message, wParam, lParam);
  }
  return self->HandleMessage(message, wParam, lParam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result;
      treeActions_ && treeActions_->HandleMessage(message, wParam, lParam, &result)) {
    return result;
  }
  switch (message) {
    case WM_CREATE:
      return OnCreate() ? 0 : -1;
    case WM_SHOWWINDOW:
      // break rather than return, so DefWindowProcW still handles the showing.
      OnShowWindow(wParam != FALSE);
      break;
    case WM_SIZE:
      OnSize();
      return 0;
    case WM_DPICHANGED:
      // The high word is the new DPI, and lParam points at the window rectangle the system
      // suggests for it.
      OnDpiChanged(HIWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_GETMINMAXINFO:
      OnGetMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lParam));
      return 0;
    case WM_PAINT:
      OnPaint();
      return 0;
    case WM_CTLCOLORSTATIC:
      return OnControlColorStatic(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
    case WM_COMMAND:
      OnCommand(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return OnNotify(reinterpret_cast<NMHDR*>(lParam));
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_ACTIVATE:
      OnActivate(LOWORD(wParam) != WA_INACTIVE);
      // break, so the default activation, focus included, still happens.
      break;
    case WM_TIMER:
      OnTimer(static_cast<UINT_PTR>(wParam));
      return 0;
    case kFilesChangedMessage:
      if (outsideChanges_ != nullptr) outsideChanges_->OnPosted();
      return 0;
  }
  return DefWindowProcW(window_, message, wParam, lParam);
}

bool MainWindow::OnCreate() {
  // dpi_ is read before any child exists, because fonts, column widths and layout all scale by it.
  dpi_ = WindowDpi(window_);
  // Created in the order Tab visits them.
  const bool created =
      headerText_.Create(window_, kHeaderTextId, WideFromUtf8(kWindowExplanation)) &&
      cameraCaption_.Create(window_, kCameraCaptionId, WideFromUtf8(kCameraPaneCaption)) &&
      cameraFilter_.Create(window_, kCameraFilterId) &&
      cameraTree_.Create(window_, kCameraTreeId) &&
      pageCaption_.Create(window_, kPageCaptionId, WideFromUtf8(kPagePaneCaption)) &&
      pageFilter_.Create(window_, kPageFilterId) && pageTree_.Create(window_, kPageTreeId) &&
      propertyCaption_.Create(window_, kPropertyCaptionId, WideFromUtf8(kPropertyPaneCaption)) &&
      propertyTable_.Create(window_, kPropertyTableId) &&
      doneButton_.Create(window_, kDoneButtonId, WideFromUtf8(kDoneButton)) &&
      saveButton_.Create(window_, kSaveButtonId, WideFromUtf8(kSaveButton)) &&
      cancelButton_.Create(window_, kCancelButtonId, WideFromUtf8(kCancelButton)) &&
      aboutButton_.Create(window_, kAboutButtonId, WideFromUtf8(kAboutButton)) &&
      status_.CreateChild(L"STATIC", L"", SS_LEFT | SS_NOPREFIX | SS_ENDELLIPSIS, 0, window_,
                          kStatusId);
  if (!created) return false;
  headerPicture_.Load(reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(window_, GWLP_HINSTANCE)),
                      IDB_HEADER);
  propertyTable_.SetEditedObserver([this] { OnPropertyEdited(); });
  outsideChanges_ = std::make_unique<OutsideChanges>(window_, kFilesChangedMessage, kLookTimerId);
  treeActions_ = std::make_unique<TreeActions>(this);
  if (!treeActions_->Create()) return false;
  cameraFilter_.SetCueBanner(WideFromUtf8(kFilterHint));
  pageFilter_.SetCueBanner(WideFromUtf8(kFilterHint));
  propertyTable_.AddColumn(WideFromUtf8(kPropertyColumn), Scaled(kKeyColumnWidth, dpi_));
  propertyTable_.AddColumn(WideFromUtf8(kValueColumn), Scaled(kKeyColumnWidth, dpi_));
  // Save stays disabled until the document reports unsaved changes; the observer below switches it
  // on and off from then on.
  saveButton_.Disable();
  document_.SetUnsavedObserver([this](bool unsaved) {
    if (unsaved) {
      saveButton_.Enable();
    } else {
      saveButton_.Disable();
    }
  });
  messageBoxes_.SetOwner(window_);
  // Fonts come last, once every control they are given to exists.
  CreateFonts();
  return true;
}

void MainWindow::CreateFonts() {
  if (font_ != nullptr) DeleteObject(font_);
  if (boldFont_ != nullptr) DeleteObject(boldFont_);
  // The system's message font, which it gives at the system's DPI, at the window's.
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  HDC screen = GetDC(nullptr);
  const int systemDpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  LOGFONTW description = metrics.lfMessageFont;
  // The height is rescaled from the system's DPI to the window's; a message font of -12 at 96
  // becomes -18 at 144. MulDiv keeps the negative sign, which asks for a character height.
  description.lfHeight = MulDiv(description.lfHeight, static_cast<int>(dpi_), systemDpi);
  font_ = CreateFontIndirectW(&description);
  description.lfWeight = FW_BOLD;
  boldFont_ = CreateFontIndirectW(&description);
  for (wincontrols::Window* control : std::initializer_list<wincontrols::Window*>{
           &cameraCaption_, &cameraFilter_, &cameraTree_, &pageCaption_, &pageFilter_, &pageTree_,
           &propertyCaption_, &propertyTable_, &doneButton_, &saveButton_, &cancelButton_,
           &aboutButton_, &status_}) {
    control->SetFont(font_);
  }
  // The header's explanation alone takes the bold face.
  headerText_.SetFont(boldFont_);
}

void MainWindow::OnShowWindow(bool shown) {
  // Activate does its work only on the first show.
  if (shown) Activate();
}

RECT MainWindow::HeaderBounds() const {
  RECT client;
  GetClientRect(window_, &client);
  const int margin = Scaled(kMargin, dpi_);
  // At 96 DPI the band runs from 4 to 71 pixels down, inset 4 pixels from the sides.
  return {margin, margin, client.right - margin, margin + Scaled(kHeaderHeight, dpi_)};
}

void MainWindow::Layout() {
  const auto scaled = [this](int length) { return Scaled(length, dpi_); };
  RECT client;
  GetClientRect(window_, &client);
  const int margin = scaled(kMargin);
  const int gap = scaled(kGap);
  const RECT header = HeaderBounds();
  // The explanation right of the picture, centred in the band's height as a label is.
  headerText_.Move({header.left + scaled(kHeaderPictureWidth), header.top + scaled(6),
                    header.right - scaled(6), header.bottom - scaled(4)});
  // The buttons along the bottom, the property table above them; the trees take the rest.
  const int buttonTop = client.bottom - margin - scaled(kButtonHeight);
  int buttonLeft = margin;
  for (wincontrols::Button* button : {&doneButton_, &saveButton_, &cancelButton_, &aboutButton_}) {
    button->Move({buttonLeft, buttonTop, buttonLeft + scaled(kButtonWidth),
                  buttonTop + scaled(kButtonHeight)});
    // Each button takes its width plus a gap; at 96 DPI the four end with buttonLeft at 4 + 4 ×
    // 106 = 428.
    buttonLeft += scaled(kButtonWidth) + gap;
  }
  // The status line takes the rest of the buttons' row.
  const int statusTop = buttonTop + (scaled(kButtonHeight) - scaled(kStatusHeight)) / 2;
  status_.Move({buttonLeft, statusTop,
                std::max(buttonLeft, static_cast<int>(client.right) - margin),
                statusTop + scaled(kStatusHeight)});
  const int tableBottom = buttonTop - gap;
  const int tableTop = tableBottom - scaled(kPropertyTableHeight);
  const int propertyTop = tableTop - scaled(kCaptionHeight);
  propertyCaption_.Move({margin, propertyTop, client.right - margin, tableTop});
  propertyTable_.Move({margin, tableTop, client.right - margin, tableBottom});
  // The value column takes what the key column leaves, so the table never scrolls sideways.
  RECT table;
  // The table's client width, read after the move, leaves out its border and any vertical
  // scrollbar.
  GetClientRect(propertyTable_.handle(), &table);
  propertyTable_.SetColumnWidth(0, scaled(kKeyColumnWidth));
  propertyTable_.SetColumnWidth(
      1, std::max(scaled(40), static_cast<int>(table.right) - scaled(kKeyColumnWidth)));
  // The two trees share the width.
  const int treesTop = header.bottom + gap;
  const int treesBottom = propertyTop - gap;
  // At 96 DPI a client 680 wide gives (680 - 8 - 6) / 2 = 333, so the camera pane spans 4 to 337
  // and the page pane 343 to 676.
  const int half = (client.right - 2 * margin - gap) / 2;
  struct Pane {
    wincontrols::Static* caption;
    wincontrols::Edit* filter;
    wincontrols::TreeView* tree;
    int left;
    int right;
  };
  for (const Pane& pane :
       {Pane{&cameraCaption_, &cameraFilter_, &cameraTree_, margin, margin + half},
        Pane{&pageCaption_, &pageFilter_, &pageTree_, margin + half + gap,
             client.right - margin}}) {
    const int filterTop = treesTop + scaled(kCaptionHeight);
    const int treeTop = filterTop + scaled(kFilterHeight) + scaled(2);
    pane.caption->Move({pane.left, treesTop, pane.right, filterTop});
    pane.filter->Move({pane.left, filterTop, pane.right, filterTop + scaled(kFilterHeight)});
    // The max keeps the tree's height from going negative when the window is short.
    const RECT treeBounds{pane.left, treeTop, pane.right, std::max(treeTop, treesBottom)};
    // The tree's tool column stands at its right.
    const ::Pane toolPane = pane.tree == &cameraTree_ ? ::Pane::kCameras : ::Pane::kPages;
    // Without treeActions_ the tree takes the whole pane.
    pane.tree->Move(treeActions_ ? treeActions_->PlaceToolBar(toolPane, treeBounds) : treeBounds);
  }
}

void MainWindow::OnSize() {
  Layout();
  // The whole window is invalidated so the header band is repainted at its new width.
  InvalidateRect(window_, nullptr, TRUE);
}

void MainWindow::OnDpiChanged(UINT dpi, const RECT& suggested) {
  // dpi_ changes first, because SetWindowPos sends WM_SIZE, and that layout already scales by the
  // new DPI.
  dpi_ = dpi;
  CreateFonts();
  if (treeActions_) treeActions_->OnDpiChanged();
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
  Layout();
}

void MainWindow::OnGetMinMaxInfo(MINMAXINFO* limits) {
  // Before WM_CREATE the DPI is not known yet; the system's then.
  limits->ptMinTrackSize.x = Scaled(kMinimumWidth, dpi_);
  limits->ptMinTrackSize.y = Scaled(kMinimumHeight, dpi_);
}

void MainWindow::OnPaint() {
  PAINTSTRUCT paint;
  HDC context = BeginPaint(window_, &paint);
  // The header is a white band with a sunken frame, as the explanation's background.
  RECT header = HeaderBounds();
  // The band is filled white, the picture is drawn over its left kHeaderPictureWidth, and the
  // frame is drawn last so nothing covers it.
  FillRect(context, &header, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  headerPicture_.Draw(context, {header.left, header.top,
                                header.left + Scaled(kHeaderPictureWidth, dpi_), header.bottom});
  DrawEdge(context, &header, BDR_SUNKENOUTER, BF_RECT);
  EndPaint(window_, &paint);
}

LRESULT MainWindow::OnControlColorStatic(HDC context, HWND control) {
  // Only the header's text gets the white background; every other static keeps the default.
  if (control != headerText_.handle()) {
    return DefWindowProcW(window_, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(context),
                          reinterpret_cast<LPARAM>(control));
  }
  // The text's background colour and the returned brush are both white, so the text blends into
  // the band.
  SetBkColor(context, RGB(255, 255, 255));
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

void MainWindow::OnCommand(int id, int code) {
  // Tree actions take their own commands first.
  if (treeActions_ && treeActions_->OnCommand(id, code)) return;
  // A button's click is BN_CLICKED; Ctrl+S arrives as the accelerator's code 1.
  const bool pressed = code == BN_CLICKED || code == 1;
  switch (id) {
    case kCameraFilterId:
      // Each change in a filter refills its tree, and the selection is kept where it still shows.
      if (code == EN_CHANGE) FillCameraTree();
      return;
    case kPageFilterId:
      if (code == EN_CHANGE) FillPageTree();
      return;
    case kDoneButtonId:
      if (pressed) OnDoneClicked();
      return;
    case kSaveButtonId:
      if (pressed) OnSaveClicked();
      return;
    case kCancelButtonId:
    // IsDialogMessageW turns Escape into IDCANCEL, so Escape asks the same question as Cancel.
    case IDCANCEL:  // Escape, from any control
      if (pressed) OnCancelClicked();
      return;
    case kAboutButtonId:
      if (pressed) OnAboutClicked();
      return;
  }
}

LRESULT MainWindow::OnNotify(NMHDR* header) {
  // Returning TRUE to TVN_SELCHANGINGW keeps the old selection. The check is skipped while
  // filling_, so a refill never commits, and it runs before treeActions_ so no action can get past
  // it.
  if (header->idFrom == kPageTreeId && header->code == TVN_SELCHANGINGW && !filling_) {
    // Leaving an applet commits the table first; a refused commit keeps the applet.
    return CommitProperties(CommitOrigin::kPageTree) ? FALSE : TRUE;
  }
  if (LRESULT result; treeActions_ && treeActions_->OnNotify(header, &result)) return result;
  const wincontrols::TreeView* tree = header->idFrom == kCameraTreeId ? &cameraTree_
                                      : header->idFrom == kPageTreeId ? &pageTree_
                                                                      : nullptr;
  // filling_ silences the notifications that DeleteAll and Add cause during a refill.
  if (tree == nullptr || filling_) return 0;
  switch (header->code) {
    case TVN_SELCHANGEDW:
      // The camera tree ignores the commit's answer: its selection moves on either way.
      if (tree == &cameraTree_) CommitProperties(CommitOrigin::kCameraTree);
      ShowProperties(*tree, reinterpret_cast<const NMTREEVIEWW*>(header)->itemNew.hItem);
      return 0;
    case NM_SETFOCUS:
      // Entering a tree shows its selected node; the camera tree takes no refusal.
      if (tree == &cameraTree_) CommitProperties(CommitOrigin::kCameraTree);
      ShowProperties(*tree, tree->Selected());
      return 0;
    case TVN_GETINFOTIPW: {
      auto& tip = *reinterpret_cast<NMTVGETINFOTIPW*>(header);
      const std::wstring hint = NodeHint(*tree, tip.hItem);
      if (tip.cchTextMax > 0) {
        // At most cchTextMax - 1 characters are copied, then a terminator; a 100-character hint
        // with cchTextMax 80 shows its first 79.
        const size_t length = std::min(hint.size(), static_cast<size_t>(tip.cchTextMax - 1));
        hint.copy(tip.pszText, length);
        tip.pszText[length] = L'\0';
      }
      return 0;
    }
  }
  return 0;
}

void MainWindow::OnClose() {
  // What is still being typed in the property table counts.
  CommitProperties(CommitOrigin::kPanel);
  switch (AskBeforeClose(document_, questions())) {
    case CloseStep::kSaveThenClose:
      // A save that failed keeps the window open, so nothing is lost.
      if (!SaveAll()) return;
      break;
    case CloseStep::kClose:
      break;
    case CloseStep::kStay:
      return;
  }
  // DestroyWindow leads to WM_NCDESTROY, where the closed observer runs.
  DestroyWindow(window_);
}

void MainWindow::OnDoneClicked() {
  // A configuration that could not be saved keeps the window open.
  if (SaveAll()) DestroyWindow(window_);
}

void MainWindow::OnSaveClicked() { SaveAll(); }

// Cancel is the same as the close button, question included.
void MainWindow::OnCancelClicked() { OnClose(); }

void MainWindow::OnAboutClicked() { AboutWindow().Run(window_); }

void MainWindow::OnActivate(bool active) {
  // Back from an editor that wrote a page in place, which a folder's watch misses.
  if (active && activated_ && outsideChanges_ != nullptr) outsideChanges_->LookSoon();
}

void MainWindow::OnTimer(UINT_PTR timerId) {
  // LookAtOutsideChanges runs only on a tick that OutsideChanges claims as its own.
  if (outsideChanges_ != nullptr && outsideChanges_->OnTimer(timerId)) LookAtOutsideChanges();
}

void MainWindow::OnPropertyEdited() { CommitProperties(CommitOrigin::kPanel); }

void MainWindow::Activate() {
  if (activated_) return;
  activated_ = true;
  if (!LoadServersTelling(document_, questions(), settingsNote_).ok()) {
    // The sequence goes on; the window closes once it is done.
    PostMessageW(window_, WM_CLOSE, 0, 0);
  }
  LoadPages();
  ShowDocument();
  TellUnreadablePages(document_, questions());
  outsideChanges_->Watch(document_);
  // Taking the focus shows the selected page in the property table.
  pageTree_.Focus();
  ShowProperties(pageTree_, pageTree_.Selected());
}

void MainWindow::LoadPages() {
  const std::vector<std::string> remembered = pageMemory_->Read();
  document_.LoadPages(remembered);
  // The pages gone since an earlier session are forgotten.
  const std::vector<std::string> kept = document_.PagesToRemember();
  // The stored list is written only when it differs from what was read.
  if (kept != remembered) pageMemory_->Write(kept);
}

void MainWindow::LookAtOutsideChanges() {
  const std::vector<OutsideChange> changes = document_.CheckOutsideChanges();
  // A file replaced by a rename lost its watch; a page may have come or gone.
  outsideChanges_->Watch(document_);
  // No changes: the trees are not refilled and the status line keeps its text.
  if (changes.empty()) return;
  ShowDocument();
  status_.SetText(WideFromUtf8(OutsideChangesStatus(changes)));
}

void MainWindow::ShowDocument() {
  FillCameraTree();
  FillPageTree();
  // The table is shown again for whichever tree last fed it, since a refill may have changed what
  // that node holds.
  if (panelTree_ != nullptr) ShowProperties(*panelTree_, panelTree_->Selected());
  if (treeActions_) treeActions_->UpdateButtons();
}

void MainWindow::FillCameraTree() {
  std::vector<TreeRoot> roots;
  const std::vector<TConfServer>& servers = document_.servers();
  for (size_t server = 0; server < servers.size(); ++server) {
    // roots is built in document order, one entry per server, and filtering happens only in
    // FillTree, so a root's position is its index into servers.
    TreeRoot& root =
        roots.emplace_back(TreeRoot{{WideFromUtf8(CameraNodeText(servers, {server, std::nullopt})),
                                     ServerImage(servers[server])},
                                    {}});
    for (size_t camera = 0; camera < servers[server].Senders.size(); ++camera) {
      root.children.push_back(
          {WideFromUtf8(CameraNodeText(servers, {server, camera})), kCameraImage});
    }
  }
  FillTree(&cameraTree_, cameraFilter_, roots);
}

void MainWindow::FillPageTree() {
  std::vector<TreeRoot> roots;
  const std::vector<DocumentPage>& pages = document_.pages();
  for (size_t page = 0; page < pages.size(); ++page) {
    TreeRoot& root = roots.emplace_back(
        TreeRoot{{WideFromUtf8(PageNodeText(document_, {page, std::nullopt})), kPageImage}, {}});
    for (size_t applet = 0; applet < pages[page].applets.size(); ++applet) {
      root.children.push_back({WideFromUtf8(PageNodeText(document_, {page, applet})),
                               AppletImage(document_.BindingOf({page, applet}))});
    }
  }
  FillTree(&pageTree_, pageFilter_, roots);
}

void MainWindow::FillTree(wincontrols::TreeView* tree, const wincontrols::Edit& filter,
                          const std::vector<TreeRoot>& roots) {
  const std::wstring lowered = Lowered(filter.Text());
  // The node at the place selected before is selected again, when it still shows.
  const LPARAM selected = tree->Selected() != nullptr ? tree->Data(tree->Selected()) : -1;
  HTREEITEM reselect = nullptr;
  filling_ = true;
  {
    // The braces end the pause, and with it the redraw, before the selection below.
    RedrawPause pause(tree->handle());
    tree->DeleteAll();
    for (size_t position = 0; position < roots.size(); ++position) {
      const TreeRoot& root = roots[position];
      // A root that matches shows all its children; one that does not, those that match.
      const bool rootMatches = Matches(root.node.caption, lowered);
      std::vector<size_t> shown;
      for (size_t child = 0; child < root.children.size(); ++child) {
        // With the filter "2", a root "Server A" shows only its child "Cam 2", while a root "Page
        // 2" shows every child it has.
        if (rootMatches || Matches(root.children[child].caption, lowered)) shown.push_back(child);
      }
      if (!rootMatches && shown.empty()) continue;
      // The data is built from the unfiltered position, so hiding a node never shifts the data of
      // the others.
      const LPARAM rootData = PlaceData({position, std::nullopt});
      HTREEITEM node = tree->Add(TVI_ROOT, root.node.caption, root.node.image, rootData);
      if (rootData == selected) reselect = node;
      for (const size_t child : shown) {
        const LPARAM childData = PlaceData({position, child});
        HTREEITEM item =
            tree->Add(node, root.children[child].caption, root.children[child].image, childData);
        if (childData == selected) reselect = item;
      }
      tree->Expand(node);
    }
  }
  // filling_ is cleared before Select, so its notification reaches OnNotify and shows the node's
  // properties.
  filling_ = false;
  // A tree filled anew selects its first node.
  tree->Select(reselect != nullptr ? reselect : tree->FirstRoot());
}

void MainWindow::ShowProperties(const wincontrols::TreeView& tree, HTREEITEM item) {
  // With no node, the table keeps what it showed.
  if (item == nullptr) return;
  const TreePlace place = PlaceOfData(tree.Data(item));
  panelTree_ = &tree;
  // panelApplet_ is cleared first and set again only for an applet, so for a server, a camera or a
  // page CommitProperties has nothing pending.
  panelApplet_.reset();
  if (treeActions_) treeActions_->UpdateButtons();
  if (&tree == &cameraTree_) {
    // Data that no longer lies in the document shows nothing new.
    if (place.root >= document_.servers().size()) return;
    // A camera-tree node shows the rows of the applets bound to it.
    propertyTable_.ShowRows(BoundAppletRows(document_, {place.root, place.child}));
    return;
  }
  if (place.root >= document_.pages().size()) return;
  const DocumentPage& page = document_.pages()[place.root];
  if (!place.child) {
    propertyTable_.ShowRows(PageRows(page));
    return;
  }
  if (*place.child >= page.applets.size()) return;
  panelApplet_ = AppletAddress{place.root, *place.child};
  propertyTable_.ShowApplet(page.applets[*place.child].applet);
}

bool MainWindow::CommitProperties(CommitOrigin origin) {
  // The table holds what was typed for the applet it shows; any other has nothing pending.
  if (!panelApplet_) return true;
  const bool taken = propertyTable_.CommitApplet(document_, *panelApplet_, origin, questions());
  // A commit takes the applet's record whole, its binding included.
  if (taken) RefreshAppletPictures();
  return taken;
}

void MainWindow::RefreshAppletPictures() {
  // Every applet node gets its picture from its current binding; a node whose place no longer lies
  // in the document is skipped.
  const HWND tree = pageTree_.handle();
  for (HTREEITEM page = pageTree_.FirstRoot(); page != nullptr;
       page = pageTree_.Next(page, TVGN_NEXT)) {
    for (HTREEITEM applet = pageTree_.Next(page, TVGN_CHILD); applet != nullptr;
         applet = pageTree_.Next(applet, TVGN_NEXT)) {
      const TreePlace place = PlaceOfData(pageTree_.Data(applet));
      if (place.root >= document_.pages().size() || !place.child ||
          *place.child >= document_.pages()[place.root].applets.size()) {
        continue;
      }
      TVITEMW node{};
      node.mask = TVIF_HANDLE | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
      node.hItem = applet;
      node.iImage = node.iSelectedImage =
          AppletImage(document_.BindingOf({place.root, *place.child}));
      SendMessageW(tree, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&node));
    }
  }
}

// A camera-tree node's hint follows its picture. A page's hint comes from the page, and an
// applet's from its binding and record. Data that no longer lies in the document gives an empty
// hint.
std::wstring MainWindow::NodeHint(const wincontrols::TreeView& tree, HTREEITEM item) const {
  const TreePlace place = PlaceOfData(tree.Data(item));
  if (&tree == &cameraTree_) {
    if (place.root >= document_.servers().size()) return {};
    const CameraTreeImage image =
        place.child ? kCameraImage : ServerImage(document_.servers()[place.root]);
    return WideFromUtf8(CameraTreeHint(image));
  }
  if (place.root >= document_.pages().size()) return {};
  if (!place.child) return WideFromUtf8(PageHint(document_.pages()[place.root]));
  if (*place.child >= document_.pages()[place.root].applets.size()) return {};
  const AppletAddress address{place.root, *place.child};
  return WideFromUtf8(BindingHint(document_.BindingOf(address), document_.applet(address).applet));
}

bool MainWindow::SaveAll() {
  // The pending edit is committed first; a refused commit does not stop the save.
  CommitProperties(CommitOrigin::kSave);
  const SaveReport report = SaveAsking(document_, questions());
  // The trees are refilled after every save attempt, whether it was complete or not.
  ShowDocument();
  TellSaveReport(report, questions());
  // Only a complete save updates the remembered pages, renews the watch and clears the status
  // line.
  if (report.Complete()) {
    const std::vector<std::string> kept = document_.PagesToRemember();
    if (kept != pageMemory_->Read()) pageMemory_->Write(kept);
    outsideChanges_->Watch(document_);
    status_.SetText(L"");
  }
  return report.Complete();
}
