#include "configurator/pagepane.h"

#include <QAction>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include "configurator/panebits.h"
#include "configurator/pictures.h"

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
  auto* group = new QGroupBox(QStringLiteral("Доступные веб-страницы:"));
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
  toolBar_->addAction(addPages);
  toolBar_->widgetForAction(addPages)->setObjectName("tbBtnOpenHTMLFiles");
  toolBar_->addAction(edit);
  toolBar_->widgetForAction(edit)->setObjectName("tbBtnEditApplet");

  // The keys the tree takes, shown in the menu; the tree handles them itself.
  edit->setShortcut(QKeySequence(Qt::Key_F2));
  removePage->setShortcut(QKeySequence(Qt::Key_Delete));
  for (QAction* action : {edit, removePage}) action->setShortcutContext(Qt::WidgetShortcut);

  menu_ = new QMenu(this);
  menu_->setObjectName("pmHTML");
  menu_->addAction(addPages);
  menu_->addAction(edit);
  menu_->addAction(bind);
  menu_->addAction(unbind);
  menu_->addAction(removePage);
  connect(tree_, &QWidget::customContextMenuRequested, this, &PagePane::PopUpMenu);
  tree_->installEventFilter(this);
}

bool PagePane::eventFilter(QObject* watched, QEvent* event) {
  if (watched != tree_ || event->type() != QEvent::KeyPress)
    return QWidget::eventFilter(watched, event);
  const std::optional<PagePlace> selected = tree_->Selected();
  switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F2:
      if (selected && selected->applet) tree_->editItem(tree_->currentItem(), 0);
      return true;
    case Qt::Key_Delete:
      removePage->trigger();
      return true;
    default:
      return false;
  }
}

void PagePane::AddWindowAction(QAction* action) {
  menu_->addSeparator();
  menu_->addAction(action);
}

void PagePane::PopUpMenu(const QPoint& position) {
  menu_->setFont(window()->font());
  // An applet can be bound from here; unbound when it names a server or a camera; a
  // page can be taken out of the list.
  const std::optional<PagePlace> selected = tree_->Selected();
  const bool applet = selected && selected->applet;
  bind->setVisible(applet);
  unbind->setVisible(applet && appletIsBound && appletIsBound(*selected));
  removePage->setVisible(selected && !selected->applet);
  menu_->popup(tree_->viewport()->mapToGlobal(position));
}
