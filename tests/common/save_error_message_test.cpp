#include "common/save_error_message.h"

#include <gtest/gtest.h>

namespace {

// A failure of the file or the disk opens the message with its own sentence; a failure of what
// was asked follows the hint what to check.
TEST(SaveErrorMessageTest, AStorageFailureTellsItselfFirst) {
    const QString full = QStringLiteral("На диске нет места для записи.");
    EXPECT_EQ(SaveErrorMessage(jet::Error(jet::kEngineError, full, jet::Error::Cause::Storage),
                               QStringLiteral("справочнике")),
              full);
    EXPECT_EQ(SaveErrorMessage(jet::Error(jet::kDuplicateKey, QStringLiteral("Повтор ключа.")),
                               QStringLiteral("документе")),
              QStringLiteral("Возникла ошибка при сохранении данных. Проверьте, изменились ли "
                             "данные в документе. Ошибка: 3022 Повтор ключа."));
}

}  // namespace
