// The numeric IDs of the configurator's pictures in pictures.rc, for the resource
// script and for C++.
// Written by tools/windowspictures from the pictures the Qt configurator paints
// (configurator/pictures.cpp); do not edit. To write them anew:
//   cmake --build build --target windows_pictures
// Within a group the IDs follow the picture's index, so that the group's first ID plus
// the index names a picture; the tree indexes are CameraTreeImage and PageTreeImage of
// configurator/treepictures.h. A _DISABLED icon is the greyed copy a disabled toolbar
// button shows, for the toolbar's disabled image list.
#ifndef WINCONFIGURATOR_PICTURES_PICTUREIDS_H_
#define WINCONFIGURATOR_PICTURES_PICTUREIDS_H_

#define IDI_PROGRAM                         1    // the program's icon, 16 to 256 pixels

#define IDI_CAMERA_TREE_0                   101  // kServerWithAccount: a server with login and password
#define IDI_CAMERA_TREE_1                   102  // kCameraImage: a camera
#define IDI_CAMERA_TREE_2                   103  // kServerWithoutAccount: a server lacking one of them

#define IDI_PAGE_TREE_0                     111  // kPageImage: a page
#define IDI_PAGE_TREE_1                     112  // kBoundAppletImage: an applet bound to a camera
#define IDI_PAGE_TREE_2                     113  // kUnboundAppletImage: an applet not bound

#define IDI_CONFIGURATION_ACTION_0          201  // add server
#define IDI_CONFIGURATION_ACTION_1          202  // edit
#define IDI_CONFIGURATION_ACTION_2          203  // delete
#define IDI_CONFIGURATION_ACTION_3          204  // add camera
#define IDI_CONFIGURATION_ACTION_4          205  // credentials

#define IDI_CONFIGURATION_ACTION_0_DISABLED 211  // add server, greyed
#define IDI_CONFIGURATION_ACTION_1_DISABLED 212  // edit, greyed
#define IDI_CONFIGURATION_ACTION_2_DISABLED 213  // delete, greyed
#define IDI_CONFIGURATION_ACTION_3_DISABLED 214  // add camera, greyed
#define IDI_CONFIGURATION_ACTION_4_DISABLED 215  // credentials, greyed

#define IDI_PAGE_ACTION_0                   221  // add pages
#define IDI_PAGE_ACTION_1                   222  // edit

#define IDI_PAGE_ACTION_0_DISABLED          231  // add pages, greyed
#define IDI_PAGE_ACTION_1_DISABLED          232  // edit, greyed

#define IDB_HEADER                          301  // the main window's header, 169 x 67, for a white panel

#define IDB_DECORATION_0                    311  // a camera, 21 x 22, on a transparent ground
#define IDB_DECORATION_1                    312  // an arrow towards the page tree, 21 x 20, on a transparent ground

#define IDB_ABOUT_BACKGROUND                321  // the About window's background, 460 x 214

#endif  // WINCONFIGURATOR_PICTURES_PICTUREIDS_H_
