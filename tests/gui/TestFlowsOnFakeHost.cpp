// SPDX-License-Identifier: MIT
#include "engine/zorvane/HideFormat.h"
#include "flows/ChangePasswordFlow.h"
#include "flows/CleanFlow.h"
#include "flows/HideFlow.h"
#include "flows/UnhideFlow.h"
#include "tests/support/FakeFlowHost.h"
#include "tests/support/GuardedText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace zorvane::test {
namespace {

// The flows on a host that only records: what they show and change, in order.
class FlowsOnFakeHost : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(root.isValid());
        secret = makeFile("docs/notes.txt", 700, 's');
        plain = makeFile("pics/plain.bmp", 3000, 'c');
        hidden = path("pics/cat.bmp");
        const auto made = HideFormat::Ordinary().hideFile(secret.toStdString(), plain.toStdString(),
                                                          hidden.toStdString(), Guarded("tulip"),
                                                          EngineContext{});
        ASSERT_TRUE(made) << made.error().message();
    }

    [[nodiscard]] QString path(const QString& relativePath) const
    {
        return root.path() + QLatin1Char('/') + relativePath;
    }

    QString makeFile(const QString& relativePath, qsizetype size, char seed)
    {
        const QString file = path(relativePath);
        EXPECT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QByteArray contents(size, '\0');
        for (qsizetype i = 0; i < size; ++i) {
            contents[i] = static_cast<char>(seed + i % 23);
        }
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(contents);
        return file;
    }

    // The events of `host` from the flag going up, without the step changes.
    [[nodiscard]] static QStringList fromBusyUp(const FakeFlowHost& host)
    {
        QStringList events;
        for (const QString& event : host.events()) {
            if (event == QLatin1String("busy: up")) {
                events.clear();
            }
            if (!event.startsWith(QLatin1String("steps: "))) {
                events << event;
            }
        }
        return events;
    }

    // Only the step changes among the events of `host`, without their "steps: ".
    [[nodiscard]] static QStringList stepChanges(const FakeFlowHost& host)
    {
        QStringList changes;
        for (const QString& event : host.events()) {
            if (event.startsWith(QLatin1String("steps: "))) {
                changes << event.mid(7);
            }
        }
        return changes;
    }

    QTemporaryDir root;
    QString secret;
    QString plain;
    QString hidden;
};

TEST_F(FlowsOnFakeHost, BusyFlagDropsAfterTheClosingLinesAndBoxes)
{
    struct Case
    {
        const char* name;
        std::function<void(FakeFlowHost&)> run;
        QStringList fromBusyUp;
    };
    const QString target = path("pics/~plain.bmp");
    const Case cases[] = {
        {"hide",
         [&](FakeFlowHost& host) {
             host.steps().setSecretPath(secret);
             host.steps().setCarrierPath(plain);
             host.answers.queueFileAnswer(target);
             host.answers.queueInputAnswer("tulip");
             host.answers.queueInputAnswer("tulip");
             host.answers.queueMessageAnswer(MessageAnswer::Yes);
             HideFlow(host).run();
         },
         {"busy: up", "progress: on", "progress: off", "line: --save target file ",
          "line: " + target, "line: --done.", "busy: down"}},
        {"unhide",
         [&](FakeFlowHost& host) {
             host.answers.queueFileAnswer(hidden);
             host.answers.queueInputAnswer("tulip");
             host.answers.queueMessageAnswer(MessageAnswer::Yes);
             UnhideFlow(host).run();
         },
         {"busy: up", "progress: on", "progress: off", "line: --unhide file ",
          "line: " + path("pics/!notes.txt"),
          "box: The secret file has been got and saved as\n  " + path("pics") + "/ !notes.txt\n\r",
          "line: --done.", "busy: down"}},
        {"change password",
         [&](FakeFlowHost& host) {
             host.answers.queueFileAnswer(hidden);
             host.answers.queueInputAnswer("tulip");
             host.answers.queueMessageAnswer(MessageAnswer::Yes);
             host.answers.queueInputAnswer("daisy");
             host.answers.queueInputAnswer("daisy");
             ChangePasswordFlow(host).run();
         },
         {"busy: up", "progress: on", "progress: off", "line: --change the password ",
          "line: " + hidden, "line: --done.", "busy: down"}},
        {"clean",
         [&](FakeFlowHost& host) {
             host.answers.queueFileAnswer(hidden);
             host.answers.queueInputAnswer("daisy");
             host.answers.queueMessageAnswer(MessageAnswer::Yes);
             CleanFlow(host).run();
         },
         {"busy: up", "progress: on", "progress: off", "line: " + hidden,
          "line: --has reverted to type", "line: --done.", "busy: down"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFlowHost host(path(""));
        c.run(host);
        EXPECT_EQ(fromBusyUp(host), c.fromBusyUp);
        EXPECT_EQ(host.steps().operationPath(), c.name == std::string("hide") ? "" : hidden);
    }
}

TEST_F(FlowsOnFakeHost, UnhideDropsTheBoxesBeforeTheSavedPaths)
{
    struct Case
    {
        const char* name;
        std::function<void(StepState&)> setUp;
        // Each change while Unhide drops the choices: secret, carrier, saved secret,
        // saved carrier, the markers, then Back and Next when available.
        QStringList changes;
    };
    const Case cases[] = {
        {"nothing chosen", [](StepState&) {}, {}},
        {"both chosen",
         [&](StepState& steps) {
             steps.setSecretPath(secret);
             steps.setCarrierPath(plain);
         },
         {"- C - - no yes back", "- - - - no no back", "- - - - no no"}},
        // The cleared secret still sees the carrier that Back set aside.
        {"both chosen, Back",
         [&](StepState& steps) {
             steps.setSecretPath(secret);
             steps.setCarrierPath(plain);
             steps.back();
         },
         {"- - - C no no back next", "- - - - no no back next"}},
        {"both chosen, Back twice",
         [&](StepState& steps) {
             steps.setSecretPath(secret);
             steps.setCarrierPath(plain);
             steps.back();
             steps.back();
         },
         {"- - - C no no next", "- - - - no no next"}},
        {"secret chosen, Back",
         [&](StepState& steps) {
             steps.setSecretPath(secret);
             steps.back();
         },
         {"- - - - no no next"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FakeFlowHost host(path(""));
        c.setUp(host.steps());
        host.clearEvents();
        UnhideFlow(host).run(); // the file dialog is cancelled
        EXPECT_EQ(stepChanges(host), c.changes);
        EXPECT_EQ(host.events().filter(QStringLiteral("line: ")), QStringList());
    }
}

} // namespace
} // namespace zorvane::test
