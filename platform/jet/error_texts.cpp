#include "platform/jet/error_texts.h"

namespace jet::detail {

Error MakeError(int number, const QString& name) {
    QString text;
    switch (number) {
        case kDatabaseExists:
            text = QStringLiteral("Файл «%1» уже существует.");
            break;
        case kFileNotFound:
            text = QStringLiteral("Не найден файл «%1».");
            break;
        case kFileInUse:
            text = QStringLiteral(
                "Файл «%1» уже используется: он открыт другим пользователем "
                "или программой в монопольном режиме.");
            break;
        case kNotADatabase:
            text = QStringLiteral("Файл «%1» не является файлом базы данных или повреждён.");
            break;
        case kTableNotFound:
            text = QStringLiteral("Не найдена входная таблица или запрос «%1».");
            break;
        case kObjectNotFound:
            text = QStringLiteral("Не найден объект «%1».");
            break;
        case kObjectExists:
            text = QStringLiteral("Объект «%1» уже существует.");
            break;
        case kTableExists:
            text = QStringLiteral("Таблица «%1» уже существует.");
            break;
        case kItemNotFound:
            text = QStringLiteral("Элемент «%1» не найден в этой коллекции.");
            break;
        case kFieldExists:
            text = QStringLiteral("Поле «%1» уже определено.");
            break;
        case kIndexExists:
            text = QStringLiteral("Индекс «%1» в этой таблице уже существует.");
            break;
        case kTooFewParameters:
            text = QStringLiteral("Слишком мало параметров. Требуется %1.");
            break;
        case kSyntaxErrorInStatement:
            text = QStringLiteral("Синтаксическая ошибка в инструкции SQL.");
            break;
        case kDuplicateKey:
            text = QStringLiteral(
                "Изменения не внесены: они создали бы повторяющиеся значения "
                "в индексе или первичном ключе.");
            break;
        case kFieldTooSmall:
            text = QStringLiteral("Поле слишком мало для принятия такого количества данных.");
            break;
        case kTypeMismatch:
            text = QStringLiteral("Несоответствие типов.");
            break;
        case kOverflow:
            text = QStringLiteral("Переполнение.");
            break;
        case kNoCurrentRecord:
            text = QStringLiteral("Нет текущей записи.");
            break;
        case kUpdateWithoutEdit:
            text = QStringLiteral(
                "Обновление без предшествующего добавления или изменения "
                "записи.");
            break;
        case kNotUpdatable:
            text = QStringLiteral(
                "Невозможно изменить: набор записей доступен только для "
                "чтения.");
            break;
        case kNullInRequired:
            text = QStringLiteral("Поле «%1» не может содержать пустое значение.");
            break;
        case kTransactionState:
            text = QStringLiteral("Фиксация или откат без начала транзакции.");
            break;
        case kInvalidOperation:
            text = QStringLiteral("Недопустимая операция.");
            break;
        case kCannotExecuteSelect:
            text = QStringLiteral("Запрос на выборку нельзя выполнить как действие.");
            break;
        case kFieldInIndex:
            text = QStringLiteral("Нельзя удалить поле «%1»: оно входит в индекс.");
            break;
        case kFieldNotUpdatable:
            text = QStringLiteral("Поле «%1» нельзя изменить.");
            break;
        case kObjectClosed:
            text = QStringLiteral("Объект закрыт или больше не существует.");
            break;
        case kRecordDeleted:
            text = QStringLiteral("Запись удалена.");
            break;
        case kNoFields:
            text = QStringLiteral("Таблица «%1» не содержит ни одного поля.");
            break;
        case kPrimaryKeyExists:
            text = QStringLiteral("Первичный ключ таблицы «%1» уже существует.");
            break;
        case kTableDoesNotExist:
            text = QStringLiteral("Таблица «%1» не существует.");
            break;
        case kNumericFieldOverflow:
            text = QStringLiteral("Переполнение числового поля.");
            break;
        case kInvalidPath:
            text = QStringLiteral("Путь «%1» недопустим.");
            break;
        case kInvalidProcedureCall:
            text = QStringLiteral("Недопустимый вызов процедуры или недопустимый аргумент.");
            break;
        case kInvalidUseOfNull:
            text = QStringLiteral("Недопустимое использование пустого значения (Null).");
            break;
        case kSyntaxError:
            text = QStringLiteral("Синтаксическая ошибка в выражении.");
            break;
        case kCriteriaTypeMismatch:
            text = QStringLiteral("Несоответствие типов данных в выражении условия отбора.");
            break;
        default:
            text = QStringLiteral("Ошибка базы данных: %1");
            break;
    }
    if (number == kTooFewParameters && name.isEmpty()) {
        return Error(number, text.arg(1));
    }
    return Error(number, text.contains(QLatin1String("%1")) ? text.arg(name) : text);
}

}  // namespace jet::detail
