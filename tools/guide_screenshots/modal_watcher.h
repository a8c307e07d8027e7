#pragma once

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>
#include <deque>
#include <functional>

// Photographs the modal windows a command opens while it waits in them: each one expected is
// saved and then closed by its `finish` (by default as Escape closes it). A modal window
// nobody expected is closed after a few seconds, so that the run never hangs on a question;
// the splash window closes itself before that.
class ModalWatcher {
public:
    ModalWatcher();

    // The next modal window whose class name or title holds `match` is saved as `file` (none
    // when empty) and then closed by `finish`.
    void Expect(const QString& match, const QString& file,
                std::function<void(QWidget*)> finish = nullptr);
    // The expectations no window has met yet, as their matches.
    QStringList Pending() const;
    // Forgets the expectations no window met.
    void Clear() { expected_.clear(); }

private:
    struct Expectation {
        QString match;
        QString file;
        std::function<void(QWidget*)> finish;
    };
    void Tick();
    void Handle(QWidget* window, const Expectation& expectation);

    QTimer timer_;
    std::deque<Expectation> expected_;
    QPointer<QWidget> handled_;
    QPointer<QWidget> unexpected_;
    int unexpectedTicks_ = 0;
};
