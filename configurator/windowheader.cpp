/*
 * Builds a fixed-height white frame with the header picture on the left and the explanation, bold
 * and word-wrapped, taking the rest of the width. The frame has no parent when it is returned; the
 * caller owns it once it is placed in a layout.
 */
#include "configurator/windowheader.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>

#include "configurator/pictures.h"

QWidget* MakeWindowHeader(const QString& explanation) {
  auto* header = new QFrame;
  header->setObjectName("Panel1");
  // 67 matches the picture's fixed height below, so the picture fills the band.
  header->setFixedHeight(67);
  header->setFrameShape(QFrame::StyledPanel);
  // Without autoFillBackground the palette's white Window colour would not be painted.
  header->setAutoFillBackground(true);
  QPalette white = header->palette();
  white.setColor(QPalette::Window, Qt::white);
  header->setPalette(white);
  auto* picture = new QLabel;
  picture->setObjectName("Image2");
  picture->setPixmap(pictures::HeaderPicture());
  picture->setFixedSize(169, 67);
  auto* text = new QLabel(explanation);
  text->setObjectName("lblName");
  text->setWordWrap(true);
  QFont bold = text->font();
  bold.setBold(true);
  text->setFont(bold);
  auto* layout = new QHBoxLayout(header);
  layout->setContentsMargins(0, 0, 6, 0);
  layout->addWidget(picture);
  // Stretch 1 gives all spare width to the text; the right margin of 6 keeps the text off the
  // frame's edge.
  layout->addWidget(text, 1);
  return header;
}
