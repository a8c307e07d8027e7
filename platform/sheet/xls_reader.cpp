#include "platform/sheet/xls_reader.h"

#include <freexl.h>

#include <QFile>

#include "platform/sheet/number_format.h"
#include "platform/sheet/sheet_data.h"

namespace sheet {
namespace {

struct XlsHandle {
    const void* handle = nullptr;
    ~XlsHandle() {
        if (handle != nullptr) {
            freexl_close(handle);
        }
    }
};

// FreeXL gives dates and times as "YYYY-MM-DD", "YYYY-MM-DD HH:MM:SS" or "HH:MM:SS".
std::optional<std::pair<double, QString>> DateValue(unsigned char type, const char* text) {
    const QString value = QString::fromUtf8(text);
    if (type == FREEXL_CELL_DATE) {
        const QDate date = QDate::fromString(value, QStringLiteral("yyyy-MM-dd"));
        return date.isValid() ? std::optional(std::pair(DateToSerial(date), DefaultDateFormat()))
                              : std::nullopt;
    }
    if (type == FREEXL_CELL_DATETIME) {
        const QDateTime moment =
            QDateTime::fromString(value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        return moment.isValid()
                   ? std::optional(std::pair(DateTimeToSerial(moment),
                                             DefaultDateFormat() + QStringLiteral(" h:mm")))
                   : std::nullopt;
    }
    const QTime time = QTime::fromString(value, QStringLiteral("HH:mm:ss"));
    return time.isValid() ? std::optional(std::pair(time.msecsSinceStartOfDay() / 86400000.0,
                                                    QStringLiteral("h:mm:ss")))
                          : std::nullopt;
}

}  // namespace

bool ReadXls(const QString& path, WorkbookData* book, QString* error) {
    XlsHandle xls;
    if (freexl_open(QFile::encodeName(path).constData(), &xls.handle) != FREEXL_OK) {
        *error = QStringLiteral("Файл не является книгой xls: ") + path;
        return false;
    }
    unsigned int sheetCount = 0;
    if (freexl_get_info(xls.handle, FREEXL_BIFF_SHEET_COUNT, &sheetCount) != FREEXL_OK) {
        *error = QStringLiteral("Не удалось прочитать листы книги ") + path;
        return false;
    }
    for (unsigned short index = 0; index < sheetCount; ++index) {
        const char* name = nullptr;
        unsigned int rows = 0;
        unsigned short columns = 0;
        if (freexl_get_worksheet_name(xls.handle, index, &name) != FREEXL_OK ||
            freexl_select_active_worksheet(xls.handle, index) != FREEXL_OK ||
            freexl_worksheet_dimensions(xls.handle, &rows, &columns) != FREEXL_OK) {
            *error = QStringLiteral("Не удалось прочитать лист книги ") + path;
            return false;
        }
        const auto sheet = book->addSheet(QString::fromUtf8(name), book->sheets.size());
        rows = std::min<unsigned int>(rows, kMaxRows);
        for (unsigned int r = 0; r < rows; ++r) {
            for (unsigned short c = 0; c < columns; ++c) {
                FreeXL_CellValue value;
                if (freexl_get_cell_value(xls.handle, r, c, &value) != FREEXL_OK) {
                    continue;
                }
                const int row = static_cast<int>(r) + 1;
                const int column = c + 1;
                switch (value.type) {
                    case FREEXL_CELL_INT:
                        sheet->setValue(row, column, CellValue::Number(value.value.int_value));
                        break;
                    case FREEXL_CELL_DOUBLE:
                        sheet->setValue(row, column, CellValue::Number(value.value.double_value));
                        break;
                    case FREEXL_CELL_TEXT:
                    case FREEXL_CELL_SST_TEXT:
                        sheet->setValue(row, column,
                                        CellValue::Text(QString::fromUtf8(value.value.text_value)));
                        break;
                    case FREEXL_CELL_DATE:
                    case FREEXL_CELL_DATETIME:
                    case FREEXL_CELL_TIME:
                        if (const auto date = DateValue(value.type, value.value.text_value)) {
                            CellStyle style;
                            style.numberFormat = date->second;
                            sheet->setValue(row, column, CellValue::Number(date->first));
                            sheet->ensureCell(row, column).style = book->styles->intern(style);
                        }
                        break;
                    default:
                        break;
                }
            }
        }
    }
    book->activeSheet = 0;
    return true;
}

}  // namespace sheet
