#include "reference/detail_tech_card.h"

#include <optional>

#include "calc/sql_values.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/querydefs.h"
#include "reference/master_rows.h"

namespace {

bool Flag(const jet::Recordset& rows, const QString& name) {
    const std::optional<jet::Value> value = OptionalField(rows, name);
    return value && !value->isNull() && value->toDouble() != 0;
}

QString FirstWord(const QString& name) {
    const int blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name + QLatin1Char(' ') : name.left(blank + 1);
}

QString FirstProduct(jet::Database& database) {
    return SqlId(
        LookupValue(database, QStringLiteral("select * from products;"), QStringLiteral("id"))
            .toInt());
}

void ExpandNested(jet::Database& database, const jet::Recordset& line,
                  const ListColumnLayout& layout, DetailRows& rows) {
    const QString grams = SqlNumber(line.value(QStringLiteral("nettto")).toDouble());
    const QString card = SqlId(line.value(QStringLiteral("pid")).toInt());
    const QString sql =
        QStringLiteral("SELECT \"   \" as vot,r.id as rid,p.id as pid,iscard,round((r.brutto*") +
        grams + QStringLiteral("/100),2) as bruttto, round((r.netto*") + grams +
        QStringLiteral("/100),2) as nettto, p.pname as prname,netto as ename FROM recipes AS r, "
                       "products AS p Where r.id_card_recipes = ") +
        card +
        QStringLiteral(" And iscard=0 and isvariant=0 and iscomment=0 And iif( "
                       "r.id_product<>0,r.id_product = [p].[id], p.id=") +
        FirstProduct(database) +
        QStringLiteral(") union all SELECT \"   \" as vot,r.id,p.id,iscard,round((r.brutto*") +
        grams + QStringLiteral("/100),2) as bruttto, round((r.netto*") + grams +
        QStringLiteral("/100),2) as nettto, p.cname,number FROM recipes AS r, card_recipes AS p "
                       "Where r.id_card_recipes = ") +
        card +
        QStringLiteral(" And iscard<>0 and isvariant=0 and iscomment=0 And r.id_product = [p].[id];");
    SkipAndLogErrors([&] {
        jet::Recordset nested = database.OpenRecordset(sql, jet::RecordsetType::Snapshot);
        for (; !nested.EOF_(); nested.MoveNext()) {
            DetailRow row(layout.size());
            const bool dish = Flag(nested, QStringLiteral("iscard"));
            row.kind = dish ? CompositionLine::NestedDish : CompositionLine::Product;
            const QString name = OptionalField(nested, QStringLiteral("prname")).value_or(jet::Value()).toString();
            for (std::size_t j = 1; j < row.cells.size() && j <= 5; ++j) {
                DetailCell& cell = row.cells[j];
                if (j == 2) {
                    cell.text = DetailText(
                        dish ? QStringLiteral("    >") + FirstWord(name) + QStringLiteral("№") +
                                   OptionalField(nested, QStringLiteral("ename")).value_or(jet::Value()).toString()
                             : QStringLiteral("      >") + name);
                    cell.bold = dish;
                } else if (j == 3 && dish) {
                    // a nested dish shows no gross weight
                } else {
                    const QString field = j == 5 ? QStringLiteral("pid") : layout[j].field;
                    if (const std::optional<jet::Value> value = OptionalField(nested, field)) {
                        cell.text = CellText(*value);
                    }
                }
            }
            rows.push_back(std::move(row));
        }
    });
}

}  // namespace

DetailFill TechCardRows(jet::Database& database, std::int32_t cardId,
                        const ListColumnLayout& layout) {
    DetailFill fill;
    const QString card = SqlId(cardId);
    SkipAndLogErrors([&] {
        const QStringList existing = database.queryDefs().names();
        for (auto it = existing.crbegin(); it != existing.crend(); ++it) {
            if (*it == QLatin1String("cc2")) {
                database.queryDefs().Delete(*it);
            }
        }
        // The product and comment lines, then the nested dishes with their number and recipe
        // number in ename.
        database.queryDefs().ReplaceTemporary(
            QStringLiteral("cc2"),
            QStringLiteral(
                "SELECT iscard,iif(isComment=-1,\"Комментарий\",iif(isVariant=-1,\"или\",\" \")) "
                "as vot,iif(isComment=-1,comment,pname) as prname,iscomment,isvariant,id_maincard,"
                "p.id as pid,r.id as rid,netto as nettto,brutto as bruttto,netto as ename from "
                "recipes as r,products as p, card_recipes as c WHERE iif(r.id_product<>0,"
                "p.id=r.id_product,p.id=") +
                FirstProduct(database) +
                QStringLiteral(") and iscard<>-1 and r.id_card_recipes=c.id and r.id_card_recipes=") +
                card +
                QStringLiteral(
                    " union all SELECT iscard,iif(isComment=-1,\"Комментарий\",iif(isVariant=-1,"
                    "\"или\",\" \")) as vot,iif(isComment=-1,comment,p.cname) as prname,iscomment,"
                    "isvariant,id_maincard,p.id,r.id,netto as nettto,brutto as bruttto,p.number & "
                    "iif(p.numrec is null,\"\",\" (\" & p.numrec & \")\")  from recipes as "
                    "r,card_recipes as p, card_recipes as c WHERE p.id=r.id_product and iscard=-1 "
                    "and r.id_card_recipes=c.id and r.id_card_recipes=") +
                card);
    });
    // An alternative follows its main line: main line 57 with alternative 60 sorts as 57.5760.
    fill.query = QStringLiteral(
        "select * from cc2 order by   val(iif(id_maincard<>0,id_maincard & \".\"   & id_maincard "
        "&   rid,  rid & \".00\"))");
    SkipAndLogErrors([&] {
        jet::Recordset lines = database.OpenRecordset(fill.query, jet::RecordsetType::Snapshot);
        for (; !lines.EOF_(); lines.MoveNext()) {
            DetailRow row(layout.size());
            const bool dish = Flag(lines, QStringLiteral("iscard"));
            const bool alternative = Flag(lines, QStringLiteral("isvariant"));
            row.kind = dish                                     ? CompositionLine::NestedDish
                       : Flag(lines, QStringLiteral("iscomment")) ? CompositionLine::Comment
                       : alternative                            ? CompositionLine::Variant
                                                                : CompositionLine::Product;
            for (std::size_t j = 1; j < row.cells.size(); ++j) {
                DetailCell& cell = row.cells[j];
                if (dish && j == 2) {
                    cell.text = DetailText(
                        FirstWord(OptionalField(lines, QStringLiteral("prname")).value_or(jet::Value()).toString()) +
                        QStringLiteral("№") +
                        OptionalField(lines, QStringLiteral("ename")).value_or(jet::Value()).toString() +
                        (alternative ? QString() : QStringLiteral(":")));
                } else if (dish && j == 3) {
                    // a nested dish shows no gross weight
                } else {
                    // The ids are kept under their own names in cc2.
                    QString field = layout[j].field;
                    if (field.compare(QLatin1String("p.id"), Qt::CaseInsensitive) == 0) {
                        field = QStringLiteral("pid");
                    } else if (field.compare(QLatin1String("r.id"), Qt::CaseInsensitive) == 0) {
                        field = QStringLiteral("rid");
                    }
                    if (const std::optional<jet::Value> value = OptionalField(lines, field)) {
                        cell.text = value->isNull() ? QStringLiteral(" ") : CellText(*value);
                    }
                }
            }
            if (dish && row.cells.size() > 2) {
                row.cells[1].bold = true;
                row.cells[2].bold = true;
            }
            DetailRows expansion;
            if (dish && !alternative) {
                ExpandNested(database, lines, layout, expansion);
            }
            fill.rows.push_back(std::move(row));
            for (DetailRow& nested : expansion) {
                fill.rows.push_back(std::move(nested));
            }
        }
    });
    return fill;
}
