// SPDX-License-Identifier: MIT
#include "StepPanel.h"

#include "StepButton.h"
#include "StepDescriptions.h"
#include "Twips.h"
#include "flows/HideFlow.h"
#include "flows/PathText.h"
#include "flows/StepState.h"

#include <QLabel>
#include <QWidget>
#include <utility>

namespace zorvane {
namespace {

constexpr QSize StepPictureSize{95, 42};
constexpr QSize MarkerPictureSize{7, 13};

static_assert(StepDescriptions.size() == StepPanel::StepCount);

constexpr KeyedPicture PictureFiles[] = {
    {"secret1", ":/pictures/secret1.svg"},   {"secret2", ":/pictures/secret2.svg"},
    {"carrier1", ":/pictures/carrier1.svg"}, {"carrier2", ":/pictures/carrier2.svg"},
    {"hide1", ":/pictures/hide1.svg"},       {"hide2", ":/pictures/hide2.svg"},
    {"unhide1", ":/pictures/unhide1.svg"},   {"unhide2", ":/pictures/unhide2.svg"},
    {"yes", ":/pictures/yes.svg"},           {"no", ":/pictures/no.svg"},
};

const QLatin1String HideStepTip{"create the target file which will look like the original "
                                "carrier, but will have hidden information in it"};

const StepDescription& DescriptionOf(StepPanel::Step step)
{
    return StepDescriptions[static_cast<int>(step)];
}

// "Secret: notes.txt chosen" or "Secret: no file chosen".
QString ChoiceText(const char* label, const QString& path)
{
    return QLatin1String(label) + QStringLiteral(": ") +
           (path.isEmpty()
                ? QStringLiteral("no file chosen")
                : pathtext::DisplayPath(pathtext::BareFileName(path)) + QStringLiteral(" chosen"));
}

} // namespace

StepPanel::StepPanel(QWidget* client, QWidget& window, std::function<bool()> takesFiles)
    : QObject(client)
    , m_window(window)
    , m_takesFiles(std::move(takesFiles))
{
    setObjectName(QStringLiteral("stepPanel"));
    fillPictures();
    buildSteps(client);
    buildMarkers(client);
    showNormalPictures();
    m_window.setAcceptDrops(true);
    m_window.installEventFilter(this);
}

QString StepPanel::hint(Step step)
{
    return QLatin1String(DescriptionOf(step).hint);
}

QStringList StepPanel::hints()
{
    QStringList texts;
    for (const StepDescription& step : StepDescriptions) {
        texts << QLatin1String(step.hint);
    }
    return texts;
}

void StepPanel::fillPictures()
{
    m_pictures.add(PictureFiles);
}

void StepPanel::buildSteps(QWidget* client)
{
    for (int index = 0; index < StepCount; ++index) {
        const StepDescription& description = StepDescriptions[index];
        const auto step = static_cast<Step>(index);
        auto* button = new StepButton(client);
        button->setObjectName(QLatin1String(description.name));
        const StepDescription::Twips& place = description.place;
        button->setGeometry(TwipsToPixels(place.left, place.top, place.width, place.height));
        connect(button, &StepButton::clicked, this, [this, step] { emit clicked(step); });
        // There is no event for the pointer leaving a step: the highlight stays until
        // the pointer moves over another part of the window.
        connect(button, &StepButton::mouseMoved, this, [this, step] {
            highlight(step);
            emit hovered(step);
        });
        m_buttons[index] = button;
    }
    // Tab walks the steps in the order a hide takes them.
    for (int index = 1; index < StepCount; ++index) {
        QWidget::setTabOrder(m_buttons[index - 1], m_buttons[index]);
    }
}

void StepPanel::buildMarkers(QWidget* client)
{
    const auto makeMarker = [client](const char* name, QRect place) {
        auto* marker = new QLabel(client);
        marker->setObjectName(QLatin1String(name));
        marker->setGeometry(place);
        return marker;
    };
    m_carrierMarker = makeMarker("carrierMarker", TwipsToPixels(1800, 1060, 105, 195));
    m_secretMarker = makeMarker("secretMarker", TwipsToPixels(1800, 2210, 105, 195));
}

QList<QWidget*> StepPanel::buttons() const
{
    return {m_buttons.begin(), m_buttons.end()};
}

QWidget* StepPanel::lastInTabOrder() const
{
    return m_buttons.back();
}

StepButton* StepPanel::button(Step step) const
{
    return m_buttons[static_cast<int>(step)];
}

void StepPanel::focus(Step step)
{
    button(step)->setFocus(Qt::OtherFocusReason);
}

void StepPanel::showNormalPictures()
{
    for (int index = 0; index < StepCount; ++index) {
        setStepPicture(static_cast<Step>(index),
                       QLatin1String(StepDescriptions[index].normalPicture));
    }
}

void StepPanel::highlight(Step step)
{
    for (int index = 0; index < StepCount; ++index) {
        const auto other = static_cast<Step>(index);
        setStepPicture(other,
                       QLatin1String(other == step ? StepDescriptions[index].highlightedPicture
                                                   : StepDescriptions[index].normalPicture));
    }
}

void StepPanel::draw(const StepState& state, bool sealed)
{
    setMarker(m_secretMarker, state.secretMarker());
    setMarker(m_carrierMarker, state.carrierMarker());
    describe(state, sealed);
}

// Screen readers hear the state of each step in its name and what the step does in
// its description; the markers, which show the same state as pictures, say it too.
// The tips of the file steps show the chosen path once one is chosen.
void StepPanel::describe(const StepState& state, bool sealed)
{
    const std::pair<Step, const QString&> fileSteps[] = {{Step::Secret, state.secretPath()},
                                                         {Step::Carrier, state.carrierPath()}};
    for (const auto& [step, path] : fileSteps) {
        const QString choice = ChoiceText(DescriptionOf(step).label, path);
        button(step)->setAccessibleName(choice);
        (step == Step::Secret ? m_secretMarker : m_carrierMarker)->setAccessibleName(choice);
        button(step)->setAccessibleDescription(hint(step));
        button(step)->setToolTip(path.isEmpty() ? hint(step) : pathtext::DisplayPath(path));
    }

    StepButton* unhide = button(Step::Unhide);
    unhide->setAccessibleName(QLatin1String(DescriptionOf(Step::Unhide).label));
    unhide->setAccessibleDescription(hint(Step::Unhide));
    unhide->setToolTip(hint(Step::Unhide));

    // While sealing is on, the hide step says so wherever it explains itself.
    StepButton* hide = button(Step::Hide);
    const QString sealedNote = sealed ? QLatin1Char(' ') + SealedHideNote : QString();
    hide->setAccessibleName(QLatin1String(DescriptionOf(Step::Hide).label));
    hide->setAccessibleDescription(hint(Step::Hide) +
                                   (sealed ? QLatin1Char('.') + sealedNote : QString()));
    hide->setToolTip(HideStepTip + (sealed ? QLatin1Char('\n') + SealedHideNote : QString()));
}

void StepPanel::setStepPicture(Step step, const QString& key)
{
    StepButton* target = button(step);
    if (target->pictureKey() == key) {
        return;
    }
    target->setPicture(key, m_pictures.pixmap(key, StepPictureSize, m_window.devicePixelRatioF()));
}

void StepPanel::setMarker(QLabel* marker, bool yes)
{
    const QString key = yes ? QStringLiteral("yes") : QStringLiteral("no");
    marker->setProperty("pictureKey", key);
    marker->setPixmap(m_pictures.pixmap(key, MarkerPictureSize, m_window.devicePixelRatioF()));
}

} // namespace zorvane
