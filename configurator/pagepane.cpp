#include "configurator/pagepane.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "configurator/ansitext.h"
#include "configurator/panebits.h"
#include "configurator/pictures.h"
#include "configurator/windowtexts.h"

PagePane::PagePane(QWidget* parent) : QWidget(parent) {
  // Two small pictures lead from the cameras to the pages.
  auto* decorations = new QVBoxLayout;
  decorations->addStretch();
  for (int index = 0; index < 2; ++index) {
    auto* picture = new QLabel;
    picture->setObjectName(index == 0 ? "Image1" : "Image3");
    picture->setPixmap(pictures::Decoration(index));
    picture->setToolTip(
        QStringLiteral("Перетащите камеру из списка слева на апплет страницы "
                       "справа, чтобы привязать её"));
    decorations->addWidget(picture);
  }
  decorations->addStretch();

  tree_ = new PageTree;
  toolBar_ = MakeVerticalToolBar("tbHTML");
  filter_ = MakeFilterField("editHTMLFilter", tree_);
  auto* group = new QGroupBox(FromUtf8(kPagePaneCaption));
  group->setObjectName("GroupBox2");
  auto* groupLayout = new QGridLayout(group);
  groupLayout->addWidget(filter_, 0, 0);
  groupLayout->addWidget(tree_, 1, 0);
  groupLayout->addWidget(toolBar_, 1, 1);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(decorations);
  layout->addWidget(group, 1);

  addPages = MakeAction(this, "acAddHTMLFiles", QStringLiteral("Добавить"),
                        QStringLiteral("Добавить веб-страницу"), pictures::PageAction(0));
  edit = MakeAction(this, "acEditAppletName", QStringLiteral("Редактировать"),
                    QStringLiteral("Редактировать"), pictures::PageAction(1));
  bind = MakeAction(this, "acBindApplet", QStringLiteral("Привязать камеру..."),
                    QStringLiteral("Привязать апплет к камере"), QIcon());
  unbind = MakeAction(this, "acUnbindApplet", QStringLiteral("Отвязать"),
                      QStringLiteral("Отвязать апплет от камеры"), QIcon());
  removePage = MakeAction(this, "acRemoveHTMLFile", QStringLiteral("Убрать из списка"),
                          QStringLiteral("Убрать страницу из списка; файл остаётся"), QIcon());
  AddToolButton(toolBar_, addPages, "tbBtnOpenHTMLFiles");
  AddToolButton(toolBar_, edit, "tbBtnEditApplet");

  SetPaneKey(this, addPages, QKeySequence(Qt::Key_Insert));
  SetPaneKey(this, edit, QKeySequence(Qt::Key_F2));
  SetPaneKey(this, bind, QKeySequence(Qt::CTRL | Qt::Key_B));
  SetPaneKey(this, unbind, QKeySequence(Qt::CTRL | Qt::Key_U));
  SetPaneKey(this, removePage, QKeySequence(Qt::Key_Delete));

  menu_ = new QMenu(this);
  menu_->setObjectName("pmHTML");
  connect(tree_, &QWidget::customContextMenuRequested, this, &PagePane::PopUpMenu);
}

std::vector<QWidget*> PagePane::TabChain() const { return PaneTabChain(filter_, tree_, toolBar_); }

void PagePane::AddWindowAction(QAction* action) { windowActions_.push_back(action); }

void PagePane::PopUpMenu(const QPoint& position) {
  menu_->setFont(window()->font());
  // An applet can be bound from here; unbound when it names a server or a camera; a
  // page can be taken out of the list. The menu holds only those items: a hidden action
  // would lose its key too, and the keys work whatever the menu showed last.
  const std::optional<PagePlace> selected = tree_->Selected();
  const bool applet = selected && selected->applet;
  menu_->clear();
  menu_->addAction(addPages);
  menu_->addAction(edit);
  if (applet) menu_->addAction(bind);
  if (applet && appletIsBound && appletIsBound(*selected)) menu_->addAction(unbind);
  if (selected && !selected->applet) menu_->addAction(removePage);
  for (QAction* action : windowActions_) {
    menu_->addSeparator();
    menu_->addAction(action);
  }
  menu_->popup(tree_->viewport()->mapToGlobal(position));
}
