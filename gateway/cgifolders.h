#pragma once

#include <span>
#include <string>

// Where the two CGI programs find their files.
//
// Installed set-group-ID (the packages install them so), a program runs with a group
// that its caller lacks, and its caller chooses none of its files: the folders are
// those of the installation, built in. Otherwise the web server's configuration may
// name two folders in the programs' environment:
//
//   LUMETRA_CONFIG_DIR  the folder that holds ini/stream.ini
//   LUMETRA_LOG_DIR     the folder of seekgate's three logs, all directly in it
//
// Unset or empty, a folder keeps its place relative to the current directory, the
// folder in which a web server starts a CGI program.
struct CgiFolders {
  std::string configuration;  // empty: the current directory
  std::string logs;           // empty: the logs' places beside the program
};

// The folders of this process: the installation's when it runs privileged, otherwise
// those the two variables name. The programs' mains call it; nothing else looks at the
// environment for folders.
CgiFolders CgiFoldersOfProcess();

// The installation's folders, built in.
CgiFolders InstalledCgiFolders();

// The path of stream.ini: `<configuration folder>/ini/stream.ini`.
std::string ConfigurationPath(const CgiFolders& folders);

// Opens `configurationPath` for reading and each of `logPaths` for appending (only a
// log whose regular file exists is opened, none is created), then gives up the group
// the program file lent: the program reads and writes these files through the
// openings, and nothing else with that group. Call it before the query is decoded or
// the network touched. False when the group could not be given up; the program must
// then stop.
bool OpenFilesThenGiveUpGroup(const std::string& configurationPath,
                              std::span<const std::string> logPaths);
