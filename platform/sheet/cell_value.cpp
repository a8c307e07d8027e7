#include "platform/sheet/cell_value.h"

#include <cmath>

namespace sheet {

CellValue CellValue::Number(double number) {
    CellValue value;
    // A negative zero (a small negative figure rounded away) would show as "-0".
    value.data_ = number == 0 ? 0.0 : number;
    return value;
}

CellValue CellValue::Date(double serial) {
    CellValue value = Number(serial);
    value.date_ = true;
    return value;
}

CellValue CellValue::Text(const QString& text) {
    CellValue value;
    value.data_ = text;
    return value;
}

CellValue CellValue::Boolean(bool flag) {
    CellValue value;
    value.data_ = flag;
    return value;
}

CellValue CellValue::Error(const QString& code) {
    CellValue value;
    value.data_ = ErrorCode{code};
    return value;
}

CellValue::Type CellValue::type() const {
    return static_cast<Type>(data_.index());
}

double CellValue::number() const {
    if (const double* number = std::get_if<double>(&data_)) {
        return *number;
    }
    if (const bool* flag = std::get_if<bool>(&data_)) {
        return *flag ? 1.0 : 0.0;
    }
    return 0.0;
}

QString CellValue::text() const {
    if (const QString* text = std::get_if<QString>(&data_)) {
        return *text;
    }
    if (const ErrorCode* error = std::get_if<ErrorCode>(&data_)) {
        return error->code;
    }
    return QString();
}

bool CellValue::boolean() const {
    const bool* flag = std::get_if<bool>(&data_);
    return flag != nullptr && *flag;
}

CellValue CellValue::withDateMark(bool isDate) const {
    CellValue value = *this;
    value.date_ = isDate && isNumber();
    return value;
}

bool CellValue::operator==(const CellValue& other) const {
    return data_ == other.data_ && date_ == other.date_;
}

}  // namespace sheet
