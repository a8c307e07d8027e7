#include <QString>
#include <QStringList>
#include <cmath>
#include <utility>
#include <vector>

#include "common/figure_text.h"
#include "common/main_window_port.h"
#include "common/program_switches.h"
#include "common/sheet_helpers.h"
#include "common/unpriced_note.h"
#include "platform/jet/recordset.h"
#include "platform/paper/page_fit.h"
#include "platform/sheet/workbook.h"
#include "requirement/requirement_cost.h"
#include "requirement_printouts/products_layout.h"
#include "requirement_printouts/signatures.h"

namespace {

// Columns of the header that the band inserts move: the first block and the cost cell.
constexpr int kFirstBlockColumn = 7;
constexpr int kLastTemplateBlockColumn = 12;
constexpr int kCostColumn = 19;

// Money as the head prints it: in kopecks, or coarser where the rounding setting says so.
double Money(double value) {
    return KopeckAmount(value, StoredRoundingDigits());
}

struct BlockCategory {
    std::int32_t id = 0;
    QString shortName;
    double children = 0;  // the most eaters given on one line, 0 included
};

// Every type of eaters with a line in the day menu, by id.
std::vector<BlockCategory> BlockCategories(jet::Database& database, std::int32_t dayMenuId) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select t.id, t.shname, max(qe.quantity) as q from type_eating as t, "
                       "quantity_eating as qe, day_menu_point as dmp where "
                       "qe.id_type_eating=t.id and dmp.id_day_menu=? and "
                       "dmp.id=qe.id_day_menu_point group by t.id, t.shname order by t.id"),
        {jet::Value(dayMenuId)});
    std::vector<BlockCategory> categories;
    for (; !rs.EOF_(); rs.MoveNext()) {
        categories.push_back({rs.value(0).toInt(), rs.value(1).toString(), rs.value(2).toDouble()});
    }
    return categories;
}

// The planned cost per eater on the newest date on or before the day; 0 when none.
double PlannedCost(jet::Database& database, std::int32_t typeId, const QDate& date) {
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("select stoim from plstoim where id_type_eating=? and pldate<? "
                       "order by pldate desc"),
        {jet::Value(typeId), jet::Value::Date(date.addDays(1))});
    return rs.EOF_() ? 0 : rs.value(0).toDouble();
}

class HeaderWriter {
public:
    HeaderWriter(RequirementPrintRun& run, const LayoutSettings& settings)
        : run_(run), ws_(run.workbook.ActiveSheet()), size_(settings.general) {}

    void Write() {
        WriteFixedCells();
        MainWindowPort& port = CurrentMainWindowPort();
        port.SetStatusText(RequirementPrintStage(QStringLiteral("1%")));
        if (run_.menuTypeStatus == 1) {
            WriteOneBlock();
        } else {
            WriteCategoryBlocks();
        }
        SetExcelBorders(run_.workbook, false);
        // The costs in roubles and kopecks: the blocks' rows 10 to 14 and the cost cell.
        const sheet::Range blocks = run_.workbook.Selection();
        ws_.Range(10, blocks.rect().left, 14, blocks.rect().right)
            .setNumberFormat(QStringLiteral("0.00"));
        ws_.Cells(12, costColumn_).setNumberFormat(QStringLiteral("0.00"));
        // The dates, the code and the cost stand in columns as narrow as the table's below.
        for (const auto& [row, column] : figures_) {
            paper::WidenToContent(ws_.Cells(row, column));
        }
    }

private:
    void Sized(int row, int column) const { ws_.Cells(row, column).font().setSize(size_); }

    void WriteFixedCells() {
        jet::Recordset inf = run_.database.OpenRecordset(QStringLiteral("select * from INF"));
        const bool hasInf = !inf.EOF_();
        auto field = [&](const char* name) {
            return hasInf ? inf[QLatin1String(name)] : jet::Value();
        };
        Sized(1, 3);
        Sized(1, 25);
        ws_.Cells(1, 3).setValue(
            field("naim").toString().replace(QStringLiteral("\r\n"), QStringLiteral(" ")));
        ws_.Cells(1, 25).setValue(ShortName(field("famdir"), field("imdir"), field("otchdir")));
        ws_.Range(7, 32, 8, 33).Merge();
        ws_.Cells(7, 32).setValue("ОКПО");
        ws_.Cells(7, 32).setHorizontalAlignment(sheet::HAlign::Center);
        ws_.Cells(7, 34).setCellValue(Text(field("okpo")));
        ws_.Cells(13, 19).setCellValue(Text(field("inn")));
        ws_.Cells(8, 16).setValue(run_.date);
        ws_.Range(5, 32, 6, 33).Merge();
        ws_.Cells(5, 32).setValue("Дата");
        ws_.Cells(5, 32).setHorizontalAlignment(sheet::HAlign::Center);
        ws_.Cells(5, 34).setValue(run_.date);
        Sized(8, 16);
        Sized(4, 21);
        jet::Recordset dayMenu =
            run_.database.OpenRecordset(QStringLiteral("select nom, sum from day_menu where id=?"),
                                        {jet::Value(run_.target.dayMenuId)});
        if (!dayMenu.EOF_()) {
            ws_.Cells(4, 21).setCellValue(Text(dayMenu.value(0)));
            dayMenuSum_ = dayMenu.value(1);
        }
    }

    // A code or number as the database holds its text: leading zeros stay.
    static sheet::CellValue Text(const jet::Value& value) {
        return value.isNull() ? sheet::CellValue() : sheet::CellValue::Text(value.toString());
    }

    // Two columns before `column` in rows 1 to 14 once the template's three blocks are used.
    void MakeRoom(int column) {
        if (column <= kLastTemplateBlockColumn) {
            return;
        }
        for (int k = 0; k < 2; ++k) {
            ws_.Range(1, column, 14, column).Insert();
        }
        // The new block looks as the one before it (centred, in its sizes), empty.
        sheet::Range block = ws_.Range(6, column, 14, column + 1);
        ws_.Range(6, column - 2, 14, column - 1).CopyTo(block);
        block.ClearContents();
        costColumn_ += 2;
        for (auto& figure : figures_) {
            if (figure.second >= column) {
                figure.second += 2;
            }
        }
    }

    void MergeBlock(int c, int right) {
        ws_.Range(4, 3, 5, right).Merge();
        ws_.Range(6, c, 7, right).Merge();
        for (const auto& [top, bottom] : {std::pair{8, 9}, std::pair{10, 10}, std::pair{11, 12},
                                          std::pair{13, 13}, std::pair{14, 14}}) {
            ws_.Range(top, c, bottom, right).Merge();
        }
    }

    void WriteCategoryBlocks() {
        MainWindowPort& port = CurrentMainWindowPort();
        QString children, plannedTotal;
        double childrenSum = 0;
        // The totals add the costs as printed; the actual one only where every category's
        // cost could be computed, never a part of the day's as its whole.
        KopeckTotal plannedSum;
        KopeckTotal actualTotal;
        bool allCosted = true;
        bool anyCategory = false;
        QStringList unpriced;
        int c = kFirstBlockColumn;
        const std::vector<BlockCategory> categories =
            BlockCategories(run_.database, run_.target.dayMenuId);
        // Every category's cost at once: the lots' prices are looked up once for the day's
        // products, not again for each category.
        std::vector<std::int32_t> ids;
        for (const BlockCategory& category : categories) {
            ids.push_back(category.id);
        }
        const std::vector<RequirementCost> costs =
            CalcEaterCosts(run_.database, run_.target.dayMenuId, ids, run_.date,
                           run_.target.requirementId, run_.target.storeId);
        for (std::size_t k = 0; k < categories.size(); ++k) {
            const BlockCategory& category = categories[k];
            port.SetStatusText(RequirementPrintStage());
            MakeRoom(c);
            MergeBlock(c, c + 1);
            ws_.Cells(6, c).setNumberFormat(QStringLiteral("@"));
            ws_.Cells(6, c).setValue(category.shortName);
            Sized(6, c);
            ws_.Cells(8, c).setValue(category.children);
            Sized(8, c);
            Sized(13, c);
            const QString column = QString::number(c);
            children += QStringLiteral("R8C") + column + QLatin1Char(';');
            plannedTotal += QStringLiteral("R13C") + column + QLatin1Char(';');
            childrenSum += category.children;
            anyCategory = true;
            const RequirementCost& cost = costs[k];
            unpriced += cost.unpriced;
            // Costs per person print in kopecks and the costs for all are those times the
            // eaters, so that a reader's multiplication gives the printed figure.
            const double plannedCost = Money(PlannedCost(run_.database, category.id, run_.date));
            ws_.Cells(10, c).setValue(plannedCost);
            port.SetStatusText(RequirementPrintStage(QStringLiteral("3%")));
            // A cost that cannot be computed leaves its cells empty and adds nothing.
            if (cost.value) {
                const double perEater = Money(*cost.value);
                ws_.Cells(11, c).setValue(perEater);
                ws_.Cells(14, c).setValue(actualTotal.Add(Money(category.children * perEater)));
            } else {
                allCosted = false;
            }
            Sized(14, c);
            Sized(11, c);
            ws_.Cells(13, c).setValue(plannedSum.Add(Money(category.children * plannedCost)));
            c += 2;
        }
        unpriced.removeDuplicates();
        unpriced.sort(Qt::CaseInsensitive);
        TellUnpricedCosts(unpriced);
        MakeRoom(c);
        MergeBlock(c, c + 1);
        ws_.Cells(6, c).setValue("Всего");
        Sized(6, c);
        ws_.Cells(8, c).setFormulaLocal(Sum(children));
        // Per person over all eaters: the day's total over them, as the actual cost below.
        if (childrenSum != 0) {
            ws_.Cells(10, c).setValue(Money(plannedSum.value() / childrenSum));
        }
        ws_.Cells(13, c).setFormulaLocal(Sum(plannedTotal));
        ws_.Cells(12, costColumn_).setFormulaLocal(QStringLiteral("=R13C") + QString::number(c));
        if (anyCategory && allCosted) {
            ws_.Cells(14, c).setValue(actualTotal.value());
            if (childrenSum != 0) {
                ws_.Cells(11, c).setValue(Money(actualTotal.value() / childrenSum));
            }
        }
        Sized(12, costColumn_);
        Sized(11, c);
        // The selection takes in the merged "Всего" block, as a spreadsheet selects it.
        ws_.Range(4, 3, 14, c + 1).Select();
    }

    static QString Sum(const QString& references) {
        return QStringLiteral("=сумм(") + references.chopped(1) + QLatin1Char(')');
    }

    void WriteOneBlock() {
        double children = 0;
        for (const BlockCategory& category :
             BlockCategories(run_.database, run_.target.dayMenuId)) {
            children += category.children;
        }
        MergeBlock(kFirstBlockColumn, kFirstBlockColumn + 2);
        ws_.Cells(6, 6).setValue("Всего");
        Sized(6, 6);
        ws_.Cells(8, 7).setValue(children);
        Sized(8, 7);
        if (!dayMenuSum_.isNull()) {
            const double sum = dayMenuSum_.toDouble();
            ws_.Cells(14, 7).setValue(sum);
            if (children != 0) {
                ws_.Cells(11, 7).setValue(Money(sum / children));
            }
        }
        ws_.Cells(12, kCostColumn).setFormulaLocal(QStringLiteral("=R14C7"));
        Sized(14, 7);
        Sized(11, 7);
        Sized(12, kCostColumn);
        ws_.Range(4, 3, 14, kFirstBlockColumn + 2).Select();
    }

    RequirementPrintRun& run_;
    sheet::Worksheet ws_;
    QString size_;
    jet::Value dayMenuSum_;
    int costColumn_ = kCostColumn;
    // The cells of a date, a code or a figure, (row, column), followed as columns come in:
    // the date below the title, the codes box's date and ОКПО, and the planned cost.
    std::vector<std::pair<int, int>> figures_{{8, 16}, {5, 34}, {7, 34}, {12, kCostColumn}};
};

}  // namespace

void WriteProductsHeader(RequirementPrintRun& run, const LayoutSettings& settings) {
    HeaderWriter(run, settings).Write();
}
