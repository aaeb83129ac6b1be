// Reads arbitrary bytes as Lumetra.conf with the kit's reader, which lmcheck takes the
// configurator's folders from, and, where Qt is built in, with QSettings itself from a
// file of the same bytes, which the configurator reads: both must take the same folder
// for http_video_path and for http_video_ini_path. Without Qt the reader's own
// properties still hold: a value without text is "", and a file named again after
// itself changes nothing.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "platform/configuratorsettings.h"

#ifdef KIT_FUZZ_WITH_QT
#include <stdlib.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QSettings>
#include <QString>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#endif

namespace {

using platform::ConfiguratorSettings;
using platform::QtIniValueKind;

constexpr const char* kKeys[] = {"http_video_path", "http_video_ini_path"};

const std::optional<std::string>& FolderOf(const ConfiguratorSettings& settings,
                                           std::string_view key) {
  return key == "http_video_path" ? settings.webRoot : settings.iniDirectory;
}

#ifdef KIT_FUZZ_WITH_QT

// A folder of its own for the inputs' files, made at the first input and removed when
// the run exits (each input's file is removed at once). A plain array: it outlives
// every handler that runs at exit.
const char* InputFolder() {
  static char folder[] = "/tmp/fuzz-lumetraconf-XXXXXX";
  static const bool made = [] {
    if (::mkdtemp(folder) == nullptr) return false;
    std::atexit([] { ::rmdir(folder); });
    return true;
  }();
  Require(made, "a temporary folder");
  return folder;
}

// The folder the configurator takes for `key` from the file QSettings read, as lmcheck
// would take it: nothing for an empty value or one holding a zero character.
std::optional<std::string> QtFolder(const QSettings& settings, const char* key) {
  const QString value = settings.value(QString::fromLatin1(key)).toString();
  if (value.isEmpty() || value.contains(QChar(0))) return std::nullopt;
  return QFile::encodeName(value).toStdString();
}

// Whether some value of `input` could read as a serialized value, roughly unescaped as
// QSettings unescapes values (quotes gone, backslash escapes resolved or dropped), in any
// section and under any key: QSettings decodes every such value of a file as it reads
// it, trusting the sizes in the bytes, and a few bytes there make it ask for gigabytes.
// Such inputs are not given to QSettings; this errs on the side of skipping.
bool MayHoldSerializedValue(std::string_view input) {
  std::string unescaped;
  unescaped.reserve(input.size());
  size_t index = 0;
  while (index < input.size()) {
    const char byte = input[index++];
    if (byte == '"') continue;
    if (byte != '\\') {
      unescaped += byte;
      continue;
    }
    if (index == input.size()) break;
    const char escaped = input[index++];
    unsigned code = 0;
    if (escaped == 'x') {
      while (index < input.size() && std::isxdigit(static_cast<unsigned char>(input[index]))) {
        const char digit = input[index++];
        code =
            ((code << 4) + (std::isdigit(static_cast<unsigned char>(digit))
                                ? digit - '0'
                                : (std::tolower(static_cast<unsigned char>(digit)) - 'a' + 10))) &
            0xFFFF;
      }
    } else if (escaped >= '0' && escaped <= '7') {
      code = static_cast<unsigned>(escaped - '0');
      while (index < input.size() && input[index] >= '0' && input[index] <= '7') {
        code = ((code << 3) + static_cast<unsigned>(input[index++] - '0')) & 0xFFFF;
      }
    } else {
      // A letter escape gives a control character or itself; neither spells a type name
      // but itself, which is kept.
      code = static_cast<unsigned char>(escaped);
    }
    unescaped += code < 0x80 ? static_cast<char>(code) : '?';
  }
  return unescaped.find("Variant(") != std::string::npos ||
         unescaped.find("DateTime(") != std::string::npos;
}

// Compares the kit's folders with those QSettings reads from the same bytes.
void CompareWithQSettings(std::string_view input, const ConfiguratorSettings& settings) {
  // A fresh name for every input: QSettings keeps what it parsed of a file by name and
  // takes it again while the size and the modification time stay the same.
  if (MayHoldSerializedValue(input)) return;
  static unsigned long inputs = 0;
  const std::string path = std::string(InputFolder()) + "/" + std::to_string(inputs++) + ".conf";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  Require(file != nullptr, "the input's file can be made");
  const bool written = std::fwrite(input.data(), 1, input.size(), file) == input.size();
  Require(std::fclose(file) == 0 && written, "the input's file is written");
  {
    const QSettings qt(QString::fromStdString(path), QSettings::IniFormat);
    for (const char* key : kKeys) {
      QtIniValueKind kind = QtIniValueKind::kText;
      platform::QtIniValue(input, key, &kind);
      // QSettings decodes @Variant(...) and @DateTime(...) from QDataStream bytes into
      // any of Qt's types, some with a text. It never writes a text so, so no folder
      // the configurator set reads so; the kit does not decode them and takes no folder.
      if (kind == QtIniValueKind::kSerialized) continue;
      Require(QtFolder(qt, key) == FolderOf(settings, key), "the folder QSettings reads");
    }
  }
  ::unlink(path.c_str());
}

#endif  // KIT_FUZZ_WITH_QT

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const ConfiguratorSettings settings = platform::ConfiguratorSettingsFromTexts({input}, "file");

  for (const char* key : kKeys) {
    QtIniValueKind kind = QtIniValueKind::kText;
    const std::optional<std::string> value = platform::QtIniValue(input, key, &kind);
    if (kind != QtIniValueKind::kText) Require(value == "", "a value without text reads as \"\"");
    const bool namesFolder = value && !value->empty() && value->find('\0') == std::string::npos;
    Require(FolderOf(settings, key) == (namesFolder ? value : std::nullopt),
            "the folder is the value when a path can carry it");
  }

  // The same file read again, as when XDG_CONFIG_DIRS names it twice, adds nothing.
  const ConfiguratorSettings twice =
      platform::ConfiguratorSettingsFromTexts({input, input}, "file");
  Require(twice.webRoot == settings.webRoot && twice.iniDirectory == settings.iniDirectory,
          "a file named twice gives the same folders");

#ifdef KIT_FUZZ_WITH_QT
  CompareWithQSettings(input, settings);
#endif
  return 0;
}
