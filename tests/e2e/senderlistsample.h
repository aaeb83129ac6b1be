// Configurations and answers shared by the senderlist end-to-end tests.
// Russian names are Windows-1251 bytes, the way the configurator stores them.
#pragma once

#include <string>

namespace e2e::senderlist {

// "Вход", "Парковка", "Склад" in Windows-1251.
inline const std::string entrance = "\xC2\xF5\xEE\xE4";
inline const std::string parking = "\xCF\xE0\xF0\xEA\xEE\xE2\xEA\xE0";
inline const std::string warehouse = "\xD1\xEA\xEB\xE0\xE4";

inline const std::string header = "Content-type: video/kavex\nCache-Control: no-cache\n\n";
inline const std::string missingServerName = "'server_name' parametr is not exist\n";
inline const std::string endMarker = "E#O#F\n";

// A file as the configurator writes it: CR LF, Login and Password first,
// then the numbered camera keys; one server without an anonymous account.
inline const std::string typicalStreamIni =
    "[127.0.0.1]\r\n"
    "Login=guest\r\n"
    "Password=secret\r\n"
    "sender0=" +
    entrance +
    "\r\n"
    "sender1=" +
    parking +
    "\r\n"
    "[192.0.2.10]\r\n"
    "Login=\r\n"
    "Password=\r\n"
    "sender0=" +
    warehouse +
    "\r\n"
    "sender1=Yard\r\n";

// The body senderlist answers for typicalStreamIni: server and camera
// pairs in file order, then the end marker; never a login or password.
inline const std::string typicalList = "127.0.0.1\n" + entrance +
                                       "\n"
                                       "127.0.0.1\n" +
                                       parking +
                                       "\n"
                                       "192.0.2.10\n" +
                                       warehouse +
                                       "\n"
                                       "192.0.2.10\nYard\n" +
                                       endMarker;

}  // namespace e2e::senderlist
