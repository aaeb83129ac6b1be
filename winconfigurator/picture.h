#pragma once

#include <windows.h>

// A bitmap of the program's resources, 32 bits a pixel with premultiplied alpha, drawn
// blended over what lies beneath it.
class Picture {
 public:
  Picture() = default;
  ~Picture();
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  // Loads the bitmap resource `id` of `instance`; false when it is not there.
  bool Load(HINSTANCE instance, int id);
  bool loaded() const { return bitmap_ != nullptr; }
  // The size it was drawn at, at 96 dots per inch.
  SIZE size() const { return size_; }
  // Draws it stretched to `bounds`; nothing when it is not loaded.
  void Draw(HDC context, const RECT& bounds) const;

 private:
  HBITMAP bitmap_ = nullptr;
  SIZE size_{};
};
