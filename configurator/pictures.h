#pragma once

#include <QIcon>
#include <QPixmap>

// The configurator's pictures, painted by the program itself at run time, so the program
// carries no image files. Every icon holds 16, 24, 32 and 48 pixel pictures; its Disabled
// mode is a greyed copy of the normal one. Call only while a QGuiApplication exists.
namespace pictures {

// Camera tree nodes, by image index: 0 server with login and password, 1 camera,
// 2 server lacking one of them. Other indexes give a null icon.
QIcon CameraTreeNode(int imageIndex);

// Toolbar and menu pictures of the camera tree's actions, by picture index:
// 0 add server, 1 edit, 2 delete, 3 add camera, 4 credentials. Other indexes give a null icon.
QIcon ConfigurationAction(int pictureIndex);

// Page tree nodes, by image index: 0 page, 1 applet bound to a camera, 2 applet not bound.
// Other indexes give a null icon.
QIcon PageTreeNode(int imageIndex);

// Toolbar and menu pictures of the page tree's actions: 0 add pages, 1 edit.
// Other indexes give a null icon.
QIcon PageAction(int pictureIndex);

// The main window's header picture, 169 × 67, meant for a white panel.
QPixmap HeaderPicture();

// The small pictures between the two tree groups, on a transparent ground:
// 0 a camera (21 × 22), 1 an arrow pointing right, towards the page tree (21 × 20).
// Other indexes give a null pixmap.
QPixmap Decoration(int index);

// The About window's background, 460 × 214: a camera on the left and a calm, light
// area from x = 254 on for the bold texts.
QPixmap AboutBackground();

// The program's window icon, 16 to 256 pixels.
QIcon ProgramIcon();

// A greyed copy of `picture`, as disabled buttons show it.
QPixmap Greyed(const QPixmap& picture);

}  // namespace pictures
