// SPDX-License-Identifier: MIT
#include "StepButton.h"
#include "StepDescriptions.h"
#include "StepPanel.h"
#include "flows/FileChoice.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QTimer>
#include <QUrl>
#include <QWidget>

namespace zorvane {
namespace {

QStringList LocalFiles(const QMimeData* data)
{
    QStringList paths;
    if (data == nullptr || !data->hasUrls()) {
        return paths;
    }
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) {
            paths.append(url.toLocalFile());
        }
    }
    return paths;
}

} // namespace

bool StepPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_window) {
        return QObject::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (followDrag(drag->mimeData(), drag->position().toPoint())) {
            drag->acceptProposedAction();
        } else {
            drag->ignore();
        }
        return true;
    }
    case QEvent::DragLeave:
        showNormalPictures();
        event->accept();
        return true;
    case QEvent::Drop: {
        auto* dropped = static_cast<QDropEvent*>(event);
        if (drop(dropped->mimeData(), dropped->position().toPoint())) {
            dropped->acceptProposedAction();
        } else {
            dropped->ignore();
        }
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

std::optional<StepPanel::Step> StepPanel::dropStepAt(QPoint point) const
{
    const QWidget* under = m_window.childAt(point);
    for (int index = 0; index < StepCount; ++index) {
        if (StepDescriptions[index].takesDrop && under == m_buttons[index]) {
            return static_cast<Step>(index);
        }
    }
    return std::nullopt;
}

bool StepPanel::takesDrop(const QStringList& paths, std::optional<Step> step) const
{
    // Nothing is taken while the window takes no files (an operation runs, or a
    // check before one holds the input back).
    if (paths.isEmpty() || !m_takesFiles()) {
        return false;
    }
    if (step == Step::Carrier && paths.size() == 1) {
        return IsCarrierKind(paths.first());
    }
    return true;
}

// The step that would take the drop shows its highlighted picture; a drop it would
// refuse is refused before it is let go.
bool StepPanel::followDrag(const QMimeData* data, QPoint point)
{
    const QStringList paths = LocalFiles(data);
    const std::optional<Step> step = paths.size() == 1 ? dropStepAt(point) : std::nullopt;
    const bool taken = takesDrop(paths, step);
    showNormalPictures();
    if (taken && step) {
        highlight(*step);
    }
    return taken;
}

bool StepPanel::drop(const QMimeData* data, QPoint point)
{
    const QStringList paths = LocalFiles(data);
    const std::optional<Step> step = paths.size() == 1 ? dropStepAt(point) : std::nullopt;
    showNormalPictures();
    if (!takesDrop(paths, step)) {
        return false;
    }
    // The checks may show message boxes: they come after the drop has ended, so
    // the program the file came from is not left waiting for it.
    QTimer::singleShot(0, this, [this, paths, step] {
        if (step) {
            emit fileDroppedOnStep(paths.first(), *step);
        } else {
            emit filesDropped(paths);
        }
    });
    return true;
}

} // namespace zorvane
