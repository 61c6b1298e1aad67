// SPDX-License-Identifier: MIT
// What every accessibility client (screen readers, and anything else on the session's
// accessibility bus) learns of a password being typed: bullets at most, never one of
// its characters.
#include "flows/FlowTexts.h"
#include "platform/PasswordField.h"
#include "platform/QtDialogService.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

namespace zorvane::test {
namespace {

// Latin-1 letters, so that simulated keys carry them, and none of them in any name,
// prompt or rule of the boxes.
const QString Password = QString::fromUtf8("\u00c6\u00d8\u00df\u00fe\u00f0\u00e6\u00f8\u00d0");

class PasswordFieldEvents : public ::testing::Test
{
protected:
    void SetUp() override
    {
        Heard = this;
        QAccessible::installUpdateHandler(&PasswordFieldEvents::hear);
        QAccessible::setActive(true);
    }

    void TearDown() override
    {
        QAccessible::installUpdateHandler(nullptr);
        QAccessible::setActive(false);
        Heard = nullptr;
        QGuiApplication::clipboard()->clear();
    }

    // Everything an event carries, and what its object says when asked at that moment.
    static void hear(QAccessibleEvent* event)
    {
        if (Heard == nullptr) {
            return;
        }
        QStringList said;
        switch (event->type()) {
        case QAccessible::TextInserted:
            said << static_cast<QAccessibleTextInsertEvent*>(event)->textInserted();
            break;
        case QAccessible::TextRemoved:
            said << static_cast<QAccessibleTextRemoveEvent*>(event)->textRemoved();
            break;
        case QAccessible::TextUpdated: {
            auto* update = static_cast<QAccessibleTextUpdateEvent*>(event);
            said << update->textInserted() << update->textRemoved();
            break;
        }
        case QAccessible::ValueChanged:
            said << static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
            break;
        default:
            break;
        }
        QAccessibleInterface* accessible = event->accessibleInterface();
        if (accessible != nullptr && accessible->isValid()) {
            for (const QAccessible::Text kind :
                 {QAccessible::Name, QAccessible::Value, QAccessible::Description}) {
                said << accessible->text(kind);
            }
            if (QAccessibleTextInterface* text = accessible->textInterface()) {
                said << text->text(0, text->characterCount());
            }
        }
        Heard->events.push_back({event->type(), event->object(), said.join(QLatin1Char('\n'))});
    }

    struct Event
    {
        QAccessible::Event type;
        QObject* object;
        QString said;
    };
    std::vector<Event> events;
    static inline PasswordFieldEvents* Heard = nullptr;
};

// Types `text` as a keyboard would, one key per character (QTest::keyClicks takes
// ASCII only).
void Type(QWidget* field, const QString& text)
{
    for (const QChar character : text) {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_A, QString(character), Qt::NoModifier);
    }
}

// Runs `answer` on the modal box that opens next.
void AnswerNextBox(std::function<void(QDialog&)> answer)
{
    QTimer::singleShot(0, [answer = std::move(answer)]() mutable {
        auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            AnswerNextBox(std::move(answer));
            return;
        }
        answer(*box);
    });
}

TEST_F(PasswordFieldEvents, NoEventCarriesACharacterOfThePassword)
{
    const struct
    {
        const char* name;
        std::function<void(QtDialogService&)> open;
    } boxes[] = {
        {"unhide",
         [](QtDialogService& dialogs) {
             static_cast<void>(
                 dialogs.inputBox(QString(), "Input Password", "Password for ~cat.bmp"));
         }},
        {"clean",
         [](QtDialogService& dialogs) {
             static_cast<void>(dialogs.inputBox(QString(), "Clean", "Password for ~cat.bmp"));
         }},
        {"change password",
         [](QtDialogService& dialogs) {
             static_cast<void>(dialogs.inputBox(flowtexts::PasswordLengthPrompt,
                                                "Input the new Password",
                                                "New password for ~cat.bmp"));
         }},
        {"sealed box",
         [](QtDialogService& dialogs) {
             static_cast<void>(dialogs.newPasswordBox(flowtexts::SealedPasswordLengthPrompt,
                                                      "Input Password", "New password for ~cat.bmp",
                                                      {}));
         }},
    };
    const struct
    {
        const char* name;
        std::function<void(PasswordField&)> act;
    } actions[] = {{"type", [](PasswordField& field) { Type(&field, Password); }},
                   {"delete",
                    [](PasswordField& field) {
                        Type(&field, Password);
                        QTest::keyClick(&field, Qt::Key_Backspace);
                        QTest::keyClick(&field, Qt::Key_Home);
                        QTest::keyClick(&field, Qt::Key_Delete);
                        QTest::keyClick(&field, Qt::Key_Backspace, Qt::ControlModifier);
                        QTest::keyClick(&field, Qt::Key_Z, Qt::ControlModifier);
                    }},
                   {"select all",
                    [](PasswordField& field) {
                        Type(&field, Password);
                        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
                        Type(&field, Password.left(2));
                        QTest::keyClick(&field, Qt::Key_A, Qt::ControlModifier);
                        QTest::keyClick(&field, Qt::Key_Backspace);
                    }},
                   {"paste",
                    [](PasswordField& field) {
                        QGuiApplication::clipboard()->setText(Password);
                        QTest::keyClick(&field, Qt::Key_V, Qt::ControlModifier);
                        QTest::keyClick(&field, Qt::Key_Left);
                        QTest::keyClick(&field, Qt::Key_Insert, Qt::ShiftModifier);
                    }},
                   {"clear", [](PasswordField& field) {
                        Type(&field, Password);
                        field.forget();
                        Type(&field, Password);
                        field.QLineEdit::clear();
                    }}};

    QtDialogService dialogs;
    for (const auto& box : boxes) {
        for (const auto& action : actions) {
            SCOPED_TRACE(std::string(box.name) + ", " + action.name);
            events.clear();
            QList<PasswordField*> fields;
            QStringList said;
            AnswerNextBox([&](QDialog& dialog) {
                fields = dialog.findChildren<PasswordField*>();
                for (PasswordField* field : fields) {
                    action.act(*field);
                    // What every text event is built from, heard or not: under the
                    // offscreen platform Qt sends none.
                    said << field->QLineEdit::text() << field->displayText();
                    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(field);
                    said << accessible->text(QAccessible::Value)
                         << accessible->textInterface()->text(
                                0, accessible->textInterface()->characterCount());
                    // OK takes the password and empties the fields.
                    Type(field, Password);
                }
                dialog.accept();
            });
            box.open(dialogs);
            ASSERT_FALSE(fields.isEmpty());

            const QList<QObject*> fieldObjects(fields.begin(), fields.end());
            const auto typedInto = [&fieldObjects](const Event& event) {
                return event.type == QAccessible::TextInserted &&
                       fieldObjects.contains(event.object);
            };
            EXPECT_TRUE(!QAccessible::isActive() || std::ranges::any_of(events, typedInto))
                << "the fields' own events are heard, only without the characters";
            for (const QChar character : Password) {
                ASSERT_FALSE(said.join('\n').contains(character)) << said.join('|').toStdString();
            }
            for (const Event& event : events) {
                for (const QChar character : Password) {
                    ASSERT_FALSE(event.said.contains(character))
                        << "event " << event.type << " says " << event.said.toStdString();
                }
            }
        }
    }
}

} // namespace
} // namespace zorvane::test
