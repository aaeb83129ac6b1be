#pragma once

#include <string>
#include <string_view>

// Texts of Lumetra.conf and the folders that QSettings reads from them, as lmcheck takes
// them: nothing for a missing or empty value, a list, or one holding a zero character.
// configuratorsettings_test checks the kit's reader against the table on every system;
// configuratorsettings_qt_test checks the table against QSettings itself.

namespace configuratorsettingscases {

struct TextCase {
  std::string_view text;
  const char* webRoot;       // http_video_path; nullptr for no folder
  const char* iniDirectory;  // http_video_ini_path; nullptr for no folder
};

using namespace std::string_view_literals;

inline constexpr TextCase kTextCases[] = {
    // As the installation and the scripts write it, and as an editor leaves it.
    {"[General]\nhttp_video_path=/srv/www\nhttp_video_ini_path=/srv/cgi-bin\n", "/srv/www",
     "/srv/cgi-bin"},
    {"[General]\r\nhttp_video_path=/srv/www\r\nhttp_video_ini_path=/srv/cgi-bin", "/srv/www",
     "/srv/cgi-bin"},
    {"[General]\rhttp_video_path=/srv/www\rhttp_video_ini_path=/srv/cgi-bin\r", "/srv/www",
     "/srv/cgi-bin"},
    {"\xEF\xBB\xBF[General]\nhttp_video_path=/srv/www\n", "/srv/www", nullptr},
    // The README's example: a comment after the value, blanks around it.
    {"[General]\n"
     "http_video_path=/srv/camera-site/www          ; the web root\n"
     "http_video_ini_path=/srv/camera-site/cgi-bin  ; the folder of ini/stream.ini\n",
     "/srv/camera-site/www", "/srv/camera-site/cgi-bin"},
    {"; comment\n\n  [ General ]  \n\t http_video_path  =   /srv/a b  \n", "/srv/a b", nullptr},
    {"", nullptr, nullptr},
    {"[General]\n", nullptr, nullptr},
    {"[General]\nhttp_video_path=\nhttp_video_ini_path=\"\"\n", nullptr, nullptr},
    // Which section: [General] in any letter case and lines before the first section
    // are top-level; any other section, [%General] and [] are groups.
    {"http_video_path=/before\n[general]\nhttp_video_ini_path=/general\n", "/before", "/general"},
    {"[Other]\nhttp_video_path=/other\n[%General]\nhttp_video_ini_path=/group\n", nullptr, nullptr},
    {"[]\nhttp_video_path=/empty-name\n", nullptr, nullptr},
    {"[General]\nhttp_video_path=/first\n[Other]\nx=1\n[GENERAL]\nhttp_video_path=/last\n", "/last",
     nullptr},
    {"[General]\nhttp_video_path=/first\nhttp_video_path=/second\n", "/second", nullptr},
    {"[General]\n; http_video_path=/commented\nhttp_video_ini_path=/a;/b\n", nullptr, "/a"},
    // Key names: letter case counts, %XX and %UXXXX stand for characters, quotes protect
    // an "=".
    {"[General]\nHTTP_VIDEO_PATH=/upper\nhttp%5Fvideo%5Fini%5Fpath=/escaped\n", nullptr,
     "/escaped"},
    {"[General]\n%U0068ttp_video_path=/wide\n\"http_video_ini_path=x\"=/quoted-key\n", "/wide",
     nullptr},
    {"[General]\nhttp_video_path\\x=/a\nhttp_video_ini_path =/b\n", nullptr, "/b"},
    // A key's bytes are UTF-8 taken whole, so an opening byte order mark goes; an
    // escape's digits are read as Qt reads a hexadecimal number: blanks around them, a
    // "+" and a "0x" before them are allowed, a "-" is not.
    {"[General]\n\xEF\xBB\xBFhttp_video_path=/bom\n%U 068ttp_video_ini_path=/blank\n", "/bom",
     "/blank"},
    {"[General]\n%U+068ttp_video_path=/plus\nhttp%0x5fvideo_ini_path=/none\n", "/plus", nullptr},
    {"[General]\n%U0x68ttp_video_path=/prefix\n%U-068ttp_video_ini_path=/minus\n", "/prefix",
     nullptr},
    {"[General]\n\xEF\xBB\xBF\xEF\xBB\xBFhttp_video_path=/two\nhttp_video_ini_path\xEF\xBB\xBF=/"
     "end\n",
     nullptr, nullptr},
    // Values Qt 6 quotes: blanks at either end, ";", ",", "=".
    {"[General]\nhttp_video_path=\" /srv/a b \"\nhttp_video_ini_path=\"/a;b,c=d\"\n", " /srv/a b ",
     "/a;b,c=d"},
    {"[General]\nhttp_video_path=/a\"; \"b  \nhttp_video_ini_path=\"/a\" b \n", "/a; b  ", "/ab "},
    // A comma outside quotes makes a list, which is no folder.
    {"[General]\nhttp_video_path=/a,/b\nhttp_video_ini_path=/a,\n", nullptr, nullptr},
    {"[General]\nhttp_video_path=\"/a\",\"/b\"\nhttp_video_ini_path=\"/a,/b\"\n", nullptr, "/a,/b"},
    // Backslash escapes: C's, \x with any number of digits (16 bits), octal.
    {"[General]\nhttp_video_path=C:\\\\Program Files\\\\Kit\nhttp_video_ini_path=/\\\"q\\\"\n",
     "C:\\Program Files\\Kit", "/\"q\""},
    {"[General]\nhttp_video_path=/a\\tb\\q\\\nc\nhttp_video_ini_path=/\\101\\x42\\x43a\n", "/a\tbc",
     "/AB\xD0\xBA"},
    {"[General]\nhttp_video_path=/\\xd83d\\xde00\nhttp_video_ini_path=/\\xd800x\\x1000041\n",
     "/\xF0\x9F\x98\x80", "/\xEF\xBF\xBDx\x41"},
    {"[General]\nhttp_video_path=/a \\x20\nhttp_video_ini_path=/a  \\", "/a  ", "/a  "},
    {"[General]\nhttp_video_path=/a\\0b\n", nullptr, nullptr},
    // Quotes may span lines; an escaped line end continues the value.
    {"[General]\nhttp_video_path=\"/a\nb\"\nhttp_video_ini_path=/c\\\r\nd\n", "/a\nb", "/cd"},
    // Non-ASCII as Qt 6 writes it (UTF-8), and bytes that are no UTF-8 (Windows-1251).
    {"[General]\nhttp_video_path=/srv/\xD0\x9A\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB0/www\n",
     "/srv/\xD0\x9A\xD0\xB0\xD0\xBC\xD0\xB5\xD1\x80\xD0\xB0/www", nullptr},
    {"[General]\nhttp_video_path=/\xCA\xE0\xEC/www\nhttp_video_ini_path=/\xC0\xE1\xE2\n",
     "/\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD/www", "/\xEF\xBF\xBD\xEF\xBF\xBD"},
    // Bytes that are no UTF-8 as Qt's decoder takes them, fed the pieces between escapes:
    // one U+FFFD for each byte that starts no whole sequence; a sequence cut by an escape
    // continues in the next piece, and one found invalid there takes that piece's first
    // byte with it; a byte order mark as the first character is dropped.
    {"[General]\nhttp_video_path=/\xE2\x82Z\nhttp_video_ini_path=/\xE2\\x41/b\n",
     "/\xEF\xBF\xBD\xEF\xBF\xBDZ",
     "/A\xEF\xBF\xBD"
     "b"},
    {"[General]\nhttp_video_path=/\xE2\\x41\x82\xAC\nhttp_video_ini_path=/\xE2\x82\\t\xAC\n",
     "/A\xE2\x82\xAC", "/\t\xE2\x82\xAC"},
    {"[General]\nhttp_video_path=\xEF\xBB\xBF/x\nhttp_video_ini_path=\\t\xEF\xBB\xBF/y\n", "/x",
     "\t/y"},
    {"[General]\nhttp_video_path=a\xEF\xBB\xBF\nhttp_video_ini_path=\xEF\xBB\\x41\xBF\n",
     "a\xEF\xBB\xBF", "A"},
    // Values of Qt's own types: "@@" is a leading "@", a byte array reads as UTF-8, the
    // others are no text.
    {"[General]\nhttp_video_path=@@srv\nhttp_video_ini_path=@ByteArray(/a b)\n", "@srv", "/a b"},
    {"[General]\nhttp_video_path=@Invalid()\nhttp_video_ini_path=@Rect(1 2 3 4)\n", nullptr,
     nullptr},
    {"[General]\nhttp_video_path=@srv\nhttp_video_ini_path=@Unknown(x)\n", "@srv", "@Unknown(x)"},
    {"[General]\nhttp_video_path=@String(/s)\nhttp_video_ini_path=@@Invalid()\n", "/s",
     "@Invalid()"},
    {"[General]\nhttp_video_path=@String(/a,/b)\nhttp_video_ini_path=\"@String(/a,/b)\"\n", nullptr,
     "/a,/b"},
    {"[General]\nhttp_video_path=@ByteArray(\\xd0\\x9a)\nhttp_video_ini_path=@ByteArray(\\x41a)\n",
     "\xD0\x9A", "?"},
    {"[General]\nhttp_video_path=@Variant()\nhttp_video_ini_path=@DateTime(x)\n", nullptr, nullptr},
    // A byte array's bytes taken whole: an opening byte order mark is dropped, and each
    // byte of a sequence cut at the end is one U+FFFD.
    {"[General]\nhttp_video_path=@ByteArray(\\xef\\xbb\\xbf/x)\n"
     "http_video_ini_path=@ByteArray(/x\\xe2\\x82)\n",
     "/x", "/x\xEF\xBF\xBD\xEF\xBF\xBD"},
    // A typed value counts only in its exact shape: the arguments of @Rect, @Size and
    // @Point are counted at each blank and each ")", and any other count is text.
    {"[General]\nhttp_video_path=@Size(1)2)\nhttp_video_ini_path=@Point( 1)\n", nullptr, nullptr},
    {"[General]\nhttp_video_path=@Rect(1 2 3)\nhttp_video_ini_path=@Size( 1  2 )\n", "@Rect(1 2 3)",
     "@Size( 1  2 )"},
    {"[General]\nhttp_video_path=@Rect(a b c d)\nhttp_video_ini_path=@Size(1 2))\n", nullptr,
     "@Size(1 2))"},
    {"[General]\nhttp_video_path=@Invalid( )\nhttp_video_ini_path=@Point()\n", "@Invalid( )",
     "@Point()"},
    {"[General]\nhttp_video_path=@Rect(1 2 3 4\nhttp_video_ini_path=\"@Rect(1 2 3 4)\"\n",
     "@Rect(1 2 3 4", nullptr},
};

// The text with its control bytes visible, for failure messages.
inline std::string Visible(std::string_view text) {
  std::string shown;
  for (const char byte : text) {
    const unsigned char value = static_cast<unsigned char>(byte);
    if (value >= 0x20 && value < 0x7F) {
      shown += byte;
    } else {
      static constexpr char kDigits[] = "0123456789ABCDEF";
      shown += std::string("\\x") + kDigits[value >> 4] + kDigits[value & 0xF];
    }
  }
  return shown;
}

}  // namespace configuratorsettingscases
