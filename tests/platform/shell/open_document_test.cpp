#include "platform/shell/open_document.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>

namespace {

// The desktop's opener stood in for by a script that answers with `exitCode`, found first on
// the search path; what it was handed is written beside it.
class OpenDocumentTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        path_ = qgetenv("PATH");
        qputenv("PATH", QFile::encodeName(folder_.path()) + ":" + path_);
        shell::SetOpenFailureHandler([this](const QString& message) { told_ << message; });
        // The test main keeps the desktop out of every other test.
        shell::SetDesktopOpeningEnabled(true);
    }
    void TearDown() override {
        shell::SetDesktopOpeningEnabled(false);
        shell::SetOpenFailureHandler({});
        qputenv("PATH", path_);
    }

    void Opener(int exitCode) {
        QFile script(folder_.filePath("xdg-open"));
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nprintf '%s' \"$1\" > '%1/handed'\nexit %2\n")
                         .arg(folder_.path())
                         .arg(exitCode)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Runs the event loop until the opener has been handed the target and, where a failure is
    // awaited, until it is told; an opening that succeeds is given a while to tell nothing.
    QString Handed(bool failureAwaited) {
        QFile handed(folder_.filePath("handed"));
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired() && !handed.exists()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        const QDeadlineTimer settled(failureAwaited ? 10000 : 300);
        while (!settled.hasExpired() && told_.isEmpty()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        return handed.open(QIODevice::ReadOnly) ? QString::fromUtf8(handed.readAll()) : QString();
    }

    QTemporaryDir folder_;
    QByteArray path_;
    QStringList told_;
};

TEST_F(OpenDocumentTest, AFileNoProgramTakesIsToldAndAnOpenedOneIsNot) {
    const struct {
        int exitCode;
        const char* told;  // nullptr: nothing told
    } cases[] = {{0, nullptr},
                 {3, "на компьютере нет программы для файлов этого типа"},
                 {4, "сообщила об ошибке (код 4)"}};
    const QString file = folder_.filePath("Руководство пользователя.html");
    for (const auto& c : cases) {
        told_.clear();
        QFile::remove(folder_.filePath("handed"));
        Opener(c.exitCode);
        EXPECT_TRUE(shell::OpenDocument(file)) << c.exitCode;
        EXPECT_EQ(Handed(c.told != nullptr), file) << c.exitCode;
        if (c.told == nullptr) {
            EXPECT_TRUE(told_.isEmpty()) << told_.join('\n').toStdString();
        } else {
            ASSERT_EQ(told_.size(), 1) << c.exitCode;
            EXPECT_TRUE(told_[0].startsWith("Не удалось открыть «" + file + "»"));
            EXPECT_TRUE(told_[0].contains(QString::fromUtf8(c.told))) << told_[0].toStdString();
        }
    }
}

TEST_F(OpenDocumentTest, WithoutTheOpenerTheCallSaysSo) {
    qputenv("PATH", QFile::encodeName(folder_.path()));
    EXPECT_FALSE(shell::OpenWebPage(QStringLiteral("https://example.org/")));
    EXPECT_TRUE(told_.isEmpty());
}

}  // namespace
