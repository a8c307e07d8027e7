#include "analysis/analysis_commands.h"

#include "common/action_log.h"
#include "common/menu_type_names.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "platform/settings/settings.h"

namespace {

AnalysisMenuTypeChooser& Chooser() {
    static AnalysisMenuTypeChooser chooser;
    return chooser;
}

struct AnalysisLog {
    int mode;
    const char* start;
    const char* end;
};

constexpr AnalysisLog kLogs[] = {
    {kRepeatsAnalysisMode, "Формирование анализа ПМ на повтор блюд",
     "Окончание анализа ПМ на повтор блюд"},
    {kProductsAnalysisMode, "Формирование анализа ПМ продукты в блюдах", "Окончание анализа ПМ"},
    {kNormsAnalysisMode, "Формирование анализа ПМ", "Окончание анализа ПМ"},
    {kEnergyAnalysisMode, "Формирование анализа ПМ распределения пищевых веществ и энергии",
     "Окончание анализа ПМ на колорийности"},
};

const AnalysisLog* LogOf(int mode) {
    for (const AnalysisLog& log : kLogs) {
        if (log.mode == mode) {
            return &log;
        }
    }
    return nullptr;
}

bool Missing(jet::Database& database, const QString& sql, const std::vector<jet::Value>& ids,
             const QString& message) {
    if (LookupValue(database, sql, ids, QStringLiteral("c")).toInt() > 0) {
        return false;
    }
    ui::MsgBox(message, ui::Icon::Warning);
    return true;
}

// The menu type the user picks; nothing when the choice was left or nothing can be chosen.
std::optional<std::int32_t> ChooseMenuType(jet::Database& database, int mode) {
    const std::vector<ChoiceListItem> offered = AnalysisMenuTypes(database, mode);
    if (offered.empty()) {
        ui::MsgBox(QStringLiteral("Не заполнен справочник \"Типы меню\". Анализ меню невозможен."),
                   ui::Icon::Warning);
        return std::nullopt;
    }
    int preselected = 0;
    const QString stored = settings::ReadSettingText(QStringLiteral("User"), QStringLiteral("an"), {});
    if (!stored.isEmpty()) {
        preselected = -1;
        for (std::size_t i = 0; i < offered.size(); ++i) {
            if (QString::number(offered[i].id) == stored.trimmed()) {
                preselected = static_cast<int>(i);
                break;
            }
        }
    }
    if (!Chooser()) {
        return std::nullopt;
    }
    const MenuTypeChoice choice = Chooser()(offered, preselected);
    if (!choice.confirmed) {
        return std::nullopt;
    }
    settings::WriteSetting(QStringLiteral("User"), QStringLiteral("an"),
                           QString::number(choice.chosenId));
    return choice.chosenId;
}

}  // namespace

void SetAnalysisMenuTypeChooser(AnalysisMenuTypeChooser chooser) {
    Chooser() = std::move(chooser);
}

std::vector<ChoiceListItem> AnalysisMenuTypes(jet::Database& database, int mode) {
    if (mode != kEnergyAnalysisMode) {
        return ChoiceListItems(19);
    }
    std::vector<ChoiceListItem> items;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("select id, ") + MenuTypeNameSql() +
            QStringLiteral(" as ttname from type_menu where status=2 order by id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        items.push_back({rows.value(QStringLiteral("ttname")).toString(),
                         rows.value(QStringLiteral("id")).toInt()});
    }
    return items;
}

PlanMenuAnalysisStart StartPlanMenuAnalysis(jet::Database& database,
                                            const PlanMenuAnalysisRequest& request) {
    const int mode = request.mode;
    PlanMenuAnalysisStart start;
    const AnalysisLog* log = LogOf(mode);
    if (log == nullptr) {
        return start;
    }
    const std::optional<std::int32_t> chosen =
        request.menuTypeId ? request.menuTypeId : ChooseMenuType(database, mode);
    if (!chosen) {
        return start;
    }
    start.chosen = true;
    start.menuTypeId = *chosen;
    LogAction(QString::fromUtf8(log->start));
    const std::vector<jet::Value> menuType{jet::Value(start.menuTypeId)};
    if (Missing(database,
                QStringLiteral("select count(*) as c from plan_menu, days where "
                               "plan_menu.id_day=days.id and days.id_type_menu=?"),
                menuType,
                QStringLiteral("Невозможно выполнить анализ, так как выбранное Вами план-меню не "
                               "заполнено."))) {
        return start;
    }
    if (mode == kNormsAnalysisMode &&
        Missing(database,
                QStringLiteral("select count(*) as c from type_eating, norms where not "
                               "type_eating.status=0 and type_eating.id=norms.id_type_eating and "
                               "type_eating.id_type_menu=? and norms.id_product<>0"),
                menuType,
                QStringLiteral("Невозможно выполнить анализ плана-меню, так как на выбранный Вами "
                               "тип меню не введены нормы питания."))) {
        return start;
    }
    if (mode == kEnergyAnalysisMode &&
        Missing(database,
                QStringLiteral("select count(*) as c from eating, rasps_call where "
                               "eating.id=rasps_call.id_eating"),
                {},
                QStringLiteral("Невозможно выполнить анализ распределения пищевых веществ и "
                               "энергии плана-меню, так как справочник \"Распределение пищевых "
                               "веществ и энергии\" не заполнен."))) {
        return start;
    }
    start.open = true;
    return start;
}

void FinishPlanMenuAnalysis(int mode) {
    if (const AnalysisLog* log = LogOf(mode)) {
        LogAction(QString::fromUtf8(log->end));
    }
}
