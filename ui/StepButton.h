#pragma once

#include <QLabel>

namespace zorvane {

// A picture that acts as one of the window's large buttons: it reports clicks and
// every mouse movement over it (also with no button pressed), and remembers the
// key of the picture it shows.
class StepButton : public QLabel
{
    Q_OBJECT

public:
    explicit StepButton(QWidget* parent = nullptr);

    void setPicture(const QString& key, const QPixmap& picture);
    [[nodiscard]] QString pictureKey() const { return pictureKey_; }

signals:
    void clicked();
    void mouseMoved();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QString pictureKey_;
    bool pressed_ = false;
};

} // namespace zorvane
