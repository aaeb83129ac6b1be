#pragma once

#include <QMimeData>
#include <QString>

// What a drag from the camera tree carries: the dragged camera's server address and
// name. Both are empty when the drag did not start on a camera; only a drag with both
// set can bind an applet.
class TMyDragObject : public QMimeData {
  Q_OBJECT

 public:
  TMyDragObject(QString server = {}, QString sender = {});

  QString Server;
  QString Sender;

  bool CarriesCamera() const { return !Server.isEmpty() && !Sender.isEmpty(); }
};
