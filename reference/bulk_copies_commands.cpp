// The bulk copies of the reference window: choosing the source and target, then the copy.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/choice_lists.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "platform/jet/recordset.h"
#include "reference/bulk_copies.h"
#include "reference/frm_sprav.h"
#include "reference/list_choice_dialog.h"
#include "reference/record_commands.h"
#include "reference/reference_modes.h"

using namespace record_rows;

namespace {

const QString kNoProductChosen =
    QStringLiteral("Не был выбран продукт. Копирование невозможно.");
const QString kNoEaterTypeChosen =
    QStringLiteral("Не был выбран тип довольствующегося. Копирование невозможно.");

void WarnCopies(const QString& text) {
    ui::MsgBox(text, ui::Icon::Warning);
}

void Inform(const QString& text) {
    ui::MsgBox(text, ui::Icon::Information);
}

void CopyFailed(const jet::Error& error) {
    WarnCopies(QStringLiteral("Копирование не выполнено: ") + error.description());
}

// Items of a query: text and id fields.
std::vector<ChoiceListItem> Items(const QString& sql, const std::vector<jet::Value>& parameters,
                                  const QString& textField, const QString& idField) {
    std::vector<ChoiceListItem> items;
    try {
        for (jet::Recordset rows = AppDatabase().OpenRecordset(sql, parameters,
                                                               jet::RecordsetType::Snapshot);
             !rows.EOF_(); rows.MoveNext()) {
            items.push_back({rows.value(textField).toString(), rows.value(idField).toInt()});
        }
    } catch (const jet::Error& error) {
        WarnCopies(QStringLiteral("Копирование не выполнено: ") + error.description());
        items.clear();
    }
    return items;
}

// The target of a copy; none when the dialog was cancelled or nothing was chosen (warned).
std::optional<std::int32_t> ChooseTarget(frmSprav& window, const QString& caption,
                                         const QString& listCaption,
                                         const std::vector<ChoiceListItem>& items, bool wide,
                                         const QString& noChoiceWarning) {
    const ListChoice choice = ListChoiceDialog(&window, caption, listCaption, items, wide);
    if (choice.outcome == ListChoice::Outcome::NotConfirmed) {
        return std::nullopt;
    }
    if (choice.outcome == ListChoice::Outcome::NoChoice) {
        WarnCopies(noChoiceWarning);
        return std::nullopt;
    }
    return choice.id;
}

void ShowTargetRow(frmSprav& window, std::int32_t target) {
    window.ref();
    if (SelectRowWithId(window.MasterList(), target) != nullptr) {
        window.FillDetailList();
    }
}

}  // namespace

void CopyReplacementsToProduct(frmSprav& window) {
    jet::Database& database = AppDatabase();
    const std::int32_t source = HiddenId(SelectedRow(window.MasterList()));
    if (CountReplacements(database, source) == 0) {
        WarnCopies(QStringLiteral("Нет строк для копирования!"));
        return;
    }
    const auto target = ChooseTarget(
        window, QStringLiteral("Выберите продукт, в который копировать..."),
        QStringLiteral("Выберите продукт:"),
        Items(QStringLiteral("select * from products where id<>? order by pname"),
              {jet::Value(source)}, QStringLiteral("pname"), QStringLiteral("id")),
        true, kNoProductChosen);
    if (!target) {
        return;
    }
    int added = 0;
    try {
        added = CopyReplacements(database, source, *target);
    } catch (const jet::Error& error) {
        CopyFailed(error);
        return;
    }
    if (added == 0) {
        return;
    }
    Inform(QStringLiteral("Копирование выполнено! Скопировано продуктов-заменителей - ") +
           QString::number(added) + QLatin1Char('.'));
    const jet::Value group =
        LookupValue(database, QStringLiteral("select * from products where id=?"),
                    {jet::Value(*target)}, QStringLiteral("id_product_group"));
    ChooseFilterEntry(window, group.toInt());
    ShowTargetRow(window, *target);
}

void CopyOutputsToEaterType(frmSprav& window) {
    jet::Database& database = AppDatabase();
    const auto source = ChooseTarget(
        window, QStringLiteral("Выберите тип из которого копировать"),
        QStringLiteral("Выберите тип довольствующегося:"),
        Items(QStringLiteral("select distinct id_type_eating, shname from output, type_eating "
                             "where not type_eating.status=0 and "
                             "output.id_type_eating=type_eating.id"),
              {}, QStringLiteral("shname"), QStringLiteral("id_type_eating")),
        true, kNoEaterTypeChosen);
    if (!source) {
        return;
    }
    const auto target = ChooseTarget(
        window, QStringLiteral("Выберите тип довольствующегося куда копировать выходы"),
        QStringLiteral("Выберите тип довольствующегося:"),
        Items(QStringLiteral("select * from type_eating where not type_eating.status=0 and id<>?"),
              {jet::Value(*source)}, QStringLiteral("shname"), QStringLiteral("id")),
        true, kNoEaterTypeChosen);
    if (!target) {
        return;
    }
    bool replace = false;
    if (CountOutputs(database, *target) > 0) {
        if (ui::MsgBox(QStringLiteral("У выбранного типа довольствующегося, в который будем "
                                      "копировать выходы, данные уже заполнены. Продолжить "
                                      "копирование?"),
                       ui::Icon::Question, ui::Buttons::YesNo) != ui::Answer::Yes) {
            return;
        }
        replace = true;
    }
    try {
        CopyOutputs(database, *source, *target, replace);
    } catch (const jet::Error& error) {
        CopyFailed(error);
        return;
    }
    Inform(QStringLiteral("Копирование выполнено успешно!"));
}

void CopyNormsToEaterType(frmSprav& window, std::int32_t source) {
    if (window.WindowMode() != ref_mode::Norms) {
        return;
    }
    jet::Database& database = AppDatabase();
    if (CountNorms(database, source) == 0) {
        WarnCopies(QStringLiteral("У выбранного типа довольствующихся \"") +
                   window.FilterCombo()->currentText() +
                   QStringLiteral("\" нет данных о нормах. Копирование невозможно."));
        return;
    }
    const auto target = ChooseTarget(
        window, QStringLiteral("Выберите тип довольствующегося куда копировать нормы"),
        QStringLiteral("Выберите тип довольствующегося:"), ChoiceListItems(51, source), true,
        kNoEaterTypeChosen);
    if (!target) {
        return;
    }
    bool replace = false;
    if (CountNorms(database, *target) > 0) {
        replace = ui::MsgBox(QStringLiteral("В выбранном типе довольствующихся уже введены "
                                            "данные о нормах. \"Да\" - заменить данные, \"Нет\" "
                                            "- дозаписать данные."),
                             ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes;
    }
    try {
        CopyNorms(database, source, *target, replace);
    } catch (const jet::Error& error) {
        CopyFailed(error);
        return;
    }
    Inform(QStringLiteral("Копирование выполнено."));
    ChooseFilterEntry(window, *target);
    window.ref();
}

void CopySeasonLossesToProduct(frmSprav& window) {
    if (window.WindowMode() != ref_mode::SeasonLosses) {
        return;
    }
    jet::Database& database = AppDatabase();
    const std::int32_t source = window.CopySourceId;
    if (CountSeasonPeriods(database, source) == 0) {
        WarnCopies(QStringLiteral("У выбранного продукта \"") +
                   window.FilterCombo()->currentText() +
                   QStringLiteral("\" нет данных о сезонности. Копирование невозможно."));
        return;
    }
    const auto target = ChooseTarget(window, QStringLiteral("Выберите продукт, в который копировать..."),
                                     QStringLiteral("Выберите продукт:"),
                                     ChoiceListItems(49, source), false, kNoProductChosen);
    if (!target) {
        return;
    }
    SeasonCopyResult result;
    try {
        result = CopySeasonLosses(database, source, *target);
    } catch (const jet::Error& error) {
        CopyFailed(error);
        return;
    }
    if (!result.blocked.empty()) {
        const QString name =
            LookupValue(database, QStringLiteral("select * from products where id=?"),
                        {jet::Value(*target)}, QStringLiteral("pname"))
                .toString();
        for (const SeasonPeriod& period : result.blocked) {
            Inform(BlockedPeriodMessage(period, name));
        }
    }
    if (result.copied == 0) {
        return;
    }
    Inform(QStringLiteral("Копирование выполнено."));
    ChooseFilterEntry(window, *target);
    window.ref();
}

void CopyPlanDayOrRecipe(frmSprav& window) {
    const int mode = window.WindowMode();
    if (mode != ref_mode::Recipes) {
        return;
    }
    jet::Database& database = AppDatabase();
    const std::int32_t source = HiddenId(SelectedRow(window.MasterList()));
    if (CountRecipeLines(database, source) == 0) {
        WarnCopies(QStringLiteral("На выбранное блюдо нет данных. Копирование невозможно."));
        return;
    }
    for (;;) {
        InputMealTypeId = window.FilterValue().value_or(0);
        InputCardId = -1;
        RefKind = 16;
        std::unique_ptr<QDialog> dialog = MakeInputDialog(&window);
        if (!dialog) {
            RefKind = mode;
            return;
        }
        auto* categories = dialog->findChild<QComboBox*>(QStringLiteral("Combo1"));
        auto* cards = dialog->findChild<QComboBox*>(QStringLiteral("Combo2"));
        if (categories == nullptr || cards == nullptr) {
            RefKind = mode;
            return;
        }
        FillList(categories, 0);
        if (categories->count() > 0) {
            // The card list is filled below, with the source card left out.
            const QSignalBlocker quiet(categories);
            categories->setCurrentIndex(0);
        }
        FillList(cards, 45, false, InputMealTypeId, true, source);
        if (cards->count() > 0) {
            cards->setCurrentIndex(0);
        }
        if (const int index = categories->findData(InputMealTypeId); index >= 0) {
            categories->setCurrentIndex(index);
        }
        dialog->setWindowTitle(QStringLiteral("Копирование рецептуры"));
        if (auto* frame = dialog->findChild<QWidget*>(QStringLiteral("Frame2"))) {
            frame->hide();
        }
        if (auto* frame = dialog->findChild<QWidget*>(QStringLiteral("Frame5"))) {
            frame->show();
        }
        if (auto* confirm = dialog->findChild<QPushButton*>(QStringLiteral("bPrint"))) {
            confirm->setText(QStringLiteral("OK"));
        }
        DialogConfirmed = 0;
        dialog->exec();
        dialog.reset();
        RefKind = mode;
        if (DialogConfirmed == 0) {
            return;
        }
        if (InputCardId == source) {
            WarnCopies(
                QStringLiteral("Невозможно копировать ингредиенты блюда самого в себя. "
                               "Выберите другое блюдо куда копировать."));
            continue;
        }
        break;
    }
    if (InputCardId == -1) {
        return;
    }
    const std::int32_t target = InputCardId;
    try {
        CopyRecipeLines(database, source, target);
    } catch (const jet::Error& error) {
        CopyFailed(error);
        return;
    }
    ChooseFilterEntry(window, InputMealTypeId);
    ShowTargetRow(window, target);
}
