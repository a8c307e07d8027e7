#include "store/save_error.h"

#include "common/message_box.h"

void ShowDocumentSaveError(const jet::Error& error, bool norm) {
    ui::MsgBox(QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, изменились ли "
                              "данные в ") +
                   (norm ? QStringLiteral("норме") : QStringLiteral("документе")) +
                   QStringLiteral(". Ошибка: ") + QString::number(error.number()) +
                   QLatin1Char(' ') + error.description(),
               ui::Icon::Warning);
}
