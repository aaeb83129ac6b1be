#include "configurator/mydragobject.h"

TMyDragObject::TMyDragObject(QString server, QString sender)
    : Server(std::move(server)), Sender(std::move(sender)) {
  // A format of its own, so that other programs never take the drag for theirs.
  setData(QStringLiteral("application/x-lumetra-camera"), (Server + '\n' + Sender).toUtf8());
}
