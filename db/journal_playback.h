#pragma once

#include <QString>
#include <QStringList>

// A rollback journal, write-ahead log or super-journal beside the database file is played back
// into it by the next open, before anything can read it. After a crash that is what restores
// the last commit; a journal that came from elsewhere (a folder restored or synced without the
// database) would write foreign pages into a sound file.

// The paths of such files beside the database file at `path`; empty when there is none.
QStringList SideFilesBeside(const QString& path);

// Whether such a file lies beside the database file at `path`.
bool JournalBeside(const QString& path);

// What playing the side files back would make of the file.
struct PlaybackCheck {
    enum class Result {
        // The file played back is sound: the open may play them back.
        Sound,
        // The file itself is sound, and the side files would damage it.
        SideFilesDamage,
        // The file itself is damaged.
        FileDamaged,
        // The playback could not be tried: `reason` says why, `remedy` what to do.
        Unchecked,
    };
    Result result = Result::Unchecked;
    // What the check found, where it found damage.
    QStringList findings;
    QString reason;
    QString remedy;
};

// Plays the side files back on a copy of the file and its side files made beside it and checks
// the result; where that is damaged, checks the file alone as it lies. The file and its side
// files stay as they are whatever the result: nothing is written into a file whose playback
// was not tried, so a copy that cannot be made (no room beside the file) is Unchecked.
PlaybackCheck CheckPlayback(const QString& path);
