#pragma once

// The identifiers of the main window's controls (GetDlgItem), in the order Tab visits
// those that take the focus.
enum ControlId : int {
  kHeaderTextId = 100,
  kCameraCaptionId,
  kCameraFilterId,
  kCameraTreeId,
  kPageCaptionId,
  kPageFilterId,
  kPageTreeId,
  kPropertyCaptionId,
  kPropertyTableId,
  kDoneButtonId,    // Готово: saves and closes
  kSaveButtonId,    // Сохранить: saves, enabled while there are unsaved changes
  kCancelButtonId,  // Отмена: closes, asking about unsaved changes
  kAboutButtonId,
  kStatusId,  // one line right of the buttons: what the window learnt of the files
};
