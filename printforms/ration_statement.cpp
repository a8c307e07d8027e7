#include "printforms/ration_statement.h"

#include <QSet>
#include <algorithm>

#include "common/figure_text.h"
#include "common/sheet_helpers.h"
#include "platform/jet/recordset.h"
#include "platform/paper/page_fit.h"
#include "printforms/form_sheet.h"
#include "printforms/norm_groups.h"

namespace {

constexpr int kRationHeadingRow = 4;
constexpr int kRationDataRow = 5;
constexpr int kRationFirstDayColumn = 4;
constexpr int kRationPercentDecimals = 1;

const QString kOtherProducts = QStringLiteral("Прочая продукция");

std::map<std::int32_t, QString> ProductNames(jet::Database& database) {
    std::map<std::int32_t, QString> names;
    jet::Recordset rows = database.OpenRecordset(QStringLiteral("select id, pname from products"),
                                                 jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        names[rows.value(QStringLiteral("id")).toInt()] =
            rows.value(QStringLiteral("pname")).toString();
    }
    return names;
}

// A line of the statement: a group (bold, numbered) or a product under it.
struct RationLine {
    bool group = false;    // bold
    bool counted = false;  // its cost goes into the total
    int number = 0;
    QString name;
    std::optional<double> norm;
    std::vector<double> grams;
    std::optional<double> price;
    double cost = 0;
};

class Builder {
public:
    Builder(const std::vector<RationColumn>& columns, const RationOptions& options)
        : columns_(columns), options_(options) {}

    RationLine Product(std::int32_t id, const QString& name) {
        RationLine line;
        line.name = name;
        for (const RationColumn& column : columns_) {
            const auto found = column.grams.find(id);
            line.grams.push_back(found == column.grams.end() ? 0 : found->second);
        }
        if (options_.withCost && options_.pricePerKg) {
            line.price = options_.pricePerKg(id);
        }
        if (line.price) {
            for (double g : line.grams) {
                line.cost += g / 1000.0 * *line.price;
            }
        }
        return line;
    }

    bool Consumed(std::int32_t id) const {
        return std::any_of(columns_.begin(), columns_.end(), [id](const RationColumn& c) {
            const auto found = c.grams.find(id);
            return found != c.grams.end() && found->second != 0;
        });
    }

    // The group's line followed by its consumed products.
    void AddGroup(const QString& name, std::optional<double> norm,
                  const std::vector<std::pair<QString, std::int32_t>>& products,
                  std::vector<RationLine>& lines) {
        RationLine group;
        group.group = true;
        group.counted = true;
        group.number = ++groups_;
        group.name = name;
        group.norm = norm;
        group.grams.assign(columns_.size(), 0);
        std::vector<RationLine> members;
        // The group's cost adds its products' as they print.
        KopeckTotal cost;
        for (const auto& [productName, id] : products) {
            RationLine product = Product(id, productName);
            for (std::size_t c = 0; c < columns_.size(); ++c) {
                group.grams[c] += product.grams[c];
            }
            cost.Add(product.cost);
            if (Consumed(id)) {
                members.push_back(std::move(product));
            }
        }
        group.cost = cost.value();
        lines.push_back(std::move(group));
        lines.insert(lines.end(), members.begin(), members.end());
    }

private:
    const std::vector<RationColumn>& columns_;
    const RationOptions& options_;
    int groups_ = 0;
};

std::vector<RationLine> BuildLines(jet::Database& database, std::int32_t eaterTypeId,
                                   const std::vector<RationColumn>& columns,
                                   const RationOptions& options) {
    const std::vector<NormGroup> groups = ReadNormGroups(database, eaterTypeId);
    const std::map<std::int32_t, QString> names = ProductNames(database);
    Builder builder(columns, options);
    std::vector<RationLine> lines;
    QSet<std::int32_t> placed;
    for (const NormGroup& group : groups) {
        if (options.groupLines) {
            builder.AddGroup(group.name, group.norm, group.products, lines);
        }
        for (const auto& [name, id] : group.products) {
            placed.insert(id);
            if (!options.groupLines) {
                RationLine line = builder.Product(id, name);
                line.counted = true;
                line.norm = group.norm;
                line.number = static_cast<int>(lines.size()) + 1;
                lines.push_back(std::move(line));
            }
        }
    }
    std::vector<std::pair<QString, std::int32_t>> others;
    for (const RationColumn& column : columns) {
        for (const auto& [id, grams] : column.grams) {
            if (grams != 0 && !placed.contains(id)) {
                placed.insert(id);
                const auto name = names.find(id);
                others.emplace_back(name == names.end() ? QString() : name->second, id);
            }
        }
    }
    if (!others.empty()) {
        std::sort(others.begin(), others.end());
        Builder otherBuilder(columns, options);
        std::vector<RationLine> otherLines;
        otherBuilder.AddGroup(kOtherProducts, std::nullopt, others, otherLines);
        otherLines.front().number = 0;
        lines.insert(lines.end(), otherLines.begin(), otherLines.end());
    }
    return lines;
}

}  // namespace

int WriteRationStatement(jet::Database& database, sheet::Workbook& book, const sheet::Worksheet& ws,
                         std::int32_t eaterTypeId, const std::vector<RationColumn>& columns,
                         const RationOptions& options) {
    const int dayCount = static_cast<int>(columns.size());
    if (dayCount > 1) {
        ws.Columns(kRationFirstDayColumn + 1, kRationFirstDayColumn + dayCount - 1).Insert();
    }
    const int averageColumn = kRationFirstDayColumn + dayCount;
    const int deviationColumn = averageColumn + 1;
    const int priceColumn = averageColumn + 2;
    const int costColumn = averageColumn + 3;
    if (!options.withCost) {
        ws.Columns(priceColumn, costColumn).Delete();
    }
    const int lastColumn = options.withCost ? costColumn : deviationColumn;
    for (int c = 0; c < dayCount; ++c) {
        ws.Cells(kRationHeadingRow, kRationFirstDayColumn + c)
            .setCellValue(sheet::CellValue::Text(columns[c].heading));
    }

    const std::vector<RationLine> lines = BuildLines(database, eaterTypeId, columns, options);
    const int rowCount = static_cast<int>(lines.size()) + (options.withCost ? 1 : 0);
    ExtendDataRows(ws, kRationDataRow, std::max(rowCount, 1));
    int row = kRationDataRow;
    KopeckTotal totalCost;
    for (const RationLine& line : lines) {
        if (line.number > 0) {
            ws.Cells(row, 1).setValue(line.number);
        }
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(line.name));
        SetRounded(ws.Cells(row, 3), line.norm, kGramDecimals);
        double sum = 0;
        for (int c = 0; c < dayCount; ++c) {
            SetRounded(ws.Cells(row, kRationFirstDayColumn + c), line.grams[c], kGramDecimals);
            sum += line.grams[c];
        }
        const double average = dayCount > 0 ? sum / dayCount : 0;
        SetRounded(ws.Cells(row, averageColumn), average, kGramDecimals);
        if (line.norm && *line.norm != 0) {
            SetRounded(ws.Cells(row, deviationColumn), (average - *line.norm) / *line.norm * 100,
                       kRationPercentDecimals);
        }
        if (options.withCost) {
            SetRounded(ws.Cells(row, priceColumn), line.price, kMoneyDecimals);
            if (line.price || line.group) {
                SetRounded(ws.Cells(row, costColumn), line.cost, kMoneyDecimals);
            }
            if (line.counted) {
                totalCost.Add(line.cost);
            }
        }
        if (line.group) {
            ws.Range(row, 1, row, lastColumn).font().setBold(true);
        }
        ++row;
    }
    if (options.withCost) {
        ws.Cells(row, 2).setCellValue(sheet::CellValue::Text(QStringLiteral("Итого")));
        ws.Cells(row, costColumn).setFigure(totalCost.value(), kMoneyDecimals);
        ws.Range(row, 1, row, lastColumn).font().setBold(true);
        ++row;
    }
    const int lastRow = std::max(row - 1, kRationDataRow);
    // Every figure prints with all its decimals: a column too narrow for one would let the office
    // program round it to fit.
    paper::WidenColumnsToFigures(ws.Range(kRationDataRow, 1, lastRow, lastColumn));
    FrameTable(book, ws, kRationHeadingRow, 1, lastRow, lastColumn);
    return lastRow;
}

std::map<std::int32_t, double> PlanPricesPerKg(jet::Database& database) {
    std::map<std::int32_t, double> prices;
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT p.id, p.plpris, e.koef FROM products AS p LEFT "
                       "JOIN ed_izmer AS e "
                       "ON p.id_ed_izmer=e.id"),
        jet::RecordsetType::Snapshot);
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value price = rows.value(QStringLiteral("plpris"));
        const double grams = rows.value(QStringLiteral("koef")).toDouble();
        if (!price.isNull() && grams > 0) {
            prices[rows.value(QStringLiteral("id")).toInt()] = price.toDouble() * 1000.0 / grams;
        }
    }
    return prices;
}

std::vector<sheet::Worksheet> SheetsNamed(sheet::Workbook& book, const QStringList& names) {
    std::vector<sheet::Worksheet> sheets;
    if (names.isEmpty()) {
        return sheets;
    }
    QStringList unique;
    for (const QString& name : names) {
        QString base = name;
        for (QChar removed : {u'[', u']'}) {
            base.remove(removed);
        }
        MakeSheetName(base, QString());
        // An apostrophe may neither open nor close a sheet's name.
        while (base.startsWith(QLatin1Char('\''))) {
            base.remove(0, 1);
        }
        while (base.endsWith(QLatin1Char('\''))) {
            base.chop(1);
        }
        if (base.isEmpty()) {
            base = QStringLiteral("Лист");
        }
        QString candidate = base;
        for (int n = 2; unique.contains(candidate, Qt::CaseInsensitive); ++n) {
            QString cut = base;
            candidate = MakeSheetName(cut, QStringLiteral(" (%1)").arg(n));
        }
        unique.append(candidate);
    }
    // Renamed first, so that no copy's name meets the template's own.
    sheet::Worksheet first = book.Worksheets(1);
    first.setName(unique[0]);
    for (int i = static_cast<int>(unique.size()) - 1; i >= 1; --i) {
        book.CopySheet(first, unique[i]);
    }
    for (int i = 1; i <= static_cast<int>(unique.size()); ++i) {
        sheets.push_back(book.Worksheets(i));
    }
    return sheets;
}
