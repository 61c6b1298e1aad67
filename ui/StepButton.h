// SPDX-License-Identifier: MIT
#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace zorvane {

// A picture that acts as one of the window's large buttons. It takes the keyboard
// focus (Tab), is pressed with Space or Enter as well as with the mouse, draws a
// focus frame inside the picture, and reports every mouse movement over it (also
// with no button pressed). It remembers the key of the picture it shows.
class StepButton : public QAbstractButton
{
    Q_OBJECT

public:
    explicit StepButton(QWidget* parent = nullptr);

    void setPicture(const QString& key, const QPixmap& picture);
    [[nodiscard]] QString pictureKey() const { return m_pictureKey; }
    [[nodiscard]] QPixmap pixmap() const { return m_picture; }

signals:
    void mouseMoved();

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QString m_pictureKey;
    QPixmap m_picture;
};

} // namespace zorvane
