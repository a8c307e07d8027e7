#include "store/row_card_handover.h"

#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "platform/jet/value.h"

namespace {

// Column `index` of the row, or an empty text past its end.
QString Column(const QStringList& row, qsizetype index) {
    return index >= 0 && index < row.size() ? row[index] : QString();
}

// The column's text when it is a whole number, else 0.
std::int32_t WholeNumberAt(const QStringList& row, qsizetype index) {
    bool number = false;
    const std::int32_t value = Column(row, index).trimmed().toInt(&number);
    return number ? value : 0;
}

// The types of menu of the day menu, which limit the card's types of eaters, and the type of
// menu of the row with its grouping: that of the row's type of eaters, or the day menu's own for
// a new row.
void HandOverDayMenuTypes(jet::Database& database, std::int32_t dayMenuId, std::int32_t eaterTypeId,
                          RecordCardRequest& request) {
    request.context.dayMenuTypes =
        LookupValue(database, QStringLiteral("select idd_tm from day_menu where id=?"),
                    {jet::Value(dayMenuId)}, QStringLiteral("idd_tm"))
            .toString();
    const jet::Value menuType =
        eaterTypeId > 0
            ? LookupValue(database,
                          QStringLiteral("select id_type_menu from type_eating where id=?"),
                          {jet::Value(eaterTypeId)}, QStringLiteral("id_type_menu"))
            : LookupValue(database, QStringLiteral("select id_type_menu from day_menu where id=?"),
                          {jet::Value(dayMenuId)}, QStringLiteral("id_type_menu"));
    request.rowMenuTypeId = menuType.toInt();
    request.menuTypeStatus =
        LookupValue(database, QStringLiteral("select status from type_menu where id=?"),
                    {jet::Value(request.rowMenuTypeId)}, QStringLiteral("status"))
            .toInt();
}

}  // namespace

std::optional<RecordCardRequest> HandOverRowCard(jet::Database& database,
                                                 const RowCardInput& input) {
    const bool norm = input.kind == ref_mode::Norms;
    const bool dayMenu = input.kind == ref_mode::DayMenus;
    const QStringList& row = input.selectedRow;
    const qsizetype last = row.size() - 1;
    RecordCardRequest request;
    request.mode = norm ? ref_mode::NormLines : static_cast<RefMode>(input.kind);
    request.action = input.action;
    request.documentId = input.documentId;
    if (input.action != RecordCardAction::Add) {
        if (row.isEmpty()) {
            return std::nullopt;
        }
        request.recordId = jet::Value(QStringLiteral("0") + row[last].trimmed()).toInt();
        if (norm && input.action == RecordCardAction::Edit) {
            if (request.recordId <= 0) {
                // A norm without rows lists one empty row: editing it adds the first.
                request.action = RecordCardAction::Add;
            }
        } else {
            if (request.recordId <= 0) {
                return std::nullopt;
            }
            if (!norm) {
                request.ownerId = WholeNumberAt(row, last - 1);
            }
            if (input.action == RecordCardAction::Edit &&
                (Column(row, 1).isEmpty() || Column(row, 3).isEmpty())) {
                return std::nullopt;
            }
        }
    }
    RecordCardContext& context = request.context;
    context.rowRefId = WholeNumberAt(row, dayMenu ? last - 1 : last - 2);
    context.rowText = input.action == RecordCardAction::Add ? QString() : Column(row, 3);
    if (input.kind == ref_mode::Expenses || input.kind == ref_mode::WriteOffs) {
        context.documentDate = input.documentDate;
    }
    if (dayMenu) {
        HandOverDayMenuTypes(database, input.documentId, context.rowRefId, request);
    }
    return request;
}
