/*
 * A dialog for picking one camera of one server: the left list shows the servers in the choices,
 * the right list shows the current server's cameras. SetChoices fills the lists and preselects the
 * given binding when it exists. Choosing a server refills the camera list with nothing selected.
 * OK is enabled only while a camera row is current. Server and Camera read the chosen pair once
 * the dialog is accepted.
 */
#include "configurator/wndbind.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "configurator/ansitext.h"
#include "configurator/paneactions.h"

// The lists and the button box are created without a parent; the layout below takes them over.
TwndBind::TwndBind(QWidget* parent)
    : QDialog(parent),
      lstServers_(new QListWidget),
      lstCameras_(new QListWidget),
      buttons_(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)) {
  setObjectName("wndBind");
  // Takes the parent's font so that the dialog matches the window it was opened from.
  if (parent != nullptr) setFont(parent->font());
  lstServers_->setObjectName("lstServers");
  lstCameras_->setObjectName("lstCameras");
  // Only Cancel gets a new text; OK keeps the toolkit's own.
  buttons_->button(QDialogButtonBox::Cancel)->setText(FromUtf8(kDialogCancelButton));
  auto* layout = new QGridLayout(this);
  layout->addWidget(new QLabel(FromUtf8(kBindServerLabel)), 0, 0);
  layout->addWidget(new QLabel(FromUtf8(kBindCameraLabel)), 0, 1);
  layout->addWidget(lstServers_, 1, 0);
  layout->addWidget(lstCameras_, 1, 1);
  layout->addWidget(buttons_, 2, 0, 1, 2);
  resize(420, 300);

  // currentRowChanged also fires on clear() and setCurrentRow, so the camera list follows every
  // change of the server row.
  connect(lstServers_, &QListWidget::currentRowChanged, this, &TwndBind::ShowCameras);
  connect(lstCameras_, &QListWidget::currentRowChanged, this,
          [this](int row) { buttons_->button(QDialogButtonBox::Ok)->setEnabled(row >= 0); });
  // A double-click on a camera accepts the dialog without going through OK.
  connect(lstCameras_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(buttons_, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void TwndBind::SetChoices(const std::vector<BindChoice>& choices, const QString& appletCaption,
                          const QString& server, const QString& camera) {
  // The caption goes through UTF-8 both ways: toStdString gives UTF-8, and FromUtf8 reads
  // BindCaption's result back.
  setWindowTitle(FromUtf8(BindCaption(appletCaption.toStdString())));
  choices_ = choices;
  lstServers_->clear();
  for (const BindChoice& choice : choices_) lstServers_->addItem(choice.server);
  lstCameras_->clear();
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
  // When the given pair is not among the choices, the first server is selected and its cameras are
  // shown with none chosen; with no choices, both lists stay empty.
  if (!Choose(server, camera) && !choices_.empty()) lstServers_->setCurrentRow(0);
}

void TwndBind::ShowCameras() {
  lstCameras_->clear();
  const int row = lstServers_->currentRow();
  // After clear() the row is -1, so the camera list stays empty.
  if (row >= 0 && static_cast<size_t>(row) < choices_.size()) {
    lstCameras_->addItems(choices_[static_cast<size_t>(row)].cameras);
  }
  // No camera is preselected, so OK stays disabled until one is picked.
  lstCameras_->setCurrentRow(-1);
  buttons_->button(QDialogButtonBox::Ok)->setEnabled(false);
}

bool TwndBind::Choose(const QString& server, const QString& camera) {
  for (size_t index = 0; index < choices_.size(); ++index) {
    // indexOf gives -1 when this server lacks the camera, and such a server is passed over.
    const int cameraRow = static_cast<int>(choices_[index].cameras.indexOf(camera));
    if (choices_[index].server != server || cameraRow < 0) continue;
    // Setting the server row first runs ShowCameras, which fills the list that the next line
    // selects from; the other order would leave the camera list empty.
    lstServers_->setCurrentRow(static_cast<int>(index));
    lstCameras_->setCurrentRow(cameraRow);
    return true;
  }
  return false;
}

QString TwndBind::Server() const {
  const QListWidgetItem* item = lstServers_->currentItem();
  // With no camera chosen, the server is empty too, so the two results are either both set or both
  // empty.
  return item != nullptr && lstCameras_->currentRow() >= 0 ? item->text() : QString();
}

QString TwndBind::Camera() const {
  const QListWidgetItem* item = lstCameras_->currentItem();
  return item != nullptr ? item->text() : QString();
}
