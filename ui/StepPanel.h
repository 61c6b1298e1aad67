// SPDX-License-Identifier: MIT
#pragma once

#include "ImageList.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

class QLabel;
class QMimeData;
class QWidget;

namespace zorvane {

class StepButton;
class StepState;

// The four step buttons and the two markers beside the file steps, placed on the
// window's client area. The panel draws the step state into them (marker pictures,
// accessible names and descriptions, tool tips), lights a step up under the pointer
// or a drag, and follows file drags over the whole window: it tells the window what
// the user did, and the window runs the flows.
class StepPanel : public QObject
{
    Q_OBJECT

public:
    // In the Tab order, which screen readers list them in.
    enum class Step
    {
        Secret,
        Carrier,
        Hide,
        Unhide,
    };
    static constexpr int StepCount = 4;

    // Makes the steps and markers on `client`. Files dragged onto `window` are
    // offered only while `takesFiles` says so.
    StepPanel(QWidget* client, QWidget& window, std::function<bool()> takesFiles);

    // What a step shows in the status bar while the pointer is over it.
    [[nodiscard]] static QString hint(Step step);
    [[nodiscard]] static QStringList hints();

    // Step button and marker pictures, by key.
    [[nodiscard]] const ImageList& pictures() const { return m_pictures; }
    // The step buttons, in the Tab order.
    [[nodiscard]] QList<QWidget*> buttons() const;
    [[nodiscard]] QWidget* lastInTabOrder() const;

    // Draws the chosen paths and the markers; `sealed` is the sealing option, which
    // the hide step mentions.
    void draw(const StepState& state, bool sealed);
    // Every step in its normal picture.
    void showNormalPictures();
    // `step` highlighted, the others normal.
    void highlight(Step step);
    void focus(Step step);

signals:
    void clicked(StepPanel::Step step);
    void hovered(StepPanel::Step step);
    // One file let go over a step that takes it.
    void fileDroppedOnStep(const QString& path, StepPanel::Step step);
    // Files let go anywhere else on the window, or more than one file.
    void filesDropped(const QStringList& paths);

protected:
    // File drags over the window.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildSteps(QWidget* client);
    void buildMarkers(QWidget* client);
    void fillPictures();
    void describe(const StepState& state, bool sealed);
    void setStepPicture(Step step, const QString& key);
    void setMarker(QLabel* marker, bool yes);
    [[nodiscard]] StepButton* button(Step step) const;

    // The step that a file let go at `point` of the window goes to; none for the rest
    // of the window, and for the hide step, which takes no file.
    [[nodiscard]] std::optional<Step> dropStepAt(QPoint point) const;
    [[nodiscard]] bool takesDrop(const QStringList& paths, std::optional<Step> step) const;
    // Highlights the step that would take the dragged files; false when none would.
    bool followDrag(const QMimeData* data, QPoint point);
    bool drop(const QMimeData* data, QPoint point);

    QWidget& m_window;
    std::function<bool()> m_takesFiles;
    ImageList m_pictures;
    std::array<StepButton*, StepCount> m_buttons{};
    QLabel* m_secretMarker = nullptr;
    QLabel* m_carrierMarker = nullptr;
};

} // namespace zorvane
