#include "store/norm_header_steps.h"

#include <QRegularExpression>
#include <optional>

#include "common/message_box.h"
#include "common/query_helpers.h"
#include "store/header_save.h"

namespace {

const QString kRenameQuestion = QStringLiteral(
    "Вы ввели новое наименование группы продуктов! Изменить группу продуктов или сохранить как "
    "новую? \"Да\" - изменить уже существующую группу, \"Нет\" - сохранить как новую, "
    "\"Отмена\" - не сохранять.");
const QString kMoveQuestion = QStringLiteral(
    "Вы изменили наименование группы продуктов! Изменить группу продуктов у всех? \"Да\" - "
    "изменить у всех, \"Нет\" - изменить только у выбранного продукта.");

ui::Answer AskNormChange(const QString& group) {
    return ui::MsgBox(QStringLiteral("Вы изменили норму для группы продуктов ") +
                          ui::Quoted(group) +
                          QStringLiteral("! Сохранить для всей группы продуктов? \"Да\" - "
                                         "сохранить, \"Нет\" - сохранить прежнее значение, "
                                         "\"Отмена\" - не сохранять."),
                      ui::Icon::Question, ui::Buttons::YesNoCancel);
}

// Stored norms are single precision: compare at that precision.
bool SameNorm(double stored, double entered) {
    return static_cast<float>(stored) == static_cast<float>(entered);
}

QString NormText(double value) {
    return QString::number(static_cast<float>(value));
}

class NormGroups {
public:
    NormGroups(jet::Database& database, std::int32_t eaterType)
        : database_(database), eaterType_(eaterType) {}

    // The stored norm of the group's first row, when the group has a row.
    std::optional<double> StoredNorm(const QString& group) {
        jet::Recordset rows = database_.OpenRecordset(
            QStringLiteral("select norm from norms where gname=? and id_type_eating=? order by id"),
            {jet::Value(group), jet::Value(eaterType_)}, jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return std::nullopt;
        }
        return rows.value(QStringLiteral("norm")).toDouble();
    }

    void SetNorm(const QString& group, double norm) {
        database_.Execute(
            QStringLiteral("update norms set norm=? where gname=? and id_type_eating=?"),
            {jet::Value(norm), jet::Value(group), jet::Value(eaterType_)});
    }

    void Rename(const QString& group, const QString& name) {
        database_.Execute(
            QStringLiteral("update norms set gname=? where gname=? and id_type_eating=?"),
            {jet::Value(name), jet::Value(group), jet::Value(eaterType_)});
    }

private:
    jet::Database& database_;
    std::int32_t eaterType_;
};

// The group that already holds the product for the type of eaters, other than the norm's own
// row; nothing when the product is free.
std::optional<QString> HoldingGroup(jet::Database& database, std::int32_t product,
                                    std::int32_t eaterType, std::int32_t ownId) {
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select gname from norms where id_product=? and id_type_eating=? and "
                       "id<>? order by id"),
        {jet::Value(product), jet::Value(eaterType), jet::Value(ownId)},
        jet::RecordsetType::Snapshot);
    if (rows.EOF_()) {
        return std::nullopt;
    }
    return rows.value(QStringLiteral("gname")).toString();
}

}  // namespace

double NormValue(const QString& text) {
    // Read after a leading "0", so a sign ends the number.
    static const QRegularExpression leading(QStringLiteral("^\\s*\\d*(\\.\\d*)?"));
    const QString number = leading.match(QString(text).replace(QLatin1Char(','), QLatin1Char('.')))
                               .captured(0)
                               .trimmed();
    return (QStringLiteral("0") + number).toDouble();
}

NormStepsResult RunNormGroupSteps(jet::Database& database, const StoreDocumentLayout& layout,
                                  std::int32_t documentId,
                                  const std::vector<HeaderFieldValue>& fields,
                                  const NormGroupState& state) {
    const int eaterField = layout.FieldOfRole(HeaderRole::EaterType);
    const int groupField = layout.FieldOfRole(HeaderRole::ProductGroup);
    const int normField = layout.FieldOfRole(HeaderRole::GroupNorm);
    const int productField = layout.FieldOfRole(HeaderRole::Product);
    const std::int32_t eaterType = fields[eaterField].choiceId.value_or(0);
    const QString group = fields[groupField].text.trimmed();

    NormStepsResult result;
    result.groupNames = state.groupNames;
    result.groupIndex = state.groupIndex;
    result.normText = fields[normField].text;

    const QString stored =
        documentId == 0
            ? QString()
            : LookupValue(database, QStringLiteral("select gname from norms where id=?"),
                          {jet::Value(documentId)}, QStringLiteral("gname"))
                  .toString();
    const bool hasStoredRow =
        documentId != 0 && CountRecords(database, QStringLiteral("select id from norms where id=") +
                                                      QString::number(documentId)) > 0;
    if (const int found = result.groupNames.indexOf(stored); hasStoredRow && found >= 0) {
        result.groupIndex = found;
    }
    if (group.isEmpty()) {
        ui::MsgBox(
            QStringLiteral("Необходимо выбрать группу продуктов из списка или ввести новую!"),
            ui::Icon::Warning);
        return result;
    }
    NormGroups groups(database, eaterType);
    const double entered = NormValue(result.normText);
    const auto insertAsNew = [&] {
        result.groupNames.prepend(group);
        result.selectedGroup = 0;
        if (result.groupIndex >= 0) {
            ++result.groupIndex;
        }
    };
    if (!state.groupSelected && state.currentDocumentId == 0) {
        insertAsNew();
    } else if (!state.groupSelected) {
        const ui::Answer answer =
            ui::MsgBox(kRenameQuestion, ui::Icon::Information, ui::Buttons::YesNoCancel);
        if (answer == ui::Answer::Cancel) {
            result.focusField = groupField;
            return result;
        }
        if (answer == ui::Answer::No) {
            insertAsNew();
        } else {
            const bool known =
                result.groupIndex >= 0 && result.groupIndex < result.groupNames.size();
            const QString old = known ? result.groupNames[result.groupIndex] : stored;
            const std::optional<double> norm = groups.StoredNorm(old);
            if (norm && !SameNorm(*norm, entered)) {
                const ui::Answer normAnswer = AskNormChange(group);
                if (normAnswer == ui::Answer::Cancel) {
                    result.outcome = NormStepsOutcome::CloseEditor;
                    return result;
                }
                if (normAnswer == ui::Answer::No) {
                    result.normText = NormText(*norm);
                } else {
                    groups.SetNorm(old, entered);
                }
            }
            groups.Rename(old, group);
            if (known) {
                result.groupNames[result.groupIndex] = group;
                result.selectedGroup = result.groupIndex;
            } else {
                insertAsNew();
            }
        }
    } else {
        // Moving a stored norm to another group may take its whole old group along.
        const bool moved = hasStoredRow && stored != group;
        const QString compared = moved ? stored : group;
        const bool renaming = moved && ui::MsgBox(kMoveQuestion, ui::Icon::Question,
                                                  ui::Buttons::YesNo) == ui::Answer::Yes;
        const std::optional<double> norm = groups.StoredNorm(compared);
        if (norm && !SameNorm(*norm, entered)) {
            const ui::Answer normAnswer = AskNormChange(group);
            if (normAnswer == ui::Answer::Cancel) {
                return result;
            }
            if (normAnswer == ui::Answer::No) {
                result.normText = NormText(*norm);
                groups.SetNorm(group, *norm);
            } else {
                groups.SetNorm(group, entered);
                if (renaming) {
                    groups.SetNorm(stored, entered);
                }
            }
        }
        if (renaming) {
            groups.Rename(stored, group);
        }
    }

    const std::int32_t product = fields[productField].choiceId.value_or(0);
    const bool fresh = documentId == 0 || state.copyPending;
    if (const std::optional<QString> holder =
            HoldingGroup(database, product, eaterType, documentId)) {
        QString message = QStringLiteral("Продукт ") + ui::Quoted(fields[productField].text) +
                          QStringLiteral(" уже добавлен в нормы в группу ") + ui::Quoted(*holder);
        if (!fresh) {
            message +=
                QStringLiteral(" для типа довольствующихся ") + ui::Quoted(fields[eaterField].text);
        }
        ui::MsgBox(message + QLatin1Char('.'), ui::Icon::Warning);
        result.focusField = productField;
        return result;
    }
    result.outcome = NormStepsOutcome::Proceed;
    return result;
}
