#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <vector>

class QDialogButtonBox;
class QListWidget;

// A server of the camera tree with its cameras, as the bind dialog offers them.
struct BindChoice {
  QString server;
  QStringList cameras;
};

// The dialog that binds an applet to a camera without a drag: a list of the servers and,
// beside it, the cameras of the server chosen. OK is possible once a camera is chosen.
class TwndBind : public QDialog {
  Q_OBJECT

 public:
  explicit TwndBind(QWidget* parent = nullptr);

  // Offers `choices` for the applet `appletCaption`, with the applet's server and camera
  // chosen at first when the lists hold them.
  void SetChoices(const std::vector<BindChoice>& choices, const QString& appletCaption,
                  const QString& server, const QString& camera);

  // What is chosen; empty when nothing is.
  QString Server() const;
  QString Camera() const;
  // Chooses a server and a camera as a user would by clicking them; false when the lists
  // hold no such pair.
  bool Choose(const QString& server, const QString& camera);

 private:
  void ShowCameras();

  std::vector<BindChoice> choices_;
  QListWidget* lstServers_;
  QListWidget* lstCameras_;
  QDialogButtonBox* buttons_;
};
