/*
 * Owns one resource bitmap and draws it scaled with per-pixel alpha; Load replaces any earlier
 * bitmap and records the size that Draw takes as its whole source rectangle.
 */
#include "winconfigurator/picture.h"

Picture::~Picture() {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
}

bool Picture::Load(HINSTANCE instance, int id) {
  if (bitmap_ != nullptr) DeleteObject(bitmap_);
  // A DIB section keeps the alpha channel that AlphaBlend needs.
  bitmap_ = static_cast<HBITMAP>(
      LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
  // Reset before the check, so a failed load leaves a zero size alongside a null bitmap.
  size_ = {};
  if (bitmap_ == nullptr) return false;
  BITMAP description{};
  GetObjectW(bitmap_, sizeof description, &description);
  size_ = {description.bmWidth, description.bmHeight};
  return true;
}

void Picture::Draw(HDC context, const RECT& bounds) const {
  if (bitmap_ == nullptr) return;
  HDC source = CreateCompatibleDC(context);
  HGDIOBJ previous = SelectObject(source, bitmap_);
  const BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
  SetStretchBltMode(context, HALFTONE);
  AlphaBlend(context, bounds.left, bounds.top, bounds.right - bounds.left,
             bounds.bottom - bounds.top, source, 0, 0, size_.cx, size_.cy, blend);
  // The bitmap is selected out again before the memory DC is deleted.
  SelectObject(source, previous);
  DeleteDC(source);
}
