#include "calc/card_recalc_offer.h"

#include "calc/card_cost.h"
#include "calc/card_nutrition.h"
#include "calc/sql_values.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/error.h"
#include "platform/jet/value.h"
#include "platform/settings/settings.h"

namespace {

bool AskedYes(const QString& text) {
    return ui::MsgBox(text, ui::Icon::Question, ui::Buttons::YesNo, {},
                      ui::DefaultButton::Second) == ui::Answer::Yes;
}

}  // namespace

std::vector<double> OfferCardRecalc(jet::Database& database, const QString& cardName,
                                    std::int32_t cardId) {
    std::vector<double> shown;
    const QString setting = settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                                      QStringLiteral("ispAvtRas"))
                                .trimmed();
    double value = 0;
    if (jet::ParseNumber(setting, &value) && value != 1) {
        return shown;
    }
    if (AskedYes(QStringLiteral("Вы изменили рецептуру. Пересчитать пищевую ценность "
                                "технологической карты \"") +
                 cardName +
                 QStringLiteral("\" с учетом химического состава продуктов и  \"% несъедобной "
                                "части\" продукта  из справочника \"Продукты\", а также с учетом "
                                "\"Потери при тепловой обработке, %\"?"))) {
        const std::optional<std::vector<double>> composition =
            RecalcCardNutritionValue(database, cardId);
        if (!composition) {
            // The user asked for it: a recalculation that could not run must not pass for one.
            ui::MsgBox(QStringLiteral("Пищевая ценность технологической карты \"") + cardName +
                           QStringLiteral("\" не пересчитана: не удалось прочитать состав карты. "
                                          "В карте остались прежние значения. Причина записана в "
                                          "журнал программы (файл logger в папке программы)."),
                       ui::Icon::Warning);
        } else if (composition->size() > 4) {
            // Protein, fat, carbohydrates and energy alone are no hand-over.
            shown = *composition;
        }
    }
    if (CountRecords(database, QStringLiteral("select * from products where plpris<>0")) == 0) {
        return shown;
    }
    if (AskedYes(QStringLiteral("Вы изменили рецептуру, пересчитать стоимость технологической "
                                "карты \"") +
                 cardName + QStringLiteral("\"?"))) {
        try {
            jet::Recordset card =
                database.OpenRecordset(QStringLiteral("select * from card_recipes where id=") +
                                       SqlId(cardId) + QStringLiteral(";"));
            if (!card.EOF_()) {
                card.Edit();
                card.setValue(
                    QStringLiteral("cost"),
                    jet::RoundHalfEven(CalcCardPlanCost(database, cardId), StoredRoundingDigits()));
                card.Update();
            }
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
    }
    return shown;
}
