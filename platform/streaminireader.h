#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace platform {

// stream.ini as the CGI programs read it: every answer comes straight from the file's
// text, without records per line, so that the memory a request needs beside the text
// stays small whatever the file holds (blank lines, long lines, any line ends, many
// sections, many keys), and the time linear in the text. Each answer equals the one
// Profile gives for the same text: sections in file order, and for every section the
// keys of the first section of its name (letter case ignored), each key name once.
class StreamIniReader {
 public:
  // `text` must outlive the reader and the views it gives.
  explicit StreamIniReader(std::string_view text) : text_(text) {}

  // Calls `visit` with the name of each section in file order (Profile::SectionNames)
  // until it returns false.
  void ForEachSection(const std::function<bool(std::string_view name)>& visit) const;

  // Calls `visit` with each camera of `section`: the values of the camera keys among
  // Profile::Keys(section), in file order, until it returns false.
  void ForEachCameraOf(std::string_view section,
                       const std::function<bool(std::string_view camera)>& visit) const;

  // One camera of the list senderlist answers.
  struct Camera {
    std::string_view section;
    std::string_view name;
  };
  // For every section name in the order of its first section, that section's name with
  // each of its cameras as ForEachCameraOf gives them: the list senderlist answers. A
  // later section of the same name (letter case ignored) is left out: the dialect reads
  // the first one's keys for it, and listing them again for every repeat would let a
  // damaged file make an answer many times its size. The cameras come a batch of at
  // most kCamerasAtOnce at a time, in order.
  static constexpr size_t kCamerasAtOnce = 256;
  void ForEachCameraBatch(const std::function<void(std::span<const Camera> cameras)>& take) const;

  // The servers the sections name: each distinct section name (letter case aside) is a
  // server, numbered in the order of its first section. A reader that walks every line
  // meets the sections in the same order and takes each one's server from here, without
  // looking its name up again, and can make room for all servers at once.
  struct SectionServers {
    std::vector<uint32_t> serverOfSection;  // for each section in file order
    size_t servers = 0;
  };
  SectionServers ServersOfSections() const;

  // The value Profile::GetString(section, key) gives; empty when there is none.
  std::string_view GetString(std::string_view section, std::string_view key) const;

 private:
  // Where the body of the first section whose name equals `name` ignoring letter case
  // starts (the line after its header), or npos.
  size_t FindSection(std::string_view name) const;

  std::string_view text_;
};

}  // namespace platform
