#include "db/schema_messages.h"

#include "common/message_box.h"
#include "platform/jet/error.h"

QString ErrorNumberAndDescription(const std::exception& error) {
    if (const auto* jetError = dynamic_cast<const jet::Error*>(&error)) {
        return QStringLiteral("%1 %2").arg(jetError->number()).arg(jetError->description());
    }
    return QStringLiteral("0 ") + QString::fromLocal8Bit(error.what());
}

namespace {

// A failure of the file or the disk under it, told as such instead of a table's structure;
// false for any other failure.
bool ShowStorageFailure(const std::exception& error) {
    const auto* jetError = dynamic_cast<const jet::Error*>(&error);
    if (jetError == nullptr || jetError->cause() != jet::Error::Cause::Storage) {
        return false;
    }
    ui::MsgBox(
        QStringLiteral("Базу данных не удалось подготовить к работе. ") + jetError->description(),
        ui::Icon::Critical);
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
    ui::MsgBox(QStringLiteral("Произошла непредвиденная ошибка при создании файла базы данных: ") +
                   ErrorNumberAndDescription(error),
               ui::Icon::Critical);
}

void ShowMissingTable(const QString& table) {
    ui::MsgBox(QStringLiteral("Обнаружены ошибки в структуре файла базы данных! Отсутствует "
                              "таблица: %1. Продолжение работы с этим файлом невозможно.")
                   .arg(table),
               ui::Icon::Critical);
}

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
