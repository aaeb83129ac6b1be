#include "tools/windowspictures/picturefiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <map>
#include <string>

namespace {

const char kHowToWriteAnew[] =
    "the configurator's pictures changed, or the tool that writes them: write them anew with\n"
    "  cmake --build build --target windows_pictures\n"
    "(or QT_QPA_PLATFORM=offscreen build/bin/windowspictures winconfigurator/pictures)\n"
    "and commit winconfigurator/pictures";

QByteArray ReadAll(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return QByteArray();
  return file.readAll();
}

// Sorted and one per line, readable in a failure's message.
std::string Listed(QStringList names) {
  names.sort();
  return names.join(QLatin1Char('\n')).toStdString();
}

qsizetype FirstDifference(const QByteArray& left, const QByteArray& right) {
  qsizetype at = 0;
  while (at < left.size() && at < right.size() && left[at] == right[at]) ++at;
  return at;
}

TEST(PictureFilesTest, KeptFilesAreWhatThePainterDrawsNow) {
  const picturefiles::PaintedFiles painted = picturefiles::PaintFiles();
  ASSERT_TRUE(painted.failure.isEmpty()) << painted.failure.toStdString();
  QTemporaryDir written;
  ASSERT_TRUE(written.isValid());
  const QString failure = picturefiles::WriteFiles(written.path(), painted.files);
  ASSERT_TRUE(failure.isEmpty()) << failure.toStdString();

  const QDir kept(QStringLiteral(WINDOWS_PICTURES_DIR));
  QStringList expectedNames;
  for (const picturefiles::PictureFile& file : painted.files) {
    expectedNames.append(file.name);
    const QByteArray now = ReadAll(QDir(written.path()).filePath(file.name));
    ASSERT_EQ(now, file.bytes) << file.name.toStdString() << " was not written whole";
    const QByteArray before = ReadAll(kept.filePath(file.name));
    EXPECT_TRUE(before == now) << "winconfigurator/pictures/" << file.name.toStdString()
                               << " differs from the painted one at byte "
                               << FirstDifference(before, now) << " (kept " << before.size()
                               << " bytes, painted " << now.size() << "):\n"
                               << kHowToWriteAnew;
  }
  // A file the tool no longer writes would stay in the folder, and maybe in the script.
  EXPECT_EQ(Listed(kept.entryList(QDir::Files)), Listed(expectedNames)) << kHowToWriteAnew;
}

// What windres would refuse or silently mix up: an ID the header lacks, two pictures
// under one number, a picture file the script leaves out or names twice.
TEST(PictureFilesTest, ScriptNamesEveryPictureOnceUnderItsOwnId) {
  const picturefiles::PaintedFiles painted = picturefiles::PaintFiles();
  ASSERT_TRUE(painted.failure.isEmpty()) << painted.failure.toStdString();
  QByteArray header;
  QByteArray script;
  QSet<QString> pictureFiles;
  for (const picturefiles::PictureFile& file : painted.files) {
    if (file.name == QLatin1String("pictureids.h")) {
      header = file.bytes;
    } else if (file.name == QLatin1String("pictures.rc")) {
      script = file.bytes;
    } else {
      pictureFiles.insert(file.name);
    }
  }
  ASSERT_FALSE(header.isEmpty());
  ASSERT_FALSE(script.isEmpty());

  std::map<QString, int> numbers;
  QSet<int> used;
  const QRegularExpression define(QStringLiteral(R"(^#define (ID[IB]_\w+) +(\d+)\b)"),
                                  QRegularExpression::MultilineOption);
  for (const QRegularExpressionMatch& match : define.globalMatch(QString::fromLatin1(header))) {
    const int number = match.captured(2).toInt();
    EXPECT_FALSE(used.contains(number)) << "number " << number << " given twice";
    used.insert(number);
    EXPECT_TRUE(numbers.emplace(match.captured(1), number).second) << "defined twice";
  }

  const QRegularExpression entry(QStringLiteral(R"re(^(\w+) +(ICON|BITMAP) +"([^"]+)"$)re"),
                                 QRegularExpression::MultilineOption);
  QSet<QString> named;
  for (const QRegularExpressionMatch& match : entry.globalMatch(QString::fromLatin1(script))) {
    const QString id = match.captured(1);
    const QString file = match.captured(3);
    EXPECT_TRUE(numbers.count(id) == 1) << id.toStdString() << " is not in pictureids.h";
    EXPECT_EQ(match.captured(2) == QLatin1String("ICON"), file.endsWith(QLatin1String(".ico")))
        << file.toStdString();
    EXPECT_FALSE(named.contains(file)) << file.toStdString() << " named twice";
    named.insert(file);
  }
  EXPECT_EQ(Listed(named.values()), Listed(pictureFiles.values()));
  EXPECT_EQ(named.size(), static_cast<qsizetype>(numbers.size()));
}

}  // namespace
