#include "packages/package_commands.h"

#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <pugixml.hpp>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/tempp_extract.h"
#include "packages/recipe_collection.h"
#include "packages/reference_archive.h"
#include "packages/sanpin_package.h"
#include "packages/shipped_fill.h"
#include "packages/transition_windows.h"
#include "packages/xml_package.h"
#include "platform/jet/recordset.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"

namespace packages {

namespace {

constexpr int kEditionInForce = 4;
const QString kLineEnd = QStringLiteral("\r\n");

void RecordEdition(jet::Database& database) {
    database.Execute(QStringLiteral("UPDATE INF SET NewSanpin = ?"), {kEditionInForce});
}

QString ReadLog() {
    QFile file(settings::ProgramPath(QString::fromLatin1(kNormsChangeLogFile)));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

void SwitchNormsEdition(jet::Database& database, const PackageCommandHost& host) {
    const int code = StoredNormsEdition(database);
    if (host.today() <= kNormsEditionCutover && code != kEditionInForce) {
        const ui::Answer answer = ui::MsgBox(
            QStringLiteral("Вы используете правовой акт - ") + NormsEditionCaption(code) + u'.' +
                kLineEnd +
                QStringLiteral(
                    "С 01.09.2023 вступил в силу СанПиН 2.3/2.4.3590-20 (ред. 23г). Для "
                    "применения новых норм к текущей базе данных требуется обновление "
                    "общих справочников программы. Выполнить переход на новый СанПиН сейчас?"),
            ui::Icon::Question, ui::Buttons::YesNo);
        if (answer == ui::Answer::Yes) {
            UpdateReferencesForEdition(database, host, true);
        }
        return;
    }
    if (code != kEditionInForce) {
        RecordEdition(database);
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral(
            "Для применения норм СанПиН 2.3/2.4.3590-20 (ред. 23г) к текущей базе данных "
            "требуется обновление общих справочников программы. Выполнить обновление "
            "автоматически?") +
            kLineEnd +
            QStringLiteral("\"Да\" - создать резервную копию базы данных и продолжить обновление "
                           "справочников.") +
            kLineEnd +
            QStringLiteral("\"Нет\" - отказ от автоматического обновления. В этом случае новому "
                           "СанПиН будут соответствовать только печатные формы документов."),
        ui::Icon::Question, ui::Buttons::YesNo);
    if (answer == ui::Answer::Yes) {
        UpdateReferencesForEdition(database, host, false);
    }
}

bool UpdateReferencesForEdition(jet::Database& database, const PackageCommandHost& host,
                                bool recordEdition) {
    QString error;
    const QString backup = host.backupDatabase(database, error);
    if (backup.isEmpty()) {
        ui::MsgBox(QStringLiteral("Не удалось создать резервную копию базы данных: ") + error +
                       QStringLiteral(" Справочники не обновлены."),
                   ui::Icon::Warning);
        return false;
    }
    if (recordEdition) {
        RecordEdition(database);
    }
    const QString caption = NormsEditionCaption(kEditionInForce);
    const QString archive = ListRecipeCollections(true, false);
    if (archive.isEmpty()) {
        return false;
    }
    ExtractToTempp(archive);
    std::vector<XmlError> unread;
    const QString package = FindXmlPackage(QStringLiteral("СанПиН"), caption, {}, &unread);
    if (package.isEmpty()) {
        ui::MsgBox(MissingNormsMessage(caption,
                                       QStringLiteral("Общие справочники не обновлены, резервная "
                                                      "копия базы данных: ") +
                                           backup,
                                       unread),
                   ui::Icon::Warning);
        return false;
    }
    pugi::xml_document document;
    XmlError xmlError;
    if (!LoadXmlFile(package, document, xmlError)) {
        ui::MsgBox(FormatErrorMessage(xmlError), ui::Icon::Warning);
        return false;
    }
    QString packageEaterTypes;
    for (const pugi::xml_node& type : ChildElements(PackageRoot(document))) {
        if (LocalName(type) == QStringLiteral("type_eating")) {
            packageEaterTypes += Text(FirstDescendant(type, "shname")) + QStringLiteral("/*/");
        }
    }
    QString eaterTypes;
    jet::Recordset types =
        database.OpenRecordset(QStringLiteral("select id, shname from type_eating order by id"),
                               jet::RecordsetType::Snapshot);
    for (; !types.EOF_(); types.MoveNext()) {
        eaterTypes += types.value(0).toString() + QStringLiteral("||") + types.value(1).toString() +
                      QStringLiteral("/*/");
    }
    FrmPNewS parameters(database, eaterTypes, packageEaterTypes);
    if (!host.showModal(parameters) || DialogConfirmed != -1) {
        return false;
    }
    LogNormsSwitch(QStringLiteral("Переход на ") + caption + QStringLiteral(", ") +
                       host.today().toString(QStringLiteral("dd.MM.yyyy")) +
                       QStringLiteral(". Резервная копия базы данных: ") + backup,
                   true);
    SanPinOptions options;
    options.useMapping = true;
    options.stayRegime = parameters.mealScheme();
    options.eaterTypeMapping = parameters.mapping();
    if (!ImportSanPinPackage(database, package, options)) {
        return false;
    }
    FrmLog log(ReadLog());
    host.showModal(log);
    return true;
}

void ImportIdealMenuCommand(jet::Database& database, const PackageCommandHost& host) {
    const QString stored = IdealMenuBackupPath(database);
    if (!stored.isEmpty()) {
        ui::MsgBox(
            QStringLiteral("К сожалению, повторный импорт идеального меню в базу данных "
                           "запрещен. Вы можете воспользоваться архивной копией базы данных, "
                           "которая расположена ") +
                stored + QStringLiteral(", и выполнить импорт меню."),
            ui::Icon::Warning);
        return;
    }
    const QString folder =
        settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                  QStringLiteral("frmEXPFile"), settings::ProgramFolder());
    const std::optional<QString> chosen = host.chooseArchive(folder);
    if (!chosen) {
        return;
    }
    if (chosen->trimmed().isEmpty()) {
        ui::MsgBox(QStringLiteral("Не был выбран файла для импорта."), ui::Icon::Warning);
        return;
    }
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection),
                           QStringLiteral("frmEXPFile"), QFileInfo(*chosen).absolutePath());
    ImportIdealMenuArchive(database, *chosen, host);
}

bool ImportIdealMenuArchive(jet::Database& database, const QString& archivePath,
                            const PackageCommandHost& host) {
    if (ReadCollectionName(archivePath, false, true).isEmpty()) {
        return false;
    }
    QString error;
    const QString backup = host.backupDatabase(database, error);
    if (backup.isEmpty()) {
        ui::MsgBox(QStringLiteral("Не удалось создать резервную копию базы данных: ") + error +
                       QStringLiteral(" Импорт идеального меню не выполнен."),
                   ui::Icon::Warning);
        return false;
    }
    CollectionOptions options;
    // A new general type of menu covers the share of the stored meal scheme, the same for every
    // import, whatever scheme another database's questionnaire chose earlier in the run.
    options.stayRegime = StoredMealScheme().value_or(kDefaultMealScheme);
    options.fillPlans = true;
    if (!ImportRecipeCollection(database, FindXmlPackage(QStringLiteral("Сборник")), options)) {
        return false;
    }
    database.Execute(QStringLiteral("UPDATE INF SET arhividmenu = ?"), {backup});
    LogAction(QStringLiteral("Импорт идеального меню"));
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Импорт идеального меню выполнен"));
    return true;
}

void ImportRecipeCardCommand(jet::Database& database, const PackageCommandHost& host) {
    const std::optional<QString> chosen = host.chooseCardFile(settings::ProgramFolder());
    if (chosen) {
        ImportRecipeCardFile(database, *chosen);
    }
}

void RegisterPackageCommands(PackageCommandHost host) {
    RegisterMenuCommand(QStringLiteral("mnuNewSanPiN"),
                        [host](int) { SwitchNormsEdition(AppDatabase(), host); });
    RegisterMenuCommand(QStringLiteral("mnuImpSbor"),
                        [host](int) { ImportIdealMenuCommand(AppDatabase(), host); });
    RegisterMenuCommand(QStringLiteral("ImportRecipeCard"),
                        [host](int) { ImportRecipeCardCommand(AppDatabase(), host); });
}

}  // namespace packages
