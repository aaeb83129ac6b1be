#pragma once

#include <string>

// Where the two CGI programs find their files. The web server's configuration may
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

// Reads the two variables. The programs' mains call it; nothing else looks at the
// environment for folders.
CgiFolders CgiFoldersFromEnvironment();

// The path of stream.ini: `<configuration folder>/ini/stream.ini`.
std::string ConfigurationPath(const CgiFolders& folders);
