#include "reference/detail_dish_composition.h"

#include <optional>

#include "calc/requirement_receipt_cost.h"
#include "calc/season_loss.h"
#include "calc/sql_values.h"
#include "calc/work_queries.h"
#include "common/figure_text.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/skipped_error.h"
#include "platform/jet/querydefs.h"
#include "reference/detail_outputs.h"
#include "reference/master_rows.h"

namespace {

// The lines of a composition: product lines (a comment joined to product `firstProduct`, so it
// is listed once) and nested dishes, with weights and nutrients at `grams` grams of the dish
// (an SQL term). `where` narrows both members.
QString CompositionSql(const QString& grams, const QString& productWhere,
                       const QString& nestedWhere) {
    const auto head = [&](const QString& name, const QString& unit) {
        const QString net = QStringLiteral("(r.netto*") + grams + QStringLiteral("/100)");
        const auto nutrient = [&](const char* field, const char* alias) {
            return QStringLiteral("iif(not iscomment=-1,round(([p.") + QLatin1String(field) +
                   QStringLiteral("]* ") + net + QStringLiteral("/100),2),\"-\") AS ") +
                   QLatin1String(alias);
        };
        return QStringLiteral("SELECT o.id as oid,r.id as rid,t.id as tid,comment,isvariant,"
                              "iscomment,iscard,round((r.brutto*") +
               grams + QStringLiteral("/100),2) as bruttto,id_maincard, round(") + net +
               QStringLiteral(",2) as nettto, ") + name + QStringLiteral(" as pname, ") + unit +
               QStringLiteral(" as ename, ") + nutrient("fat", "rfat") + QStringLiteral(", ") +
               nutrient("protein", "rprotein") + QStringLiteral(", ") +
               nutrient("carbohyd", "rcarbohyd") + QStringLiteral(", p.id as pid, ") +
               nutrient("calories", "rcalories");
    };
    return head(QStringLiteral("p.pname"), QStringLiteral("e.ename")) +
           QStringLiteral(" FROM type_eating AS t, recipes AS r, products AS p, [output] AS o, "
                          "ed_izmer AS e Where not t.status=0 and t.id=o.id_type_eating and "
                          "p.id_ed_izmer=e.id and o.id_card_recipe=r.id_card_recipes and "
                          "iscard=0 and ") +
           productWhere + QStringLiteral(" union all ") +
           head(QStringLiteral("p.cname"), QStringLiteral("p.number")) +
           QStringLiteral(" FROM type_eating AS t, recipes AS r, card_recipes AS p, [output] AS "
                          "o Where not t.status=0 and t.id=o.id_type_eating and "
                          "o.id_card_recipe=r.id_card_recipes and iscard=-1 and "
                          "p.id=r.id_product and ") +
           nestedWhere;
}

// The price per base unit of every product of `lines` on `today`: dateMax (the latest date of
// a priced counting lot) and dateCost (the highest price of that date).
void CreatePriceQueries(jet::Database& database, const QString& lines, const QString& maxName,
                        const QString& costName, const QDate& today) {
    CreateQuery(database, maxName,
                QStringLiteral("SELECT s.id_product, max(") + kLotDateSql +
                    QStringLiteral(") AS dd FROM ((") + lines +
                    QStringLiteral(" LEFT JOIN storage AS s ON ") + lines +
                    QStringLiteral(".pid=s.id_product) LEFT JOIN receipt AS r ON "
                                   "r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON "
                                   "e.id=s.id_ed_izmer Where IIf(s.Status = -1, s.Status, "
                                   "r.Status) = -1 and iscard<>-1 and ") +
                    kPricedLotSql + QStringLiteral(" and ") + kLotDateSql + SqlUpToEndOf(today) +
                    QStringLiteral(" GROUP BY ") + lines + QStringLiteral(".pid, s.id_product;"));
    CreateQuery(database, costName,
                QStringLiteral("select max(st1) as st,pid from (SELECT distinct s.id_product AS "
                               "pid, round(s.cost/koef,") +
                    QString::number(StoredRoundingDigits()) + QStringLiteral(") AS st1 FROM ((") +
                    maxName + QStringLiteral(" LEFT JOIN storage AS s ON ") + maxName +
                    QStringLiteral(".[id_product]=s.id_product) LEFT JOIN ed_izmer AS e ON "
                                   "e.id=s.id_ed_izmer) left join receipt as r on "
                                   "r.id=s.id_receipt Where ") +
                    kLotDateSql +
                    QStringLiteral("=dd and IIf(s.Status = -1, s.Status, r.Status) = -1 GROUP BY "
                                   "s.id_product, s.cost, koef) group by pid"));
}

QString ListingHead(const QString& lines) {
    const QString rd = QString::number(StoredRoundingDigits());
    return QStringLiteral("SELECT ") + lines +
           QStringLiteral(".*,iif(isvariant=-1,\"   или \" & pname,iif(iscomment=-1,comment,"
                          "pname)) as prod, iif(not (st*") +
           lines + QStringLiteral(".bruttto) is null,(round(st*round(") + lines +
           QStringLiteral(".bruttto,") + rd + QStringLiteral("),") + rd +
           QStringLiteral(")),0) AS stoim");
}

QString FieldText(const jet::Recordset& rows, const QString& name) {
    const std::optional<jet::Value> value = OptionalField(rows, name);
    return value ? value->toString() : QString();
}

bool CompositionFlag(const jet::Recordset& rows, const QString& name) {
    const std::optional<jet::Value> value = OptionalField(rows, name);
    return value && !value->isNull() && value->toDouble() != 0;
}

// A numeric field as `write` shows it; a text that is no number is shown as it is.
template <typename Write>
QString NumberCell(const jet::Value& value, Write write) {
    if (value.isNull()) {
        return {};
    }
    if (value.type() == jet::ValueType::Text) {
        bool number = false;
        const double parsed = value.toString().toDouble(&number);
        return number ? write(parsed) : CellText(value);
    }
    return write(value.toDouble());
}

// A field rounded to 2 decimals.
QString Rounded(const jet::Value& value) {
    return NumberCell(value,
                      [](double number) { return FigureText(jet::RoundHalfEven(number, 2)); });
}

// A money field in kopecks.
QString Money(const jet::Value& value) {
    return NumberCell(value, [](double number) { return MoneyText(number); });
}

// The first word of a name with the blank that ends it; the whole name and a blank without one.
QString CompositionFirstWord(const QString& name) {
    const int blank = name.indexOf(QLatin1Char(' '));
    return blank < 0 ? name + QLatin1Char(' ') : name.left(blank + 1);
}

// The cost of a portion of nested dish `cardId` at `grams` grams, or nothing when it cannot be
// computed (logged).
std::optional<QString> NestedCost(jet::Database& database, std::int32_t cardId, float grams,
                                  const QDate& today) {
    std::optional<QString> text;
    SkipAndLogErrors([&] {
        if (const std::optional<double> cost =
                CalcRequirementReceiptCost(database, 0, cardId, grams, today)) {
            text = MoneyText(KopeckAmount(*cost, StoredRoundingDigits()));
        }
    });
    return text;
}

class CompositionFill {
public:
    CompositionFill(jet::Database& database, std::int32_t dishId, const ListColumnLayout& layout,
                    const QDate& today)
        : database_(database), dishId_(dishId), layout_(layout), today_(today) {
        for (std::size_t i = 1; i < layout.size(); ++i) {
            const QString& field = layout[i].field;
            if (field.compare(QLatin1String("stoim"), Qt::CaseInsensitive) == 0) {
                costPosition_ = i;
            } else if (field.compare(QLatin1String("nettto"), Qt::CaseInsensitive) == 0) {
                netPosition_ = i;
            }
        }
    }

    DetailFill Run() {
        seasonal_ = SeasonalLossesOn(database_);
        vitamins_ = ShownVitamins(database_);
        std::int32_t eaterType = 0;
        SkipAndLogErrors([&] { eaterType = FillGroups(); });
        fill_.rows.push_back(OutputRow(eaterType));
        return std::move(fill_);
    }

private:
    DetailRow OutputRow(std::int32_t eaterType) {
        return DishOutputRow(database_, dishId_, eaterType, layout_, vitamins_, today_);
    }

    // The groups but the last output row; gives the type of eaters of the last group (0 when
    // there is none).
    std::int32_t FillGroups() {
        const jet::Value firstProduct =
            LookupValue(database_, QStringLiteral("select * from products;"), QStringLiteral("id"));
        if (firstProduct.isNull() || firstProduct.toString().isEmpty()) {
            return 0;  // no product to list a line with
        }
        firstProduct_ = SqlId(firstProduct.toInt());
        const QString dish = SqlId(dishId_);
        CreateQuery(database_, QStringLiteral("cc"),
                    CompositionSql(QStringLiteral("output1"),
                                   QStringLiteral("o.id_card_recipe=") + dish +
                                       QStringLiteral(" and iif(r.id_product<>0,r.id_product=p.id,"
                                                      "p.id=") +
                                       firstProduct_ + QStringLiteral(")"),
                                   QStringLiteral("o.id_card_recipe=") + dish));
        CreatePriceQueries(database_, QStringLiteral("cc"), QStringLiteral("dateMax"),
                           QStringLiteral("dateCost"), today_);
        // Variants follow their main line: main line 15 with variant 23 sorts as 15.1523.
        fill_.query = ListingHead(QStringLiteral("cc")) +
                      QStringLiteral(",st FROM (cc LEFT JOIN dateCost ON cc.pid=dateCost.pid) "
                                     "order by tid,oid,val(iif(id_maincard<>0,id_maincard & \".\" "
                                     "& id_maincard & rid, rid & \".00\"));");
        jet::Recordset rows = database_.OpenRecordset(fill_.query, jet::RecordsetType::Snapshot);
        if (rows.EOF_()) {
            return 0;
        }
        std::int32_t eaterType = rows.value(QStringLiteral("tid")).toInt();
        std::int32_t previousOutput = 0;
        int groups = 0;
        for (; !rows.EOF_(); rows.MoveNext()) {
            const std::int32_t output = rows.value(QStringLiteral("oid")).toInt();
            DetailRow row(layout_.size());
            if (output != previousOutput) {
                if (groups > 0) {
                    fill_.rows.push_back(OutputRow(eaterType));
                    eaterType = rows.value(QStringLiteral("tid")).toInt();
                }
                fill_.rows.push_back(HeaderRow(eaterType));
                ++groups;
                row.cells[0].text = QStringLiteral(" ");
            }
            FillLine(rows, row);
            const bool nested = CompositionFlag(rows, QStringLiteral("iscard"));
            const bool variant = CompositionFlag(rows, QStringLiteral("isvariant"));
            if (variant || CompositionFlag(rows, QStringLiteral("iscomment"))) {
                for (std::size_t i = 1; i < row.cells.size(); ++i) {
                    row.cells[i].colour = DetailColour::DarkShadow;
                }
            }
            fill_.rows.push_back(std::move(row));
            if (nested && !variant) {
                ExpandNested(rows);
            }
            previousOutput = output;
        }
        return eaterType;
    }

    DetailRow HeaderRow(std::int32_t eaterType) {
        DetailRow row(layout_.size());
        if (costPosition_ != 0) {
            row.cells[costPosition_].text = QStringLiteral(" ");
        }
        if (row.cells.size() > 1) {
            row.cells[1].text = DetailText(
                LookupValue(database_,
                            QStringLiteral("select shname from type_eating where id=? and not "
                                           "status=0;"),
                            {jet::Value(eaterType)}, QStringLiteral("shname"))
                    .toString());
            row.cells[1].bold = true;
            row.cells[1].colour = DetailColour::Red;
        }
        return row;
    }

    // "Суп №12 (45):"; a variant "   или Суп №12 (45)".
    QString NestedLabel(const jet::Recordset& rows) {
        const double collection =
            LookupValue(database_, QStringLiteral("SELECT numrec from card_recipes where id=?;"),
                        {OptionalField(rows, QStringLiteral("pid")).value_or(jet::Value(0))},
                        QStringLiteral("numrec"))
                .toDouble();
        const QString suffix =
            collection != 0 ? QStringLiteral(" (") + FigureText(collection) + QLatin1Char(')')
                            : QString();
        const QString prod = FieldText(rows, QStringLiteral("prod"));
        const QString number = FieldText(rows, QStringLiteral("ename"));
        if (prod.startsWith(u"   или")) {
            return QStringLiteral("   или ") + CompositionFirstWord(prod.mid(7)) +
                   QStringLiteral("№") + number + suffix;
        }
        return CompositionFirstWord(prod) + QStringLiteral("№") + number + suffix +
               QLatin1Char(':');
    }

    void FillLine(const jet::Recordset& rows, DetailRow& row) {
        const bool nested = CompositionFlag(rows, QStringLiteral("iscard"));
        const bool variant = CompositionFlag(rows, QStringLiteral("isvariant"));
        const bool comment = CompositionFlag(rows, QStringLiteral("iscomment"));
        row.kind = nested    ? CompositionLine::NestedDish
                   : comment ? CompositionLine::Comment
                   : variant ? CompositionLine::Variant
                             : CompositionLine::Product;
        QString label;
        for (std::size_t i = 1; i < row.cells.size(); ++i) {
            const QString& field = layout_[i].field;
            DetailCell& cell = row.cells[i];
            if (i <= 2 && nested) {
                if (label.isEmpty()) {
                    label = DetailText(NestedLabel(rows));
                }
                cell.text = label;
                row.cells[1].bold = true;
            } else if (i <= 2) {
                if (!field.startsWith(QLatin1Char('$'))) {
                    if (const std::optional<jet::Value> value = OptionalField(rows, field)) {
                        cell.text = CellText(*value);
                    }
                }
            } else if (field.startsWith(QLatin1Char('$'))) {
                cell.text = VitaminCell(rows, field.mid(1), row, nested || comment);
            } else if (field.compare(QLatin1String("price"), Qt::CaseInsensitive) == 0 ||
                       (i == 3 && nested)) {
                // left empty
            } else if (field.compare(QLatin1String("bruttto"), Qt::CaseInsensitive) == 0) {
                cell.text = GrossWeight(rows);
            } else if (const std::optional<jet::Value> value = OptionalField(rows, field);
                       value && value->toString() == QLatin1String("-")) {
                cell.text = QStringLiteral("-");
            } else if (field.compare(QLatin1String("stoim"), Qt::CaseInsensitive) == 0) {
                cell.text = LineCost(rows, row, nested && !variant);
            } else if (value) {
                cell.text = Rounded(*value);
            }
        }
    }

    QString GrossWeight(const jet::Recordset& rows) {
        QString text;
        SkipAndLogErrors([&] {
            double gross = rows.value(QStringLiteral("bruttto")).toDouble();
            if (seasonal_) {
                gross = ApplySeasonLoss(database_, today_,
                                        rows.value(QStringLiteral("pid")).toInt(), gross);
            }
            text = FigureText(jet::RoundHalfEven(gross, 2));
        });
        return text;
    }

    QString LineCost(const jet::Recordset& rows, const DetailRow& row, bool nestedDish) {
        if (nestedDish) {
            return NestedCost(database_, rows.value(QStringLiteral("pid")).toInt(),
                              static_cast<float>(rows.value(QStringLiteral("nettto")).toDouble()),
                              today_)
                .value_or(QString());
        }
        const std::optional<jet::Value> price = OptionalField(rows, QStringLiteral("st"));
        if (!price || price->isNull()) {
            return QStringLiteral(" ");
        }
        const double gross = CellNumber(row.cells.size() > 3 ? row.cells[3].text : QString());
        return MoneyText(
            KopeckAmount(jet::RoundHalfEven(price->toDouble(), digits_) * gross, digits_));
    }

    QString VitaminCell(const jet::Recordset& rows, const QString& shortName, const DetailRow& row,
                        bool noVitamins) {
        if (noVitamins) {
            return QStringLiteral("-");
        }
        const jet::Value quantity = LookupValue(
            database_,
            QStringLiteral("select quantity from vitamin_quantity as v, vitamin as vi where "
                           "vi.id=v.id_vitamin and v.id_product=? and shname=?;"),
            {rows.value(QStringLiteral("pid")), jet::Value(shortName)},
            QStringLiteral("quantity"));
        if (quantity.isNull() || quantity.toString().isEmpty()) {
            return QStringLiteral("0");
        }
        const double net = netPosition_ != 0 ? CellNumber(row.cells[netPosition_].text) : 0;
        return FigureText(jet::RoundHalfEven(quantity.toDouble() * net / 100, 3));
    }

    // The lines of a nested dish at its net weight in the portion, one level deep.
    void ExpandNested(const jet::Recordset& nestedRow) {
        const QString card = SqlId(nestedRow.value(QStringLiteral("pid")).toInt());
        const QString eaterType = SqlId(nestedRow.value(QStringLiteral("tid")).toInt());
        const QString grams = SqlNumber(nestedRow.value(QStringLiteral("nettto")).toDouble());
        SkipAndLogErrors([&] {
            const QString narrow = QStringLiteral("t.id=") + eaterType +
                                   QStringLiteral(" and o.id_card_recipe=") + card;
            CreateQuery(database_, QStringLiteral("cc1"),
                        CompositionSql(grams,
                                       narrow +
                                           QStringLiteral(" and isvariant=0 and iscomment=0 and "
                                                          "iif(r.id_product<>0,r.id_product=p.id,"
                                                          "p.id=") +
                                           firstProduct_ + QStringLiteral(")"),
                                       narrow));
            CreatePriceQueries(database_, QStringLiteral("cc1"), QStringLiteral("dateMax1"),
                               QStringLiteral("dateCost1"), today_);
            fill_.query = ListingHead(QStringLiteral("cc1")) +
                          QStringLiteral(
                              " FROM (cc1 LEFT JOIN dateCost1 ON cc1.pid=dateCost1.pid) order by "
                              "tid,iscomment desc,iif(isvariant=0,0,\"0\" & \"\" &  id_maincard) "
                              "& \",\" &  rid,iscard desc;");
            jet::Recordset rows =
                database_.OpenRecordset(fill_.query, jet::RecordsetType::Snapshot);
            for (int count = 0; !rows.EOF_() && count < 32001; rows.MoveNext(), ++count) {
                fill_.rows.push_back(ExpansionRow(rows));
            }
        });
    }

    DetailRow ExpansionRow(const jet::Recordset& rows) {
        DetailRow row(layout_.size());
        const bool nested = CompositionFlag(rows, QStringLiteral("iscard"));
        row.kind = nested ? CompositionLine::NestedDish : CompositionLine::Product;
        for (std::size_t i = 1; i < row.cells.size(); ++i) {
            const QString& field = layout_[i].field;
            DetailCell& cell = row.cells[i];
            if (i <= 2 && nested) {
                cell.text =
                    DetailText(QString(8, QLatin1Char(' ')) + QStringLiteral("  >") +
                               CompositionFirstWord(FieldText(rows, QStringLiteral("prod"))) +
                               QStringLiteral("№") + FieldText(rows, QStringLiteral("ename")));
                row.cells[1].bold = true;
            } else if (i == 1) {
                cell.text = DetailText(QString(14, QLatin1Char(' ')) + QLatin1Char('>') +
                                       FieldText(rows, QStringLiteral("prod")));
            } else if (i == 2) {
                cell.text = DetailText(FieldText(rows, QStringLiteral("ename")));
            } else if (field.startsWith(QLatin1Char('$')) ||
                       field.compare(QLatin1String("price"), Qt::CaseInsensitive) == 0 ||
                       (i == 3 && nested)) {
                // left empty
            } else if (const std::optional<jet::Value> value = OptionalField(rows, field)) {
                cell.text = layout_[i].money ? Money(*value) : Rounded(*value);
            }
        }
        if (nested && costPosition_ != 0) {
            const float grams = static_cast<float>(jet::RoundHalfEven(
                rows.value(QStringLiteral("nettto")).toDouble(), digits_));
            row.cells[costPosition_].text =
                NestedCost(database_, rows.value(QStringLiteral("pid")).toInt(), grams, today_)
                    .value_or(QString());
        }
        return row;
    }

    jet::Database& database_;
    std::int32_t dishId_;
    const ListColumnLayout& layout_;
    QDate today_;
    bool seasonal_ = false;
    int digits_ = StoredRoundingDigits();
    std::vector<ShownVitamin> vitamins_;
    QString firstProduct_;
    std::size_t costPosition_ = 0;
    std::size_t netPosition_ = 0;
    DetailFill fill_;
};

}  // namespace

DetailFill DishCompositionRows(jet::Database& database, std::int32_t dishId,
                               const ListColumnLayout& layout, const QDate& today) {
    return CompositionFill(database, dishId, layout, today).Run();
}
