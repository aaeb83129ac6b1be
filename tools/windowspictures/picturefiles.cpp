#include "tools/windowspictures/picturefiles.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <optional>

#include "configurator/pictures.h"
#include "tools/windowspictures/resourceimages.h"

namespace picturefiles {

namespace {

enum class Source {
  kProgramIcon,
  kCameraTreeNode,
  kPageTreeNode,
  kConfigurationAction,
  kPageAction,
  kHeaderPicture,
  kDecoration,
  kAboutBackground,
};

// A toolbar's disabled image list takes the greyed copies the Qt window shows, rather
// than the flat grey Windows would make of the pictures by itself.
enum class Look { kNormal, kDisabled };

struct Resource {
  const char* file;
  const char* id;
  int number;
  Source source;
  int index;
  Look look;
  const char* meaning;
};

// Within a group the numbers follow the picture's index, so that the group's first ID
// plus an index names a picture. The program's icon has the lowest number: Explorer
// shows the executable with it.
const Resource kResources[] = {
    {"program.ico", "IDI_PROGRAM", 1, Source::kProgramIcon, 0, Look::kNormal,
     "the program's icon, 16 to 256 pixels"},

    {"camera_tree_0.ico", "IDI_CAMERA_TREE_0", 101, Source::kCameraTreeNode, 0, Look::kNormal,
     "kServerWithAccount: a server with login and password"},
    {"camera_tree_1.ico", "IDI_CAMERA_TREE_1", 102, Source::kCameraTreeNode, 1, Look::kNormal,
     "kCameraImage: a camera"},
    {"camera_tree_2.ico", "IDI_CAMERA_TREE_2", 103, Source::kCameraTreeNode, 2, Look::kNormal,
     "kServerWithoutAccount: a server lacking one of them"},

    {"page_tree_0.ico", "IDI_PAGE_TREE_0", 111, Source::kPageTreeNode, 0, Look::kNormal,
     "kPageImage: a page"},
    {"page_tree_1.ico", "IDI_PAGE_TREE_1", 112, Source::kPageTreeNode, 1, Look::kNormal,
     "kBoundAppletImage: an applet bound to a camera"},
    {"page_tree_2.ico", "IDI_PAGE_TREE_2", 113, Source::kPageTreeNode, 2, Look::kNormal,
     "kUnboundAppletImage: an applet not bound"},

    {"configuration_action_0.ico", "IDI_CONFIGURATION_ACTION_0", 201, Source::kConfigurationAction,
     0, Look::kNormal, "add server"},
    {"configuration_action_1.ico", "IDI_CONFIGURATION_ACTION_1", 202, Source::kConfigurationAction,
     1, Look::kNormal, "edit"},
    {"configuration_action_2.ico", "IDI_CONFIGURATION_ACTION_2", 203, Source::kConfigurationAction,
     2, Look::kNormal, "delete"},
    {"configuration_action_3.ico", "IDI_CONFIGURATION_ACTION_3", 204, Source::kConfigurationAction,
     3, Look::kNormal, "add camera"},
    {"configuration_action_4.ico", "IDI_CONFIGURATION_ACTION_4", 205, Source::kConfigurationAction,
     4, Look::kNormal, "credentials"},

    {"configuration_action_0_disabled.ico", "IDI_CONFIGURATION_ACTION_0_DISABLED", 211,
     Source::kConfigurationAction, 0, Look::kDisabled, "add server, greyed"},
    {"configuration_action_1_disabled.ico", "IDI_CONFIGURATION_ACTION_1_DISABLED", 212,
     Source::kConfigurationAction, 1, Look::kDisabled, "edit, greyed"},
    {"configuration_action_2_disabled.ico", "IDI_CONFIGURATION_ACTION_2_DISABLED", 213,
     Source::kConfigurationAction, 2, Look::kDisabled, "delete, greyed"},
    {"configuration_action_3_disabled.ico", "IDI_CONFIGURATION_ACTION_3_DISABLED", 214,
     Source::kConfigurationAction, 3, Look::kDisabled, "add camera, greyed"},
    {"configuration_action_4_disabled.ico", "IDI_CONFIGURATION_ACTION_4_DISABLED", 215,
     Source::kConfigurationAction, 4, Look::kDisabled, "credentials, greyed"},

    {"page_action_0.ico", "IDI_PAGE_ACTION_0", 221, Source::kPageAction, 0, Look::kNormal,
     "add pages"},
    {"page_action_1.ico", "IDI_PAGE_ACTION_1", 222, Source::kPageAction, 1, Look::kNormal, "edit"},

    {"page_action_0_disabled.ico", "IDI_PAGE_ACTION_0_DISABLED", 231, Source::kPageAction, 0,
     Look::kDisabled, "add pages, greyed"},
    {"page_action_1_disabled.ico", "IDI_PAGE_ACTION_1_DISABLED", 232, Source::kPageAction, 1,
     Look::kDisabled, "edit, greyed"},

    {"header.bmp", "IDB_HEADER", 301, Source::kHeaderPicture, 0, Look::kNormal,
     "the main window's header, 169 x 67, for a white panel"},

    {"decoration_0.bmp", "IDB_DECORATION_0", 311, Source::kDecoration, 0, Look::kNormal,
     "a camera, 21 x 22, on a transparent ground"},
    {"decoration_1.bmp", "IDB_DECORATION_1", 312, Source::kDecoration, 1, Look::kNormal,
     "an arrow towards the page tree, 21 x 20, on a transparent ground"},

    {"about_background.bmp", "IDB_ABOUT_BACKGROUND", 321, Source::kAboutBackground, 0,
     Look::kNormal, "the About window's background, 460 x 214"},
};

enum class Kind { kIcon, kBitmap };

Kind KindOf(Source source) {
  switch (source) {
    case Source::kHeaderPicture:
    case Source::kDecoration:
    case Source::kAboutBackground:
      return Kind::kBitmap;
    default:
      return Kind::kIcon;
  }
}

QIcon IconOf(const Resource& resource) {
  switch (resource.source) {
    case Source::kProgramIcon:
      return pictures::ProgramIcon();
    case Source::kCameraTreeNode:
      return pictures::CameraTreeNode(resource.index);
    case Source::kPageTreeNode:
      return pictures::PageTreeNode(resource.index);
    case Source::kConfigurationAction:
      return pictures::ConfigurationAction(resource.index);
    case Source::kPageAction:
      return pictures::PageAction(resource.index);
    default:
      return QIcon();
  }
}

QPixmap PixmapOf(const Resource& resource) {
  switch (resource.source) {
    case Source::kHeaderPicture:
      return pictures::HeaderPicture();
    case Source::kDecoration:
      return pictures::Decoration(resource.index);
    case Source::kAboutBackground:
      return pictures::AboutBackground();
    default:
      return QPixmap();
  }
}

std::optional<QByteArray> Encode(const Resource& resource) {
  if (KindOf(resource.source) == Kind::kBitmap) {
    return resourceimages::BitmapFile(PixmapOf(resource));
  }
  const QIcon::Mode mode = resource.look == Look::kDisabled ? QIcon::Disabled : QIcon::Normal;
  return resourceimages::IconFile(IconOf(resource), mode);
}

// The comment that opens both texts: where they come from and how to make them anew.
const char kOrigin[] =
    "// Written by tools/windowspictures from the pictures the Qt configurator paints\n"
    "// (configurator/pictures.cpp); do not edit. To write them anew:\n"
    "//   cmake --build build --target windows_pictures\n";

QByteArray PaddedTo(const char* text, qsizetype width) {
  QByteArray padded(text);
  while (padded.size() < width) padded.append(' ');
  return padded;
}

qsizetype LongestId() {
  qsizetype longest = 0;
  for (const Resource& resource : kResources) {
    longest = std::max(longest, static_cast<qsizetype>(qstrlen(resource.id)));
  }
  return longest;
}

// A blank line between groups, which are the tens of the numbers.
bool StartsGroup(const Resource& resource) {
  return &resource != kResources && (&resource - 1)->number / 10 != resource.number / 10;
}

QByteArray IdHeader() {
  QByteArray text;
  text.append(
      "// The numeric IDs of the configurator's pictures in pictures.rc, for the resource\n");
  text.append("// script and for C++.\n");
  text.append(kOrigin);
  text.append(
      "// Within a group the IDs follow the picture's index, so that the group's first ID plus\n"
      "// the index names a picture; the tree indexes are CameraTreeImage and PageTreeImage of\n"
      "// configurator/treepictures.h. A _DISABLED icon is the greyed copy a disabled toolbar\n"
      "// button shows, for the toolbar's disabled image list.\n"
      "#ifndef WINCONFIGURATOR_PICTURES_PICTUREIDS_H_\n"
      "#define WINCONFIGURATOR_PICTURES_PICTUREIDS_H_\n\n");
  const qsizetype width = LongestId();
  for (const Resource& resource : kResources) {
    if (StartsGroup(resource)) text.append('\n');
    text.append("#define " + PaddedTo(resource.id, width) + ' ' +
                PaddedTo(QByteArray::number(resource.number), 3) + "  // " + resource.meaning +
                '\n');
  }
  text.append("\n#endif  // WINCONFIGURATOR_PICTURES_PICTUREIDS_H_\n");
  return text;
}

QByteArray ResourceScript() {
  QByteArray text;
  text.append("// The configurator's pictures, as the Qt configurator shows them.\n");
  text.append(kOrigin);
  text.append("#include \"pictureids.h\"\n\n");
  const qsizetype width = LongestId();
  for (const Resource& resource : kResources) {
    if (StartsGroup(resource)) text.append('\n');
    const char* type = KindOf(resource.source) == Kind::kIcon ? "ICON  " : "BITMAP";
    text.append(PaddedTo(resource.id, width) + ' ' + type + " \"" + resource.file + "\"\n");
  }
  return text;
}

}  // namespace

PaintedFiles PaintFiles() {
  PaintedFiles painted;
  for (const Resource& resource : kResources) {
    std::optional<QByteArray> bytes = Encode(resource);
    if (!bytes) {
      painted.failure = QStringLiteral("%1: no picture to write").arg(resource.file);
      return painted;
    }
    painted.files.push_back({QString::fromLatin1(resource.file), *bytes});
  }
  painted.files.push_back({QStringLiteral("pictureids.h"), IdHeader()});
  painted.files.push_back({QStringLiteral("pictures.rc"), ResourceScript()});
  return painted;
}

QString WriteFiles(const QString& folder, const std::vector<PictureFile>& files) {
  const QDir directory(folder);
  if (!directory.mkpath(QStringLiteral("."))) return folder + QStringLiteral(": cannot make it");
  for (const PictureFile& file : files) {
    QFile out(directory.filePath(file.name));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        out.write(file.bytes) != file.bytes.size() || !out.flush()) {
      return out.fileName() + QStringLiteral(": ") + out.errorString();
    }
  }
  return QString();
}

}  // namespace picturefiles
