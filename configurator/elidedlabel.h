#pragma once

#include <QLabel>
#include <QString>

// A label of one line that cuts its text short to the width it has ("Другая программа
// изменила a.htm, b.h…") and shows the whole text in its tooltip. It takes the width its
// layout leaves it, however long the text, and cuts the text anew when resized.
class ElidedLabel : public QLabel {
  Q_OBJECT

 public:
  explicit ElidedLabel(QWidget* parent = nullptr);

  // Shows `text`, cut short when it is wider than the label.
  void SetFullText(const QString& text);
  const QString& fullText() const { return fullText_; }

  QSize minimumSizeHint() const override;

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  void Elide();

  QString fullText_;
};
