#include "refprint/season_loss_printout.h"

#include <QComboBox>
#include <QTreeWidget>

#include "common/app_database.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/sheet_helpers.h"
#include "platform/sheet/workbook.h"
#include "reference/frm_sprav.h"
#include "refprint/print_save.h"
#include "refprint/print_templates.h"

namespace {

constexpr int kFirstLine = 5;

// "dd.mm" of a day and a month counted from 0.
QString DayText(const jet::Value& day, const jet::Value& month) {
    return QStringLiteral("%1.%2")
        .arg(day.toInt(), 2, 10, QLatin1Char('0'))
        .arg(month.toInt() + 1, 2, 10, QLatin1Char('0'));
}

void WriteHeader(sheet::Worksheet& ws, const QString& productLine) {
    if (!productLine.isEmpty()) {
        ws.Cells(2, 1).setCellValue(sheet::CellValue::Text(productLine));
        ws.Range(2, 1, 2, 4).Merge();
    }
    sheet::Range title = ws.Cells(1, 1);
    title.setValue(QStringLiteral("Сезонные проценты потерь"));
    title.font().setBold(true);
    title.font().setSize(14);
    ws.Range(1, 1, 1, 4).Merge();
}

}  // namespace

int FillSeasonLossTable(jet::Database& database, sheet::Workbook& book,
                        std::optional<std::int32_t> product) {
    sheet::Worksheet ws = book.ActiveSheet();
    const QString columns = QStringLiteral(
        "select s.day_n, s.mes_n, s.day_o, s.mes_o, s.proz, p.pname from sezon as s, products as "
        "p where s.id_product=p.id");
    jet::Recordset rows =
        product ? database.OpenRecordset(
                      columns + QStringLiteral(" and s.id_product=? order by s.idSEZ"), {*product},
                      jet::RecordsetType::Snapshot)
                : database.OpenRecordset(columns + QStringLiteral(" order by p.pname, s.idSEZ"),
                                         jet::RecordsetType::Snapshot);
    int i = -1;
    QString previous;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++i;
        const QString name = rows.value(QStringLiteral("pname")).toString();
        if (!product && name != previous) {
            ws.Range(i + kFirstLine, 1, i + kFirstLine, 4).Merge();
            sheet::Range heading = ws.Cells(i + kFirstLine, 1);
            heading.setCellValue(sheet::CellValue::Text(name));
            heading.font().setBold(true);
            previous = name;
            ++i;
        }
        const int r = i + kFirstLine;
        ws.Cells(r, 1).setValue(product ? i + 1 : i);
        ws.Cells(r, 2).setCellValue(sheet::CellValue::Text(
            DayText(rows.value(QStringLiteral("day_n")), rows.value(QStringLiteral("mes_n")))));
        ws.Cells(r, 3).setCellValue(sheet::CellValue::Text(
            DayText(rows.value(QStringLiteral("day_o")), rows.value(QStringLiteral("mes_o")))));
        const jet::Value percent = rows.value(QStringLiteral("proz"));
        if (!percent.isNull()) {
            ws.Cells(r, 4).setValue(percent.toDouble());
        }
    }
    if (i >= 1) {
        ws.Range(kFirstLine, 1, i + kFirstLine, 4).Select();
        SetExcelBorders(book, false);
    }
    ws.Cells(1, 1).Select();
    return i + 1;
}

void PrintSeasonLosses(frmSprav& window) {
    if (CountRecords(AppDatabase(), QStringLiteral("select * from sezon")) == 0) {
        ui::MsgBox(QStringLiteral("Справочник пуст. Печать невозможна."), ui::Icon::Warning);
        return;
    }
    const ui::Answer answer = ui::MsgBox(
        QStringLiteral("Печатать справочник \"Сезонные проценты потерь\" по продуктам? \"Да\" - "
                       "по всем, \"Нет\" - по выбранному, \"Отмена\" - не печатать."),
        ui::Icon::Question, ui::Buttons::YesNoCancel, {}, ui::DefaultButton::Second);
    if (answer == ui::Answer::Cancel) {
        return;
    }
    const bool allProducts = answer == ui::Answer::Yes;
    if (!allProducts && window.MasterList()->topLevelItemCount() == 0) {
        ui::MsgBox(QStringLiteral("У выбранного продукта нет данных. Печать невозможна."),
                   ui::Icon::Warning);
        return;
    }
    const QString templateName = QStringLiteral("Справочник Сезонные проценты потерь (шаблон)") +
                                 (allProducts ? QStringLiteral(" все") : QString());
    bool missing = false;
    if (!ConfirmPrintTemplate(ref_mode::SeasonLosses, templateName, &missing)) {
        return;
    }
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Идет создание печатной формы справочника."));
    sheet::Workbook book;
    OpenPrintTemplate(book, templateName);
    const QComboBox* filter = window.FilterCombo();
    const QString chosen =
        filter->currentIndex() >= 0 ? filter->itemText(filter->currentIndex()) : QString();
    sheet::Worksheet ws = book.ActiveSheet();
    WriteHeader(ws,
                allProducts || chosen.isEmpty() ? QString() : QStringLiteral("Продукт: ") + chosen);
    FillSeasonLossTable(
        AppDatabase(), book,
        allProducts ? std::nullopt : std::optional<std::int32_t>(window.FilterValue().value_or(0)));
    SavePrintout(book,
                 allProducts
                     ? QStringLiteral("Справочник \"Сезонные проценты потерь\" все")
                     : QStringLiteral("Справочник \"Сезонные проценты потерь\" по продукту ") +
                           filter->currentText().remove(QLatin1Char(':')),
                 QStringLiteral("справочника "));
}
