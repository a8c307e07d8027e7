#include "db/new_database.h"

#include <QFileInfo>
#include <utility>
#include <vector>

#include "common/app_database.h"
#include "common/message_box.h"
#include "common/tempp_extract.h"
#include "db/energy_distribution.h"
#include "db/open_database.h"
#include "db/pending_database_file.h"
#include "db/questionnaire_answers.h"
#include "db/schema_messages.h"
#include "db/startup_repair.h"
#include "platform/jet/recordset.h"

namespace {

using FieldValues = std::vector<std::pair<const char*, jet::Value>>;

// The institution's row of a new database. Fields not listed keep what the open gave them.
FieldValues InstitutionValues(int normsEdition) {
    return {
        {"Naim", QStringLiteral("МБДОУ «Детский сад № 17» г. Новосибирска")},
        {"FamDir", QStringLiteral("Иванова")},
        {"ImDir", QStringLiteral("Мария")},
        {"OtchDir", QStringLiteral("Петровна")},
        {"REF", 0},
        // Below the program's own version, so the next open stores the current one.
        {"appMajor", 11},
        {"appMinor", 0},
        {"appRevision", 1},
        {"AREF", false},
        {"ASEC", 0},
        {"norms", true},
        {"eatings", true},
        {"5week", 0},
        {"wordAll", false},
        {"allrazd", true},
        {"Sezonnost", false},
        {"Galka", true},
        {"allPrint", 1},
        {"out", 1},
        {"vloj", false},
        {"genVloj", false},
        {"schab", 0},
        {"NewSanpin", normsEdition},
        {"VestSkl", true},
        {"AvtSpis", false},
        {"vidsbornik", -1},
        {"sanPin", normsEdition != 0},
        {"NDS_PR", 0},
        {"NDS", false},
        {"TaimOut", 150},
        {"nazvSbornik", QStringLiteral("178 блюд, мет. указания, Москва, 2007 г.")},
        {"DopRekvizit", false},
        {"vidsbornikSCH", 0},
        {"NewSanpinSCH", 1},
    };
}

void SetFields(jet::Recordset& rows, const FieldValues& values) {
    for (const auto& [field, value] : values) {
        rows.setValue(QString::fromLatin1(field), value);
    }
}

class ProgressWindow {
public:
    explicit ProgressWindow(NewDatabaseFrontEnd& frontEnd) : frontEnd_(frontEnd) {}
    ~ProgressWindow() { Close(); }

    void Show() {
        frontEnd_.ShowProgress();
        shown_ = true;
        frontEnd_.SetProgressLabel(kFillingLabel);
        step_ = 1;
        frontEnd_.SetProgressValue(step_);
    }
    // One step of an importer done: the bar moves on.
    void Step() { frontEnd_.SetProgressValue(++step_); }
    // One stage done: the bar moves on and the label says again that the fill goes on.
    void Advance() {
        Step();
        frontEnd_.SetProgressLabel(kFillingLabel);
    }
    void Close() {
        if (shown_) {
            shown_ = false;
            frontEnd_.CloseProgress();
        }
    }

private:
    NewDatabaseFrontEnd& frontEnd_;
    int step_ = 0;
    bool shown_ = false;
};

}  // namespace

void SeedNewDatabaseRows(jet::Database& database, int normsEdition) {
    jet::Transaction transaction(database);
    jet::Recordset inf = database.OpenRecordset(QStringLiteral("INF"), jet::RecordsetType::Table);
    if (inf.EOF_()) {
        inf.AddNew();
    } else {
        inf.Edit();
    }
    SetFields(inf, InstitutionValues(normsEdition));
    inf.Update();

    jet::Recordset users =
        database.OpenRecordset(QStringLiteral("USERS"), jet::RecordsetType::Table);
    for (const auto& [name, role] : {std::pair{"Оператор", 1}, std::pair{"Пользователь", 2}}) {
        users.AddNew();
        users.setValue(QStringLiteral("NAIM"), QString::fromUtf8(name));
        users.setValue(QStringLiteral("ROLE"), role);
        users.Update();
    }
    transaction.Commit();
}

namespace {

// The working database, put back when the making of a new database fails.
class PreviousDatabase {
public:
    PreviousDatabase() : database_(TakeAppDatabase()) {}
    ~PreviousDatabase() {
        if (restore_) {
            SetAppDatabase(std::move(database_));
        }
    }
    // The new database took its place: the previous one closes.
    void Replaced() {
        restore_ = false;
        database_.reset();
    }

private:
    std::unique_ptr<jet::Database> database_;
    bool restore_ = true;
};

}  // namespace

bool CreateNewDatabase(const QString& path, NewDatabaseFrontEnd& frontEnd,
                       const NewDatabaseFill& fill) {
    if (QFileInfo::exists(path)) {
        ui::MsgBox(QStringLiteral("Файл %1 уже существует. Выберите другое имя.").arg(path),
                   ui::Icon::Warning);
        return false;
    }
    // The questionnaire and the fill both look at the examples: a fault of theirs once.
    const ExtractionFaultsToldOnce archiveFaultsToldOnce;
    PreviousDatabase previous;
    PendingDatabaseFile file(path);
    std::unique_ptr<jet::Database> built = file.Build();
    if (!built) {
        // The build has told why.
        return false;
    }
    ProgressWindow progress(frontEnd);
    try {
        SetAppDatabase(std::move(built));
        const NewDatabaseAnswers answers = frontEnd.AskQuestionnaire();
        progress.Show();

        SeedNewDatabaseRows(AppDatabase(), answers.normsEdition);
        progress.Advance();

        if (!fill.references(answers, [&progress] { progress.Step(); })) {
            return false;
        }
        CheckEnergyDistribution(AppDatabase(), answers.normsEdition);
        progress.Advance();

        AppDatabase().Execute(QStringLiteral("UPDATE type_menu SET alldays = True"));
        if (fill.sampleDocuments && !fill.sampleDocuments(AppDatabase())) {
            CloseAppDatabase();
            return false;
        }
        CheckAndRepairDatabase(AppDatabase(), frontEnd.MainWindowHasLoaded());
        progress.Advance();

        // Only a file whose every step committed takes the final name.
        CloseAppDatabase();
        QString error;
        if (!file.Place(error)) {
            ShowFillFailed(error);
            return false;
        }
        SetAppDatabase(jet::Database::Open(path));
    } catch (const std::exception& error) {
        CloseAppDatabase();
        ShowFillFailed(error);
        return false;
    }
    previous.Replaced();
    return true;
}
