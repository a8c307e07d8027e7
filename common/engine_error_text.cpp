/*
 * Turns exceptions into user text; both public functions first ask StorageFailure whether the file
 * or disk is at fault.
 */
#include "common/engine_error_text.h"

#include "platform/jet/error.h"

namespace {

// Null for other exceptions and for engine errors of another cause.
const jet::Error* StorageFailure(const std::exception& error) {
    const auto* jetError = dynamic_cast<const jet::Error*>(&error);
    return jetError != nullptr && jetError->cause() == jet::Error::Cause::Storage ? jetError
                                                                                 : nullptr;
}

}  // namespace

QString EngineErrorText(const std::exception& error) {
    if (const jet::Error* storage = StorageFailure(error)) {
        return storage->description();
    }
    if (const auto* jetError = dynamic_cast<const jet::Error*>(&error)) {
        // The description goes in last, so a "%1" inside it stays as it is.
        return QStringLiteral("%1 %2").arg(jetError->number()).arg(jetError->description());
    }
    return QString::fromLocal8Bit(error.what());
}

QString UnexpectedErrorMessage(const std::exception& error) {
    // Checked before the prefix is added, which EngineErrorText could not leave out.
    if (const jet::Error* storage = StorageFailure(error)) {
        return storage->description();
    }
    return QStringLiteral("Произошла непредвиденная ошибка: ") + EngineErrorText(error);
}
