#!/usr/bin/env python3
"""Writes the page fixtures of htmlparser_test and pages_test as UTF-16LE bytes.

Each fixture is a page as an administrator prepares it (byte order mark, CR LF line
ends) and, beside it, the bytes a save must give for it after a few values changed.

Run it from any folder; it rewrites the .htm files next to itself.
"""

import pathlib

BOM = "\ufeff"

# An applet inside a comment, an applet of this system with lower-case tags, quoted
# PARAMs, WIDTH in capitals, fallback text, a PARAM without value and one ending in
# value=x/>, and a foreign applet whose atype differs only in letter case.
APPLETS_PAGE = BOM + "\r\n".join([
    "<html>",
    "<head><title>Вход</title></head>",
    "<body>",
    "<!-- <applet code=Old.class atype=zorivex name=old width=1 height=1></applet> -->",
    '<applet code="Viewer.class" atype="zorivex" name="Вход" WIDTH=320 height="240">',
    '<param name="server" value="127.0.0.1">',
    "<PARAM NAME=sender VALUE=Вход>",
    "<param name=statistic value=true>",
    "<param name=is_full_screen value=TRUE>",
    "<param name=is_anonymous_access value=false>",
    "<param name=comment>",
    "<param name=codebase value=x/>",
    "Ваш браузер не показывает видео.",
    "</applet>",
    "<APPLET code=Other.class atype=ZORIVEX width=100 height=50>"
    "<PARAM name=server value=other></APPLET>",
    "</body>",
    "</html>",
    "",
])

# The same page after the applet's name, width and camera were set: only those three
# value tokens change, each keeping its quotes unless the new value needs others.
APPLETS_SAVED = (APPLETS_PAGE
                 .replace('name="Вход"', 'name="Ворота склада"')
                 .replace("WIDTH=320", "WIDTH=640")
                 .replace("VALUE=Вход", 'VALUE="Camera A"'))

# A page without any APPLET element: it comes back byte for byte.
PLAIN_PAGE = BOM + "\r\n".join([
    "<html>",
    "<body><p>Камеры временно отключены.</p>",
    "<applet\r\ncode=NotOpened.class></applet>",
    "</body>",
    "</html>",
    "",
])

FIXTURES = {
    "applets.htm": APPLETS_PAGE,
    "applets.saved.htm": APPLETS_SAVED,
    "plain.htm": PLAIN_PAGE,
}


def main():
    folder = pathlib.Path(__file__).resolve().parent
    for name, text in FIXTURES.items():
        (folder / name).write_bytes(text.encode("utf-16-le"))


if __name__ == "__main__":
    main()
