#pragma once

#include <QString>
#include <functional>

#include "common/new_database_answers.h"
#include "platform/jet/database.h"

// The windows the making of a new database shows: the questionnaire, asked modally, and the
// progress window, shown without waiting while the file is filled.
class NewDatabaseFrontEnd {
public:
    virtual ~NewDatabaseFrontEnd() = default;
    // Asks the questionnaire and returns its answers.
    virtual NewDatabaseAnswers AskQuestionnaire() = 0;
    virtual void ShowProgress() = 0;
    virtual void SetProgressLabel(const QString& text) = 0;
    virtual void SetProgressValue(int step) = 0;
    virtual void CloseProgress() = 0;
    // Whether the main window's load has begun; the fill's repair step works only then.
    virtual bool MainWindowHasLoaded() const = 0;
};

// The progress window's text while a new database is filled.
inline const QString kFillingLabel = QStringLiteral(
    "Пожалуйста, подождите! Идет заполнение базы данных. Это может занять несколько минут...");

// The steps of the fill that the caller brings from the shipped packages; each works on
// AppDatabase and has told the user why when it answers false.
struct NewDatabaseFill {
    // The reference tables for the questionnaire's answers (the edition of the norms, the meal
    // scheme, whether the ready plan menus come too), telling `progress` when each step is
    // done; database errors are thrown.
    std::function<bool(const NewDatabaseAnswers& answers, const std::function<void()>& progress)>
        references;
    // The sample documents, written into the database handed over; false when they could not
    // be (told to the user). Left empty, a new database gets none.
    std::function<bool(jet::Database& database)> sampleDocuments;
    // Whether the main collection brings ready plan menus (the questionnaire's first answer).
    std::function<bool()> collectionHasPlans;
};

// Makes a new working database at `path` (where no file may exist yet): creates and completes
// the file, opens it exclusively as AppDatabase, asks the questionnaire and fills the file
// (INF and USERS, the reference packages, the energy distribution, the sample documents, the
// start-up repair). Writes no setting. True when AppDatabase is open on the filled file; every
// failure has been told to the user.
bool CreateNewDatabase(const QString& path, NewDatabaseFrontEnd& frontEnd,
                       const NewDatabaseFill& fill);

// The INF row and the two users of a new database, written through `database`.
void SeedNewDatabaseRows(jet::Database& database, int normsEdition);
