/*
 * Words a failed save by the error's cause: a storage failure keeps its bare description, other
 * causes add place and number.
 */
#include "common/save_error_message.h"

QString SaveErrorMessage(const jet::Error& error, const QString& place) {
    if (error.cause() == jet::Error::Cause::Storage) {
        return error.description();
    }
    return QStringLiteral(
               "Возникла ошибка при сохранении данных. Проверьте, изменились ли данные в %1. "
               "Ошибка: %2 %3")
        .arg(place)
        .arg(error.number())
        .arg(error.description());
}
