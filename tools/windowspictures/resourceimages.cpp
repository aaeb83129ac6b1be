#include "tools/windowspictures/resourceimages.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace resourceimages {

namespace {

constexpr int kBitmapInfoHeaderSize = 40;
constexpr int kBitmapFileHeaderSize = 14;
constexpr int kIconDirectorySize = 6;
constexpr int kIconEntrySize = 16;
constexpr int kLargestIconSide = 256;

// The files are little-endian whatever machine writes them.
void AppendWord(QByteArray& bytes, uint16_t value) {
  bytes.append(static_cast<char>(value & 0xff));
  bytes.append(static_cast<char>(value >> 8));
}

void AppendLong(QByteArray& bytes, uint32_t value) {
  for (int shift = 0; shift < 32; shift += 8) {
    bytes.append(static_cast<char>((value >> shift) & 0xff));
  }
}

void AppendBitmapInfoHeader(QByteArray& bytes, int width, int height, uint32_t imageSize) {
  AppendLong(bytes, kBitmapInfoHeaderSize);
  AppendLong(bytes, static_cast<uint32_t>(width));
  // Positive: the rows run bottom-up, the order every reader of resources takes.
  AppendLong(bytes, static_cast<uint32_t>(height));
  AppendWord(bytes, 1);   // planes
  AppendWord(bytes, 32);  // bits per pixel
  AppendLong(bytes, 0);   // BI_RGB
  AppendLong(bytes, imageSize);
  AppendLong(bytes, 0);  // horizontal resolution: none stated
  AppendLong(bytes, 0);  // vertical resolution
  AppendLong(bytes, 0);  // colours used: all of 32 bits
  AppendLong(bytes, 0);  // important colours
}

// The picture's pixels as BGRA rows, the bottom row first. `image` is in one of the
// 32-bit ARGB formats; the format decides whether the alpha is straight or premultiplied.
void AppendBottomUpPixels(QByteArray& bytes, const QImage& image) {
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      bytes.append(static_cast<char>(qBlue(line[x])));
      bytes.append(static_cast<char>(qGreen(line[x])));
      bytes.append(static_cast<char>(qRed(line[x])));
      bytes.append(static_cast<char>(qAlpha(line[x])));
    }
  }
}

int MaskRowBytes(int width) { return (width + 31) / 32 * 4; }

// One bit a pixel, set where the pixel is fully transparent, for the readers that
// ignore the alpha; the rows are bottom-up and padded to 32 bits like the picture's.
void AppendAndMask(QByteArray& bytes, const QImage& image) {
  const int rowBytes = MaskRowBytes(image.width());
  for (int y = image.height() - 1; y >= 0; --y) {
    QByteArray row(rowBytes, '\0');
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(line[x]) == 0) row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
    }
    bytes.append(row);
  }
}

// An icon entry's picture: its header states twice the height, the picture and the mask.
QByteArray IconImage(const QImage& image) {
  const int side = image.width();
  const uint32_t pixelBytes = static_cast<uint32_t>(side * side * 4);
  const uint32_t maskBytes = static_cast<uint32_t>(MaskRowBytes(side) * side);
  QByteArray bytes;
  AppendBitmapInfoHeader(bytes, side, 2 * side, pixelBytes + maskBytes);
  AppendBottomUpPixels(bytes, image);
  AppendAndMask(bytes, image);
  return bytes;
}

}  // namespace

std::optional<QByteArray> IconFile(const QIcon& icon, QIcon::Mode mode) {
  QList<QSize> sizes = icon.availableSizes(mode);
  if (sizes.isEmpty()) return std::nullopt;
  std::sort(sizes.begin(), sizes.end(),
            [](QSize left, QSize right) { return left.width() < right.width(); });

  std::vector<QByteArray> images;
  for (QSize size : sizes) {
    if (size.width() != size.height() || size.width() < 1 || size.width() > kLargestIconSide) {
      return std::nullopt;
    }
    // At a ratio of one the icon gives the picture painted for this side, not a scaled one.
    const QImage image =
        icon.pixmap(size, 1.0, mode).toImage().convertToFormat(QImage::Format_ARGB32);
    if (image.size() != size) return std::nullopt;
    images.push_back(IconImage(image));
  }

  QByteArray bytes;
  AppendWord(bytes, 0);  // reserved
  AppendWord(bytes, 1);  // an icon, not a cursor
  AppendWord(bytes, static_cast<uint16_t>(images.size()));
  uint32_t offset = kIconDirectorySize + kIconEntrySize * static_cast<uint32_t>(images.size());
  for (size_t index = 0; index < images.size(); ++index) {
    const int side = sizes[static_cast<qsizetype>(index)].width();
    // A byte holds the side; 256 is written as 0.
    const char sideByte = static_cast<char>(side == kLargestIconSide ? 0 : side);
    bytes.append(sideByte);
    bytes.append(sideByte);
    bytes.append('\0');    // no palette
    bytes.append('\0');    // reserved
    AppendWord(bytes, 1);  // planes
    AppendWord(bytes, 32);
    AppendLong(bytes, static_cast<uint32_t>(images[index].size()));
    AppendLong(bytes, offset);
    offset += static_cast<uint32_t>(images[index].size());
  }
  for (const QByteArray& image : images) bytes.append(image);
  return bytes;
}

std::optional<QByteArray> BitmapFile(const QPixmap& picture) {
  if (picture.isNull()) return std::nullopt;
  const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const uint32_t pixelBytes = static_cast<uint32_t>(image.width() * image.height() * 4);
  const uint32_t pixelOffset = kBitmapFileHeaderSize + kBitmapInfoHeaderSize;

  QByteArray bytes;
  bytes.append("BM");
  AppendLong(bytes, pixelOffset + pixelBytes);
  AppendWord(bytes, 0);  // reserved
  AppendWord(bytes, 0);
  AppendLong(bytes, pixelOffset);
  AppendBitmapInfoHeader(bytes, image.width(), image.height(), pixelBytes);
  AppendBottomUpPixels(bytes, image);
  return bytes;
}

}  // namespace resourceimages
