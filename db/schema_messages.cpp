/*
 * Words the failures of creating, checking and upgrading a database file. The functions that take
 * an exception first offer it to ShowStorageFailure and stop if that showed a box, so one failure
 * yields one message; otherwise they show a text of their own.
 */
#include "db/schema_messages.h"

#include "common/engine_error_text.h"
#include "common/message_box.h"
#include "platform/jet/error.h"

namespace {

// A failure of the file or the disk under it, told as such after `lead` instead of a table's
// structure or an engine's number; false for any other failure.
bool ShowStorageFailure(
    const std::exception& error,
    const QString& lead = QStringLiteral("Базу данных не удалось подготовить к работе. ")) {
    // The cast gives null for exceptions of other kinds. Those, and engine errors whose cause is
    // not storage, are left to the caller's own text.
    const auto* jetError = dynamic_cast<const jet::Error*>(&error);
    if (jetError == nullptr || jetError->cause() != jet::Error::Cause::Storage) {
        return false;
    }
    ui::MsgBox(lead + jetError->description(), ui::Icon::Critical);
    return true;
}

}  // namespace

void ShowUnexpectedCheckError(const std::exception& error) {
    if (ShowStorageFailure(error)) {
        return;
    }
    ui::MsgBox(QStringLiteral("Возникли непредвиденные ошибки при проверке файла базы данных на "
                              "соответствие формату. Продолжение работы с этим файлом невозможно."),
               ui::Icon::Critical);
}

void ShowCreationError(const std::exception& error) {
    // The lead replaces the default one, which speaks of preparing a database for work and would
    // not fit a file that could not be created.
    if (ShowStorageFailure(error, QStringLiteral("Файл базы данных не удалось создать. "))) {
        return;
    }
    ui::MsgBox(QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ") +
                   EngineErrorText(error),
               ui::Icon::Critical);
}

namespace {

// Ends with a space because the storage description or a further sentence is appended to it
// directly.
const QString kFillFailed = QStringLiteral("Произошла ошибка при создании файла базы данных. ");

}  // namespace

void ShowFillFailed(const std::exception& error) {
    if (ShowStorageFailure(error, kFillFailed)) {
        return;
    }
    ui::MsgBox(kFillFailed + QStringLiteral("Ошибка: ") + EngineErrorText(error) + u'.',
               ui::Icon::Warning);
}

void ShowFillFailed(const QString& sentence) {
    // The full stop is added only when the sentence lacks one, so "Нет файла" and "Нет файла." are
    // shown alike.
    ui::MsgBox(kFillFailed + sentence + (sentence.endsWith(u'.') ? QString() : QStringLiteral(".")),
               ui::Icon::Warning);
}

void ShowMissingTable(const QString& table) {
    ui::MsgBox(QStringLiteral("Обнаружены ошибки в структуре файла базы данных! Отсутствует "
                              "таблица: %1. Продолжение работы с этим файлом невозможно.")
                   .arg(table),
               ui::Icon::Critical);
}

// Outside storage failures the exception's own text is not shown; the message names only the
// table.
void ShowTableCreationFailed(const QString& table, const std::exception& error) {
    if (ShowStorageFailure(error)) {
        return;
    }
    ui::MsgBox(QStringLiteral("Не удалось создать таблицу %1. Продолжение работы с базой данных "
                              "невозможно!")
                   .arg(table),
               ui::Icon::Critical);
}

void ShowTableUpdateFailed(const QString& table, const std::exception& error) {
    if (ShowStorageFailure(error)) {
        return;
    }
    ui::MsgBox(QStringLiteral("Не удалось обновить структуру таблицы %1. Продолжение работы с "
                              "базой данных невозможно!")
                   .arg(table),
               ui::Icon::Critical);
}
