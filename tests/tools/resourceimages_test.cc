#include "tools/windowspictures/resourceimages.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QSize>
#include <cstdint>
#include <vector>

#include "configurator/pictures.h"

namespace {

// A picture whose every pixel differs from its neighbours: colours that tell the corners
// apart, and alphas from fully transparent through half to opaque.
QPixmap Pattern(QSize size, int seed) {
  QImage image(size, QImage::Format_ARGB32);
  for (int y = 0; y < size.height(); ++y) {
    for (int x = 0; x < size.width(); ++x) {
      const int alpha = (x + y + seed) % 4 == 0 ? 0 : (x * 37 + y * 11 + seed * 50) % 256;
      image.setPixel(x, y, qRgba((x * 7 + seed) % 256, (y * 5) % 256, (x + y) * 3 % 256, alpha));
    }
  }
  return QPixmap::fromImage(image);
}

uint32_t ReadLong(const QByteArray& bytes, qsizetype offset) {
  uint32_t value = 0;
  for (int index = 3; index >= 0; --index) {
    value = value << 8 | static_cast<uint8_t>(bytes[offset + index]);
  }
  return value;
}

uint16_t ReadWord(const QByteArray& bytes, qsizetype offset) {
  return static_cast<uint16_t>(static_cast<uint8_t>(bytes[offset]) |
                               static_cast<uint8_t>(bytes[offset + 1]) << 8);
}

// The pictures of an .ico file, as Qt's own reader of the format takes them.
std::vector<QImage> DecodeIcon(const QByteArray& file) {
  QBuffer buffer;
  buffer.setData(file);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  for (int index = 0; index < reader.imageCount(); ++index) {
    if (!reader.jumpToImage(index)) break;
    images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32));
  }
  return images;
}

void ExpectSamePixels(const QImage& actual, const QImage& expected, const char* what) {
  ASSERT_EQ(actual.size(), expected.size()) << what;
  for (int y = 0; y < expected.height(); ++y) {
    for (int x = 0; x < expected.width(); ++x) {
      ASSERT_EQ(actual.pixel(x, y), expected.pixel(x, y)) << what << " at " << x << "," << y;
    }
  }
}

TEST(IconFileTest, HoldsEveryPictureOfTheModeWithAlphaAndMask) {
  const std::vector<int> sides = {16, 24, 256};
  QIcon icon;
  // Added largest first: the file lists them smallest first all the same.
  for (auto side = sides.rbegin(); side != sides.rend(); ++side) {
    icon.addPixmap(Pattern(QSize(*side, *side), 1), QIcon::Normal);
    icon.addPixmap(Pattern(QSize(*side, *side), 2), QIcon::Disabled);
  }
  for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled}) {
    const std::optional<QByteArray> file = resourceimages::IconFile(icon, mode);
    ASSERT_TRUE(file.has_value());
    const std::vector<QImage> images = DecodeIcon(*file);
    ASSERT_EQ(images.size(), sides.size());
    for (size_t index = 0; index < sides.size(); ++index) {
      const QSize size(sides[index], sides[index]);
      const QImage expected =
          icon.pixmap(size, 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
      ExpectSamePixels(images[index], expected, mode == QIcon::Normal ? "normal" : "disabled");

      // The AND mask, which Qt's reader passes over for 32-bit pictures: one bit a pixel,
      // bottom-up, rows padded to four bytes, set where the pixel is fully transparent.
      const qsizetype entry = 6 + 16 * static_cast<qsizetype>(index);
      EXPECT_EQ(static_cast<uint8_t>((*file)[entry]), sides[index] % 256);
      const qsizetype image = ReadLong(*file, entry + 12);
      ASSERT_EQ(ReadLong(*file, image + 8), 2u * sides[index]);
      const int side = sides[index];
      const qsizetype mask = image + 40 + side * side * 4;
      const int rowBytes = (side + 31) / 32 * 4;
      ASSERT_EQ(ReadLong(*file, entry + 8), 40u + side * side * 4 + rowBytes * side);
      for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
          const auto byte = static_cast<uint8_t>((*file)[mask + (side - 1 - y) * rowBytes + x / 8]);
          const bool set = (byte & (0x80 >> (x % 8))) != 0;
          ASSERT_EQ(set, qAlpha(expected.pixel(x, y)) == 0) << side << " px at " << x << "," << y;
        }
      }
    }
  }
}

TEST(IconFileTest, ProgramIconKeepsEveryPaintedSide) {
  const QIcon icon = pictures::ProgramIcon();
  const std::optional<QByteArray> file = resourceimages::IconFile(icon, QIcon::Normal);
  ASSERT_TRUE(file.has_value());
  const std::vector<QImage> images = DecodeIcon(*file);
  const std::vector<int> sides = {16, 24, 32, 48, 64, 128, 256};
  ASSERT_EQ(images.size(), sides.size());
  for (size_t index = 0; index < sides.size(); ++index) {
    const QSize size(sides[index], sides[index]);
    ExpectSamePixels(images[index],
                     icon.pixmap(size, 1.0).toImage().convertToFormat(QImage::Format_ARGB32),
                     "program icon");
  }
}

TEST(IconFileTest, RefusesWhatAnIconCannotHold) {
  QIcon notSquare;
  notSquare.addPixmap(Pattern(QSize(16, 15), 0));
  QIcon tooLarge;
  tooLarge.addPixmap(Pattern(QSize(16, 16), 0));
  tooLarge.addPixmap(Pattern(QSize(512, 512), 0));
  QIcon normalOnly;
  normalOnly.addPixmap(Pattern(QSize(16, 16), 0), QIcon::Normal);
  EXPECT_FALSE(resourceimages::IconFile(QIcon(), QIcon::Normal).has_value());
  EXPECT_FALSE(resourceimages::IconFile(notSquare, QIcon::Normal).has_value());
  EXPECT_FALSE(resourceimages::IconFile(tooLarge, QIcon::Normal).has_value());
  EXPECT_FALSE(resourceimages::IconFile(normalOnly, QIcon::Disabled).has_value());
}

TEST(BitmapFileTest, KeepsPremultipliedPixelsBottomUp) {
  // Not square, so that width and height cannot be taken for one another.
  const QPixmap picture = Pattern(QSize(7, 3), 3);
  const std::optional<QByteArray> file = resourceimages::BitmapFile(picture);
  ASSERT_TRUE(file.has_value());
  ASSERT_EQ(file->left(2), QByteArray("BM"));
  ASSERT_EQ(ReadLong(*file, 2), static_cast<uint32_t>(file->size()));
  const uint32_t pixels = ReadLong(*file, 10);
  EXPECT_EQ(ReadLong(*file, 14), 40u);  // BITMAPINFOHEADER
  EXPECT_EQ(ReadLong(*file, 18), 7u);
  EXPECT_EQ(ReadLong(*file, 22), 3u);  // positive: bottom-up
  EXPECT_EQ(ReadWord(*file, 28), 32);
  EXPECT_EQ(ReadLong(*file, 30), 0u);  // BI_RGB
  ASSERT_EQ(file->size(), pixels + 7 * 3 * 4);

  const QImage expected = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  for (int y = 0; y < 3; ++y) {
    for (int x = 0; x < 7; ++x) {
      const qsizetype at = pixels + ((2 - y) * 7 + x) * 4;
      // pixel() would give straight alpha: the scanline holds what the file should.
      const QRgb want = reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
      const auto byte = [&](int index) { return static_cast<uint8_t>((*file)[at + index]); };
      EXPECT_EQ(byte(0), qBlue(want)) << x << "," << y;
      EXPECT_EQ(byte(1), qGreen(want)) << x << "," << y;
      EXPECT_EQ(byte(2), qRed(want)) << x << "," << y;
      EXPECT_EQ(byte(3), qAlpha(want)) << x << "," << y;
    }
  }
  EXPECT_FALSE(resourceimages::BitmapFile(QPixmap()).has_value());
}

}  // namespace
