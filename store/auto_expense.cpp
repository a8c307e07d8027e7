#include "store/auto_expense.h"

#include <QDateTime>

#include "common/document_numbering.h"
#include "common/ref_mode.h"
#include "common/skipped_error.h"

std::optional<std::int32_t> WriteAutoExpenseHeader(jet::Database& database, const QDate& date) {
    std::optional<std::int32_t> id;
    const bool written = SkipAndLogErrors([&] {
        const QString number = NextDocumentNumber(database, ref_mode::Expenses);
        jet::Transaction transaction(database);
        jet::Recordset header =
            database.OpenRecordset(QStringLiteral("select * from expence_docum where id=0"));
        header.AddNew();
        const std::int32_t newId = header.value(QStringLiteral("id")).toInt();
        const QTime now = QTime::currentTime();
        header.setValue(QStringLiteral("№docum"), number);
        header.setValue(QStringLiteral("ddate"), jet::Value::Date(date));
        header.setValue(QStringLiteral("dtime"),
                        jet::Value::Date(now.msecsSinceStartOfDay() / 86400000.0));
        header.setValue(QStringLiteral("sum"), 0);
        header.Update();
        header.Close();
        transaction.Commit();
        id = newId;
    });
    return written ? id : std::nullopt;
}
