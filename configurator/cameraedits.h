#pragma once

#include <QString>
#include <functional>

#include "configurator/cameraeditor.h"
#include "configurator/messageseam.h"
#include "configurator/sitedocument.h"

class QWidget;

// The camera tree's edits of servers and cameras, made by the editor the windows share
// (CameraEditor), its questions asked through the seam `messages` gives at the time,
// owned by `owner`. The document and the owner must outlive this object.
class CameraEdits {
 public:
  CameraEdits(SiteDocument* document, std::function<MessageSeam&()> messages, QWidget* owner);

  // The label the node at `place` ends up with once `text` was typed over `oldText`:
  // `text` when the document took it, `oldText` when it was refused, with a message
  // that says why.
  QString Rename(const CameraPlace& place, const QString& oldText, const QString& text);
  // Deletes the server, after asking when it has cameras, or the camera; false when the
  // administrator kept it.
  bool Delete(const CameraPlace& place);

 private:
  SeamQuestions questions_;
  CameraEditor editor_;
};
