#pragma once

#include <QByteArray>
#include <QIcon>
#include <QPixmap>
#include <optional>

// Windows image files made from the configurator's painted pictures, for its resource
// script. The bytes depend on the pixels alone (no time, no path), so the same pictures
// always give the same files.
namespace resourceimages {

// The .ico file of every picture `icon` holds in `mode`, smallest first. Each entry is a
// 32-bit BGRA picture with straight alpha and its AND mask (set where a pixel is fully
// transparent), bottom-up, as every Windows version and Wine read it; a 256 pixel
// picture is stored the same way, not as PNG, so no compressor's version shows in the
// bytes. Nothing when the icon holds no picture in `mode`, or one that is not square or
// is larger than 256 pixels.
std::optional<QByteArray> IconFile(const QIcon& icon, QIcon::Mode mode);

// The .bmp file of `picture`: BITMAPINFOHEADER, 32 bits, BI_RGB, bottom-up rows of BGRA
// with premultiplied alpha in the fourth byte. LoadImage with LR_CREATEDIBSECTION keeps
// that byte, and AlphaBlend with AC_SRC_ALPHA takes it as it is; an opaque picture draws
// the same with BitBlt. Nothing for a null picture.
std::optional<QByteArray> BitmapFile(const QPixmap& picture);

}  // namespace resourceimages
