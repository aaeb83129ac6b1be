#pragma once

#include <QString>
#include <functional>
#include <vector>

#include "configurator/cameratree.h"
#include "configurator/messageseam.h"
#include "configurator/sitedocument.h"

class QWidget;

// The edits of servers and cameras that ask before they change what applets show: a
// rename lets the applets bound to the old name follow it, a delete lets the applets
// that lose their camera be unbound. Messages go through the seam `messages` gives at
// the time, owned by `owner`. The document and the owner must outlive this object.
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
  // Asks whether `applets`, bound to `oldName` that is renamed to `newName` or deleted (a
  // null `newName`), follow it, and runs `follow` if they do. `question` takes the old
  // name, the number of applets and of pages, and the new name.
  void FollowBindings(const std::vector<AppletAddress>& applets, const QString& question,
                      const QString& oldName, const QString& newName,
                      const std::function<void()>& follow);
  void ShowError(const QString& text);

  SiteDocument* document_;
  std::function<MessageSeam&()> messages_;
  QWidget* owner_;
};
