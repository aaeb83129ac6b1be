/*
 * Adapts the shared CameraEditor to the Qt camera tree by converting QString to UTF-16 and turning
 * a rename result into the label the node keeps.
 */
#include "configurator/cameraedits.h"

#include "configurator/ansitext.h"

CameraEdits::CameraEdits(SiteDocument* document, std::function<MessageSeam&()> messages,
                         QWidget* owner)
    : questions_(std::move(messages), owner), editor_(document, &questions_) {}

QString CameraEdits::Rename(const CameraPlace& place, const QString& oldText, const QString& text) {
  return editor_.RenameNode(place, Utf16Of(oldText), Utf16Of(text)) == CameraEditor::Rename::kTaken
             ? text
             : oldText;
}

bool CameraEdits::Delete(const CameraPlace& place) { return editor_.DeleteNode(place); }
