#include "platform/jet/error.h"

namespace jet {

Error::Error(int number, const QString& description, Cause cause)
    : std::runtime_error(QStringLiteral("%1 %2").arg(number).arg(description).toStdString()),
      number_(number),
      description_(description),
      cause_(cause) {}

}  // namespace jet
