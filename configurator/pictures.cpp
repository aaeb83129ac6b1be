/*
 * Paints every picture of the program with QPainter, from glyph functions that draw into a 16 by
 * 16 box on one palette. IconOf scales a glyph to several sizes and adds a greyed copy of each as
 * the disabled mode, so an icon shows greyed on a disabled button. Tree-node icons are painted on
 * first use and kept in a heap cache that a Qt post routine frees; action pictures, decorations,
 * the header, the about background and the program icon are painted anew on each call. An index
 * outside a function's cases gives a null icon or pixmap.
 */
#include "configurator/pictures.h"

#include <QCoreApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTransform>
#include <array>
#include <functional>

namespace pictures {

namespace {

// One palette for every picture, so that the icons of both trees sit well together.
const QColor kOutline(0x2b, 0x3d, 0x52);
const QColor kMetalLight(0xf6, 0xf8, 0xfb);
const QColor kMetalDark(0xb4, 0xc2, 0xd0);
const QColor kTextLine(0x9a, 0xab, 0xbd);
const QColor kBlue(0x2f, 0x80, 0xd1);
const QColor kBlueLight(0xa8, 0xd0, 0xf4);
const QColor kBlueDark(0x1b, 0x4c, 0x86);
const QColor kGreen(0x2c, 0x9c, 0x47);
const QColor kRed(0xdc, 0x43, 0x37);
const QColor kRedDark(0x9e, 0x26, 0x1e);
const QColor kAmber(0xf4, 0xb4, 0x24);
const QColor kAmberDark(0x9a, 0x67, 0x08);
const QColor kWood(0xf2, 0xd6, 0xa6);
const QColor kEraser(0xe8, 0x86, 0x8c);

// The glyphs below draw into a 16 × 16 box; larger pictures scale the painter.
using Glyph = std::function<void(QPainter&)>;

// Round caps and joins, so line ends and corners come out rounded.
QPen Line(const QColor& color, qreal width = 1.0) {
  return QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The pixmap starts transparent, so everything the glyph leaves unpainted shows the background.
QPixmap Paint(QSize size, const Glyph& paint) {
  QPixmap pixmap(size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  paint(painter);
  return pixmap;
}

QIcon IconOf(const Glyph& glyph, std::initializer_list<int> sides = {16, 24, 32, 48}) {
  QIcon icon;
  for (int side : sides) {
    const QPixmap normal = Paint(QSize(side, side), [&](QPainter& painter) {
      painter.scale(side / 16.0, side / 16.0);
      glyph(painter);
    });
    icon.addPixmap(normal, QIcon::Normal);
    icon.addPixmap(Greyed(normal), QIcon::Disabled);
  }
  return icon;
}

// A rack server: a grey case with two drive bays and a green lamp.
void DrawServer(QPainter& painter) {
  // The gradient runs across the case, light at x 2 to dark at x 12.
  QLinearGradient metal(2, 0, 12, 0);
  metal.setColorAt(0, kMetalLight);
  metal.setColorAt(1, kMetalDark);
  painter.setPen(Line(kOutline));
  painter.setBrush(metal);
  // Half-unit coordinates put the 1 pixel outline on pixel centres at the 16 pixel size, so it
  // stays sharp.
  painter.drawRoundedRect(QRectF(2.5, 1.5, 9, 13), 1.5, 1.5);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kOutline);
  painter.drawRect(QRectF(4.5, 4, 5, 1.3));
  painter.drawRect(QRectF(4.5, 7, 5, 1.3));
  painter.setBrush(kGreen);
  painter.drawEllipse(QPointF(8.8, 11.3), 1.1, 1.1);
}

// A surveillance camera on a wall bracket, its lens to the lower left. `outline` is the
// line width in glyph units, thinner for the large pictures.
void DrawCamera(QPainter& painter, qreal outline = 1.0) {
  // The bracket is drawn first, so the body painted after it overlaps its upper end.
  painter.setPen(Line(kOutline, 1.6 * outline));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF({QPointF(10.6, 8), QPointF(10.6, 11.6), QPointF(13, 11.6)}));
  painter.setPen(Line(kOutline, outline));
  painter.setBrush(kMetalDark);
  painter.drawRoundedRect(QRectF(12.8, 8.6, 2.4, 6), 0.8, 0.8);

  // save and restore bound the translate and rotate to the body, hood and lens; the bracket stays
  // upright.
  painter.save();
  painter.translate(8, 6.4);
  painter.rotate(-16);
  QLinearGradient body(0, -2.6, 0, 2.6);
  body.setColorAt(0, kMetalLight);
  body.setColorAt(1, kMetalDark);
  painter.setBrush(body);
  painter.drawRoundedRect(QRectF(-5.6, -2.5, 10.6, 5), 1.2, 1.2);
  // Sun hood over the body, reaching a little beyond the lens.
  painter.setBrush(kBlue);
  painter.drawRoundedRect(QRectF(-6.8, -3.7, 12, 1.8), 0.7, 0.7);
  // Lens.
  painter.setBrush(kBlueDark);
  painter.drawEllipse(QPointF(-5.7, 0.4), 1.4, 1.7);
  painter.restore();
}

// The same camera facing right, as it looks towards the pages.
void DrawCameraFacingRight(QPainter& painter, qreal outline = 1.0) {
  painter.save();
  // Translating by 16 and then mirroring maps x to 16 − x, so the glyph flips within the same box;
  // a point at x 3 lands at x 13.
  painter.translate(16, 0);
  painter.scale(-1, 1);
  DrawCamera(painter, outline);
  painter.restore();
}

// The badges sit in the lower right corner over a glyph, ringed in white so they stand out.
void DrawBadgeDisc(QPainter& painter, const QColor& color) {
  // The disc is centred at (12, 12) with radius 3.7, and its 1.2 unit white ring parts it from the
  // glyph under it.
  painter.setPen(Line(Qt::white, 1.2));
  painter.setBrush(color);
  painter.drawEllipse(QPointF(12, 12), 3.7, 3.7);
}

void DrawPlusBadge(QPainter& painter) {
  DrawBadgeDisc(painter, kGreen);
  // Flat caps end each arm exactly 2.1 units from the centre, inside the disc.
  painter.setPen(QPen(Qt::white, 1.5, Qt::SolidLine, Qt::FlatCap));
  painter.drawLine(QPointF(9.9, 12), QPointF(14.1, 12));
  painter.drawLine(QPointF(12, 9.9), QPointF(12, 14.1));
}

void DrawCheckBadge(QPainter& painter) {
  DrawBadgeDisc(painter, kGreen);
  painter.setPen(Line(Qt::white, 1.4));
  painter.setBrush(Qt::NoBrush);
  painter.drawPolyline(QPolygonF({QPointF(10.2, 12.2), QPointF(11.5, 13.5), QPointF(13.9, 10.7)}));
}

void DrawWarningBadge(QPainter& painter) {
  // The triangle is drawn twice: first with a thick white pen as a halo, then filled amber with a
  // thin dark edge on top.
  const QPolygonF triangle({QPointF(12, 7.4), QPointF(15.7, 15.2), QPointF(8.3, 15.2)});
  painter.setPen(QPen(Qt::white, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  painter.setBrush(Qt::white);
  painter.drawPolygon(triangle);
  painter.setPen(Line(kAmberDark, 0.9));
  painter.setBrush(kAmber);
  painter.drawPolygon(triangle);
  painter.setPen(Line(kOutline, 1.3));
  painter.drawLine(QPointF(12, 10.2), QPointF(12, 12.4));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kOutline);
  painter.drawEllipse(QPointF(12, 14), 0.7, 0.7);
}

// A pencil lying from the lower left to the upper right.
void DrawPencil(QPainter& painter) {
  painter.save();
  painter.translate(8, 8);
  // Turning by −45 degrees lays the pencil's axis on the diagonal, with the tip at x −9 pointing
  // to the lower left.
  painter.rotate(-45);
  painter.setPen(Line(kOutline, 0.9));
  painter.setBrush(kWood);
  painter.drawPolygon(QPolygonF({QPointF(-9, 0), QPointF(-5.6, -1.9), QPointF(-5.6, 1.9)}));
  QLinearGradient body(0, -1.9, 0, 1.9);
  body.setColorAt(0, kAmber.lighter(120));
  body.setColorAt(1, kAmber.darker(115));
  painter.setBrush(body);
  painter.drawRect(QRectF(-5.6, -1.9, 10.4, 3.8));
  painter.setBrush(kMetalDark);
  painter.drawRect(QRectF(4.8, -1.9, 1.3, 3.8));
  painter.setBrush(kEraser);
  painter.drawRoundedRect(QRectF(6.1, -1.9, 2.1, 3.8), 0.8, 0.8);
  painter.setPen(Qt::NoPen);
  painter.setBrush(kOutline);
  // The graphite point covers the last 1.4 units of the wooden cone drawn first.
  painter.drawPolygon(QPolygonF({QPointF(-9, 0), QPointF(-7.6, -0.8), QPointF(-7.6, 0.8)}));
  painter.restore();
}

// A red cross.
void DrawDelete(QPainter& painter) {
  // Each stroke is drawn wide and dark, then narrower and red, leaving a dark border of (4.2 −
  // 2.4) / 2 = 0.9 units on each side.
  for (const QPen& pen : {Line(kRedDark, 4.2), Line(kRed, 2.4)}) {
    painter.setPen(pen);
    painter.drawLine(QPointF(4, 4), QPointF(12, 12));
    painter.drawLine(QPointF(12, 4), QPointF(4, 12));
  }
}

// A golden key, its ring to the upper left.
void DrawKey(QPainter& painter) {
  painter.save();
  painter.translate(8, 8);
  painter.rotate(45);
  // Path operations flatten curves coarsely: build the key 20 times larger and shrink it.
  QPainterPath key;
  key.addEllipse(QPointF(-92, 0), 66, 66);
  key.addRect(QRectF(-36, -22, 188, 44));
  key.addRect(QRectF(88, 10, 28, 52));
  key.addRect(QRectF(128, 10, 24, 40));
  QPainterPath hole;
  hole.addEllipse(QPointF(-110, 0), 22, 22);
  // simplified merges the ring and the rectangles into one outline before the hole is cut, so
  // their shared edges are not stroked as lines.
  key = key.simplified().subtracted(hole);
  // Scaling by 0.05 undoes the 20 times: the ring's radius 66 becomes 3.3, the span of the gold
  // gradient below.
  key = QTransform::fromScale(0.05, 0.05).map(key);
  QLinearGradient gold(0, -3.3, 0, 3.3);
  gold.setColorAt(0, kAmber.lighter(125));
  gold.setColorAt(1, kAmber.darker(110));
  painter.setPen(Line(kAmberDark, 0.9));
  painter.setBrush(gold);
  painter.drawPath(key);
  painter.restore();
}

// A web page: a sheet with a folded corner, a title, a picture and lines of text.
void DrawPage(QPainter& painter) {
  QPainterPath sheet;
  // The sheet's outline cuts the upper right corner from (9.5, 1.5) to (12.5, 4.5); the triangle
  // drawn next fills it as the fold.
  sheet.moveTo(3.5, 1.5);
  sheet.lineTo(9.5, 1.5);
  sheet.lineTo(12.5, 4.5);
  sheet.lineTo(12.5, 14.5);
  sheet.lineTo(3.5, 14.5);
  sheet.closeSubpath();
  painter.setPen(Line(kOutline));
  painter.setBrush(Qt::white);
  painter.drawPath(sheet);
  painter.setBrush(kMetalDark);
  painter.drawPolygon(QPolygonF({QPointF(9.5, 1.5), QPointF(9.5, 4.5), QPointF(12.5, 4.5)}));

  painter.setPen(Line(kBlue, 1.1));
  painter.drawLine(QPointF(5.3, 3.6), QPointF(7.8, 3.6));
  painter.setPen(Qt::NoPen);
  painter.setBrush(kBlueLight);
  painter.drawRect(QRectF(5, 6, 3.2, 3));
  painter.setPen(Line(kTextLine, 1.0));
  painter.drawLine(QPointF(9.4, 6.6), QPointF(10.8, 6.6));
  painter.drawLine(QPointF(9.4, 8.5), QPointF(10.8, 8.5));
  painter.drawLine(QPointF(5.3, 10.8), QPointF(10.8, 10.8));
  painter.drawLine(QPointF(5.3, 12.7), QPointF(9.5, 12.7));
}

// A video window of a page: a screen on a stand, playing when the applet shows a camera.
void DrawApplet(QPainter& painter, bool bound) {
  // The stand is drawn first, so the screen's frame covers its top.
  painter.setPen(Line(kOutline, 1.4));
  painter.drawLine(QPointF(8, 12.5), QPointF(8, 14.2));
  painter.drawLine(QPointF(5.5, 14.5), QPointF(10.5, 14.5));
  painter.setPen(Line(kOutline));
  painter.setBrush(kMetalLight);
  painter.drawRoundedRect(QRectF(1.5, 2.5, 13, 10), 1.2, 1.2);
  painter.setPen(Qt::NoPen);
  // A bound applet shows a blue screen with a white play triangle; an unbound one a grey screen
  // with a grey triangle.
  if (bound) {
    QLinearGradient screen(0, 4, 0, 11);
    screen.setColorAt(0, kBlue);
    screen.setColorAt(1, kBlueDark);
    painter.setBrush(screen);
  } else {
    painter.setBrush(QColor(0xd2, 0xda, 0xe2));
  }
  painter.drawRect(QRectF(3, 4, 10, 7));
  painter.setBrush(bound ? QColor(Qt::white) : kTextLine);
  painter.drawPolygon(QPolygonF({QPointF(6.6, 5.4), QPointF(10.2, 7.5), QPointF(6.6, 9.6)}));
}

// A thick arrow pointing right, centred in `box`.
void DrawArrowRight(QPainter& painter, const QRectF& box) {
  // Every measure follows the box's height: for the decoration's 17 high box the shaft reaches
  // 2.72 each side of the middle, the head 6.8, and the head starts 7.65 before the right edge.
  const qreal middle = box.center().y();
  const qreal shaft = box.height() * 0.16;
  const qreal head = box.height() * 0.4;
  const qreal headStart = box.right() - box.height() * 0.45;
  const QPolygonF arrow({QPointF(box.left(), middle - shaft), QPointF(headStart, middle - shaft),
                         QPointF(headStart, middle - head), QPointF(box.right(), middle),
                         QPointF(headStart, middle + head), QPointF(headStart, middle + shaft),
                         QPointF(box.left(), middle + shaft)});
  QLinearGradient fill(0, box.top(), 0, box.bottom());
  fill.setColorAt(0, kBlueLight);
  fill.setColorAt(1, kBlue);
  painter.setPen(Line(kBlueDark));
  painter.setBrush(fill);
  painter.drawPolygon(arrow);
}

// Waves spreading from `origin` to the right and a little downwards, the way the camera looks:
// the picture of a broadcast.
void DrawBroadcast(QPainter& painter, QPointF origin, qreal firstRadius, qreal step, qreal width,
                   QColor color) {
  painter.setBrush(Qt::NoBrush);
  // Three arcs with radii first, first + step and first + 2 × step, their alpha fading 0.9, 0.65,
  // 0.4.
  for (int wave = 0; wave < 3; ++wave) {
    const qreal radius = firstRadius + wave * step;
    color.setAlphaF(0.9 - wave * 0.25);
    painter.setPen(Line(color, width));
    // Angles are in sixteenths of a degree: the arc starts 56 degrees below the horizontal and
    // runs 80 degrees to 24 above it.
    painter.drawArc(QRectF(origin.x() - radius, origin.y() - radius, 2 * radius, 2 * radius),
                    -56 * 16, 80 * 16);
  }
}

}  // namespace

QPixmap Greyed(const QPixmap& picture) {
  // An ARGB32 copy makes each scan line an array of QRgb that can be rewritten in place.
  QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      // Lighter and half transparent, so that a disabled button reads as unavailable.
      const int grey = 110 + qGray(line[x]) / 2;
      // Grey maps 0 to 255 onto 110 to 237 (black gives 110, white 110 + 127 = 237), and alpha is
      // scaled by 0.55 in integers (255 × 11 / 20 = 140).
      line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) * 11 / 20);
    }
  }
  QPixmap greyed = QPixmap::fromImage(image);
  // The source's device pixel ratio is set again, so the greyed pixmap keeps its logical size.
  greyed.setDevicePixelRatio(picture.devicePixelRatio());
  return greyed;
}

namespace {

// The tree pictures, each painted once and shared by every node that shows it. They go
// when the application does, before the painting system they need.
struct TreeIcons {
  // Three icons per tree, one for each image index 0 to 2.
  std::array<QIcon, 3> cameraTree;
  std::array<QIcon, 3> pageTree;
};

// A function-local pointer, so the cache is made on first need and the post routine can set it
// back to null.
TreeIcons*& TreeIconCache() {
  static TreeIcons* icons = nullptr;
  return icons;
}

TreeIcons& Icons() {
  TreeIcons*& icons = TreeIconCache();
  if (icons == nullptr) {
    icons = new TreeIcons;
    // The pointer goes back to null after the delete, so a later Icons call makes a fresh cache
    // instead of reading a freed one.
    qAddPostRoutine([] {
      delete TreeIconCache();
      TreeIconCache() = nullptr;
    });
  }
  return *icons;
}

QIcon Cached(QIcon& icon, int index, QIcon (*paint)(int)) {
  // A null slot means not painted yet; the icon is stored through the reference, and later calls
  // return the stored one, which QIcon's implicit sharing makes cheap to copy.
  if (icon.isNull()) icon = paint(index);
  return icon;
}

// Index 0 is the server, 1 the camera, 2 the server with the warning badge.
QIcon PaintCameraTreeNode(int imageIndex) {
  switch (imageIndex) {
    case 0:
      return IconOf(DrawServer);
    case 1:
      return IconOf([](QPainter& painter) { DrawCamera(painter); });
    case 2:
      return IconOf([](QPainter& painter) {
        DrawServer(painter);
        DrawWarningBadge(painter);
      });
  }
  return QIcon();
}

}  // namespace

QIcon CameraTreeNode(int imageIndex) {
  // Range is checked before indexing the three-slot array, so −1 or 3 give a null icon without
  // touching the cache.
  if (imageIndex < 0 || imageIndex > 2) return QIcon();
  return Cached(Icons().cameraTree[static_cast<size_t>(imageIndex)], imageIndex,
                PaintCameraTreeNode);
}

// The indices are the picture numbers in the camera pane's tool buttons: 0 add server, 1 edit, 2
// delete, 3 add camera, 4 account.
QIcon ConfigurationAction(int pictureIndex) {
  switch (pictureIndex) {
    case 0:
      return IconOf([](QPainter& painter) {
        DrawServer(painter);
        DrawPlusBadge(painter);
      });
    case 1:
      return IconOf(DrawPencil);
    case 2:
      return IconOf(DrawDelete);
    case 3:
      return IconOf([](QPainter& painter) {
        DrawCamera(painter);
        DrawPlusBadge(painter);
      });
    case 4:
      return IconOf(DrawKey);
  }
  return QIcon();
}

// Index 0 is the page, 1 the bound applet with the check badge, 2 the unbound applet.
QIcon PaintPageTreeNode(int imageIndex) {
  switch (imageIndex) {
    case 0:
      return IconOf(DrawPage);
    case 1:
      return IconOf([](QPainter& painter) {
        DrawApplet(painter, true);
        DrawCheckBadge(painter);
      });
    case 2:
      return IconOf([](QPainter& painter) { DrawApplet(painter, false); });
  }
  return QIcon();
}

QIcon PageTreeNode(int imageIndex) {
  if (imageIndex < 0 || imageIndex > 2) return QIcon();
  return Cached(Icons().pageTree[static_cast<size_t>(imageIndex)], imageIndex, PaintPageTreeNode);
}

// Index 0 is the page pane's add button, 1 its edit button.
QIcon PageAction(int pictureIndex) {
  switch (pictureIndex) {
    case 0:
      return IconOf([](QPainter& painter) {
        DrawPage(painter);
        DrawPlusBadge(painter);
      });
    case 1:
      return IconOf(DrawPencil);
  }
  return QIcon();
}

QPixmap HeaderPicture() {
  return Paint(QSize(169, 67), [](QPainter& painter) {
    // The panel behind it is white: a light glow behind the camera fades into it.
    painter.fillRect(QRect(0, 0, 169, 67), Qt::white);
    // The glow is centred on the camera at (34, 34), fading to the panel's white within 52 pixels.
    QRadialGradient glow(QPointF(34, 34), 52);
    glow.setColorAt(0, QColor(0xe2, 0xee, 0xfa));
    glow.setColorAt(1, Qt::white);
    painter.fillRect(QRect(0, 0, 169, 67), glow);

    painter.save();
    painter.translate(4, 6);
    painter.scale(3.3, 3.3);
    DrawCameraFacingRight(painter, 0.45);
    painter.restore();
    // The waves start at (51, 34), just right of the camera, with radii 8, 15 and 22.
    DrawBroadcast(painter, QPointF(51, 34), 8, 7, 2.4, kBlue);

    // A browser window showing the camera's picture.
    const QRectF window(92.5, 10.5, 70, 46);
    painter.setPen(Line(kOutline));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(window, 3, 3);
    QPainterPath titleBar;
    titleBar.addRoundedRect(window, 3, 3);
    // The rounded window cut to its top 8 units gives a title bar with rounded upper corners and a
    // straight lower edge.
    titleBar = titleBar.intersected(QPainterPath([&] {
      QPainterPath top;
      top.addRect(QRectF(window.left(), window.top(), window.width(), 8));
      return top;
    }()));
    painter.setBrush(kBlue);
    painter.drawPath(titleBar);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Qt::white);
    for (int dot = 0; dot < 3; ++dot) {
      // Three dots 5 units apart, counted leftwards from the right edge.
      painter.drawEllipse(QPointF(window.right() - 5 - dot * 5, window.top() + 4), 1.3, 1.3);
    }
    QLinearGradient screen(0, 23, 0, 51);
    screen.setColorAt(0, kBlue);
    screen.setColorAt(1, kBlueDark);
    painter.setBrush(screen);
    painter.drawRect(QRectF(98, 23, 36, 28));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygonF({QPointF(112, 31), QPointF(121, 37), QPointF(112, 43)}));
    painter.setPen(Line(kTextLine, 2));
    for (int line = 0; line < 4; ++line) {
      painter.drawLine(QPointF(139, 26 + line * 7), QPointF(line == 3 ? 150 : 157, 26 + line * 7));
    }
  });
}

// Index 0 is the camera scaled 20 / 16 in a 21 by 22 pixmap, 1 the arrow in a 21 by 20 pixmap.
QPixmap Decoration(int index) {
  switch (index) {
    case 0:
      return Paint(QSize(21, 22), [](QPainter& painter) {
        painter.translate(0.5, 1);
        painter.scale(20 / 16.0, 20 / 16.0);
        DrawCameraFacingRight(painter);
      });
    case 1:
      return Paint(QSize(21, 20),
                   [](QPainter& painter) { DrawArrowRight(painter, QRectF(1.5, 1.5, 18, 17)); });
  }
  return QPixmap();
}

QPixmap AboutBackground() {
  return Paint(QSize(460, 214), [](QPainter& painter) {
    QLinearGradient sky(0, 0, 0, 214);
    sky.setColorAt(0, QColor(0xf4, 0xf8, 0xfc));
    sky.setColorAt(1, QColor(0xd3, 0xe2, 0xf1));
    painter.fillRect(QRect(0, 0, 460, 214), sky);
    QRadialGradient glow(QPointF(110, 100), 140);
    glow.setColorAt(0, QColor(255, 255, 255, 210));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    painter.fillRect(QRect(0, 0, 460, 214), glow);

    painter.save();
    painter.translate(14, 22);
    painter.scale(11, 11);
    // Scale 11 with line width 0.18 gives outlines of about 2 pixels.
    DrawCameraFacingRight(painter, 0.18);
    painter.restore();
    // Radii 24, 42 and 60, wider than the header's for the larger picture.
    DrawBroadcast(painter, QPointF(166, 115), 24, 18, 5, kBlueLight.darker(105));

    // A light, quiet field for the texts of the right-hand column.
    painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
    painter.setBrush(QColor(255, 255, 255, 150));
    // The half-transparent panel covers the right-hand column from x 254.5 to 453.5.
    painter.drawRoundedRect(QRectF(254.5, 10.5, 199, 192), 8, 8);
  });
}

// The program icon gets the sizes 64, 128 and 256 beyond those of the other icons.
QIcon ProgramIcon() {
  return IconOf(
      [](QPainter& painter) {
        QLinearGradient tile(0, 0, 0, 16);
        tile.setColorAt(0, kBlue.lighter(115));
        tile.setColorAt(1, kBlueDark);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tile);
        painter.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
        // Shrinking by 0.8 and shifting by 1.6 centres the camera in the tile: 1.6 + 16 × 0.8 +
        // 1.6 = 16.
        painter.translate(1.6, 1.6);
        painter.scale(0.8, 0.8);
        DrawCameraFacingRight(painter, 0.9);
      },
      {16, 24, 32, 48, 64, 128, 256});
}

}  // namespace pictures
