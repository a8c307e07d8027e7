#include "cards/tech_card_lists.h"

#include <algorithm>

#include "cards/nutrient_panel.h"
#include "common/figure_text.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"

namespace cards {

namespace {

constexpr int kIngredientCells = 7;
constexpr int kOutputCells = 4;

// A stored value as a list cell: Null as one blank, numbers with a decimal comma, line breaks
// as blanks.
QString CellText(const jet::Value& value) {
    if (value.isNull()) {
        return QStringLiteral(" ");
    }
    if (value.isNumeric()) {
        return FigureText(value.toDouble());
    }
    return value.toString().replace(QStringLiteral("\r\n"), QStringLiteral(" "));
}

// The name up to and including its first blank; the whole name and a blank when it has none.
QString FirstWord(const QString& name) {
    const int blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name + QLatin1Char(' ') : name.left(blank + 1);
}

bool Flag(const jet::Recordset& rs, const QString& column) {
    return rs.value(column).toBool();
}

struct Line {
    std::int32_t id = 0;
    std::int32_t mainId = 0;
    std::int32_t productId = 0;
    bool nested = false;
    bool comment = false;
    bool variant = false;
    jet::Value brutto;
    jet::Value netto;
    jet::Value comment_text;
    jet::Value productName;
    jet::Value dishName;
    jet::Value dishNumber;
    jet::Value dishRecipeNumber;
};

const QString kLinesSql = QStringLiteral(
    "SELECT r.id, r.id_product, r.iscard, r.iscomment, r.isvariant, r.id_maincard, r.brutto, "
    "r.netto, r.comment, p.pname, c.cname, c.number, c.numrec "
    "FROM (recipes AS r LEFT JOIN products AS p ON r.id_product = p.id) "
    "LEFT JOIN card_recipes AS c ON r.id_product = c.id WHERE r.id_card_recipes=?;");

std::vector<Line> ReadLines(jet::Database& database, std::int32_t cardId) {
    std::vector<Line> lines;
    jet::Recordset rs =
        database.OpenRecordset(kLinesSql, {jet::Value(cardId)}, jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        Line line;
        line.id = rs.value(QStringLiteral("id")).toInt();
        line.mainId = rs.value(QStringLiteral("id_maincard")).toInt();
        line.productId = rs.value(QStringLiteral("id_product")).toInt();
        line.nested = Flag(rs, QStringLiteral("iscard"));
        line.comment = Flag(rs, QStringLiteral("iscomment"));
        line.variant = Flag(rs, QStringLiteral("isvariant"));
        line.brutto = rs.value(QStringLiteral("brutto"));
        line.netto = rs.value(QStringLiteral("netto"));
        line.comment_text = rs.value(QStringLiteral("comment"));
        // A line without a product names none.
        if (line.productId != 0) {
            line.productName = rs.value(QStringLiteral("pname"));
            line.dishName = rs.value(QStringLiteral("cname"));
            line.dishNumber = rs.value(QStringLiteral("number"));
            line.dishRecipeNumber = rs.value(QStringLiteral("numrec"));
        }
        lines.push_back(std::move(line));
    }
    // A variant or comment follows the line it belongs to.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        const std::int32_t groupA = a.mainId != 0 ? a.mainId : a.id;
        const std::int32_t groupB = b.mainId != 0 ? b.mainId : b.id;
        if (groupA != groupB) {
            return groupA < groupB;
        }
        return a.id < b.id;
    });
    return lines;
}

QStringList EmptyCells(int count) {
    QStringList cells;
    for (int i = 0; i < count; ++i) {
        cells << QString();
    }
    return cells;
}

double Scaled(const jet::Value& weight, double netto) {
    return jet::RoundHalfEven(weight.toDouble() * netto / 100, 2);
}

// The products and dishes of nested card `dishId`, weights scaled to `netto` grams.
void AddExpansion(jet::Database& database, std::int32_t dishId, double netto,
                  std::vector<TechListRow>& rows) {
    std::vector<Line> lines = ReadLines(database, dishId);
    // Products first, then the dishes, as the lines are stored.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) {
        if (a.nested != b.nested) {
            return !a.nested;
        }
        return a.id < b.id;
    });
    for (const Line& line : lines) {
        if (line.variant || line.comment) {
            continue;
        }
        TechListRow row;
        row.cells = EmptyCells(kIngredientCells);
        row.cells[1] = QStringLiteral("   ");
        if (line.nested) {
            row.cells[2] = QStringLiteral("    >") + FirstWord(line.dishName.toString()) +
                           QStringLiteral("№") + CellText(line.dishNumber).trimmed();
            row.boldCells = {2};
        } else {
            row.cells[2] = QStringLiteral("      >") + line.productName.toString();
            row.cells[3] = FigureText(Scaled(line.brutto, netto));
        }
        row.cells[4] = FigureText(Scaled(line.netto, netto));
        row.cells[5] = line.productId != 0 ? QString::number(line.productId) : QStringLiteral(" ");
        rows.push_back(std::move(row));
    }
}

}  // namespace

QString NestedDishHeading(const QString& name, const QString& number, double recipeNumber,
                          bool variant) {
    QString heading = FirstWord(name) + QStringLiteral("№") + number;
    if (recipeNumber != 0) {
        heading += QStringLiteral(" (") + FigureText(recipeNumber) + QStringLiteral(")");
    }
    if (!variant) {
        heading += QLatin1Char(':');
    }
    return heading;
}

std::vector<TechListRow> IngredientRows(jet::Database& database, std::int32_t cardId) {
    std::vector<TechListRow> rows;
    if (cardId == 0) {
        return rows;
    }
    for (const Line& line : ReadLines(database, cardId)) {
        TechListRow row;
        row.cells = EmptyCells(kIngredientCells);
        row.cells[1] = line.comment   ? QStringLiteral("Комментарий")
                       : line.variant ? QStringLiteral("или")
                                      : QStringLiteral(" ");
        if (line.comment) {
            row.cells[2] = CellText(line.comment_text);
        } else if (line.nested) {
            row.cells[2] = NestedDishHeading(
                line.dishName.toString(), CellText(line.dishNumber).trimmed(),
                jet::Val(QStringLiteral("0") + line.dishRecipeNumber.toString()), line.variant);
            row.boldCells = {1, 2};
        } else {
            row.cells[2] = CellText(line.productName);
        }
        if (!line.nested) {
            row.cells[3] = CellText(line.brutto);
        }
        row.cells[4] = CellText(line.netto);
        row.cells[5] = line.productId != 0 ? QString::number(line.productId) : QStringLiteral(" ");
        row.cells[6] = QString::number(line.id);
        row.key = line.id;
        const double netto = line.netto.toDouble();
        rows.push_back(std::move(row));
        if (line.nested && !line.variant && line.productId != 0) {
            AddExpansion(database, line.productId, netto, rows);
        }
    }
    return rows;
}

QString OutputText(double output1, double output2, double output3, const QString& separator) {
    const auto text = [](double value) { return FigureText(value); };
    if (output3 > 0) {
        return text(output1) + separator + text(output2) + separator + text(output3);
    }
    if (output2 > 0) {
        return text(output1) + separator + text(output2);
    }
    if (output1 > 0) {
        return text(output1);
    }
    return QStringLiteral("0");
}

std::vector<TechListRow> OutputRows(jet::Database& database, std::int32_t cardId) {
    std::vector<TechListRow> rows;
    if (cardId == 0) {
        return rows;
    }
    struct Output {
        std::int32_t id;
        QString shortName;
        QString name;
        QString text;
        QString sortText;
        jet::Value menuName;
    };
    std::vector<Output> outputs;
    jet::Recordset rs = database.OpenRecordset(
        QStringLiteral("SELECT o.id, o.output1, o.output2, o.output3, t.shname, t.ename, tp.tname "
                       "FROM (output AS o INNER JOIN type_eating AS t ON o.id_type_eating = t.id) "
                       "LEFT JOIN type_menu AS tp ON tp.id = t.id_type_menu "
                       "WHERE t.status=-1 AND o.id_card_recipe=?;"),
        {jet::Value(cardId)}, jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        const double o1 = rs.value(QStringLiteral("output1")).toDouble();
        const double o2 = rs.value(QStringLiteral("output2")).toDouble();
        const double o3 = rs.value(QStringLiteral("output3")).toDouble();
        outputs.push_back({rs.value(QStringLiteral("id")).toInt(),
                           rs.value(QStringLiteral("shname")).toString(),
                           rs.value(QStringLiteral("ename")).toString(), OutputText(o1, o2, o3),
                           OutputText(o1, o2, o3, QStringLiteral(" / ")),
                           rs.value(QStringLiteral("tname"))});
    }
    std::stable_sort(outputs.begin(), outputs.end(), [](const Output& a, const Output& b) {
        const QString menuA = a.menuName.toString();
        const QString menuB = b.menuName.toString();
        if (menuA != menuB) {
            return menuA.localeAwareCompare(menuB) < 0;
        }
        if (a.name != b.name) {
            return a.name.localeAwareCompare(b.name) < 0;
        }
        return a.sortText < b.sortText;
    });
    QString previousMenu;
    for (const Output& output : outputs) {
        const QString menu = output.menuName.toString();
        if (!output.menuName.isNull() && menu != previousMenu) {
            TechListRow header;
            header.cells = EmptyCells(kOutputCells);
            header.cells[1] = menu;
            header.boldCells = {1};
            header.groupHeader = true;
            rows.push_back(std::move(header));
            previousMenu = menu;
        }
        TechListRow row;
        row.cells = EmptyCells(kOutputCells);
        row.cells[1] = QString(output.shortName).replace(QStringLiteral("\r\n"), QStringLiteral(" "));
        row.cells[2] = output.text;
        row.cells[3] = QString::number(output.id);
        row.key = output.id;
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace cards
