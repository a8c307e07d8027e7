#include "reference/bulk_copies.h"

#include <algorithm>

#include "common/query_helpers.h"
#include "platform/jet/recordset.h"

namespace {

using jet::RecordsetType;

jet::Recordset Read(jet::Database& database, const QString& sql,
                    const std::vector<jet::Value>& parameters) {
    return database.OpenRecordset(sql, parameters, RecordsetType::Snapshot);
}

int Count(jet::Database& database, const QString& sql, const std::vector<jet::Value>& parameters) {
    jet::Recordset rows = Read(database, sql, parameters);
    int count = 0;
    for (; !rows.EOF_(); rows.MoveNext()) {
        ++count;
    }
    return count;
}

jet::Value Id(std::int32_t id) {
    return jet::Value(id);
}

int Int(const jet::Recordset& rows, const char* field) {
    return rows.value(QLatin1String(field)).toInt();
}

const QString kSourceReplacements = QStringLiteral(
    "select r.* from replace as r, products as p where r.id_product=? and "
    "p.id=r.id_product_replace");

// A month counted from 0 as two digits counted from 1.
QString MonthText(int month) {
    return QStringLiteral("%1").arg(month + 1, 2, 10, QLatin1Char('0'));
}

}  // namespace

int CountReplacements(jet::Database& database, std::int32_t source) {
    return Count(database, kSourceReplacements, {Id(source)});
}

int CopyReplacements(jet::Database& database, std::int32_t source, std::int32_t target) {
    struct Replacement {
        jet::Value product, productWeight, replacementWeight;
    };
    std::vector<Replacement> rows;
    for (jet::Recordset read = Read(database, kSourceReplacements, {Id(source)}); !read.EOF_();
         read.MoveNext()) {
        rows.push_back({read.value(QStringLiteral("id_product_replace")),
                        read.value(QStringLiteral("pr_weight")),
                        read.value(QStringLiteral("repl_weight"))});
    }
    jet::Transaction transaction(database);
    int added = 0;
    for (const Replacement& row : rows) {
        if (Count(database,
                  QStringLiteral("select * from replace where id_product=? and id_product_replace=?"),
                  {Id(target), row.product}) > 0) {
            continue;
        }
        database.Execute(QStringLiteral("insert into replace (id_product, id_product_replace, "
                                        "pr_weight, repl_weight) values (?, ?, ?, ?)"),
                         {Id(target), row.product, row.productWeight,
                                                 row.replacementWeight});
        ++added;
    }
    transaction.Commit();
    return added;
}

int CountOutputs(jet::Database& database, std::int32_t eaterType) {
    return Count(database, QStringLiteral("select * from output where id_type_eating=?"),
                 {Id(eaterType)});
}

int CopyOutputs(jet::Database& database, std::int32_t source, std::int32_t target,
                bool replaceExisting) {
    jet::Transaction transaction(database);
    if (replaceExisting) {
        database.Execute(QStringLiteral("delete from output where id_type_eating=?"),
                         {Id(target)});
    }
    database.Execute(QStringLiteral("insert into output (id_card_recipe, id_type_eating, output1, "
                                    "output2, output3) select id_card_recipe, ?, output1, "
                                    "output2, output3 from output where id_type_eating=?"),
                     {Id(target), Id(source)});
    const int added = database.RecordsAffected();
    transaction.Commit();
    return added;
}

int CountNorms(jet::Database& database, std::int32_t eaterType) {
    return Count(database, QStringLiteral("select * from norms where id_type_eating=?"),
                 {Id(eaterType)});
}

int CopyNorms(jet::Database& database, std::int32_t source, std::int32_t target,
              bool replaceExisting) {
    jet::Transaction transaction(database);
    if (replaceExisting) {
        database.Execute(QStringLiteral("delete from norms_point where id_norms in (select id "
                                        "from norms where id_type_eating=?)"),
                         {Id(target)});
        database.Execute(QStringLiteral("delete from norms where id_type_eating=?"),
                         {Id(target)});
    }
    struct Norm {
        jet::Value id, norm, product, group;
    };
    std::vector<Norm> norms;
    for (jet::Recordset read = Read(database,
                                    QStringLiteral("select * from norms where id_type_eating=? "
                                                   "order by id"),
                                    {Id(source)});
         !read.EOF_(); read.MoveNext()) {
        norms.push_back({read.value(QStringLiteral("id")), read.value(QStringLiteral("norm")),
                         read.value(QStringLiteral("id_product")),
                         read.value(QStringLiteral("gname"))});
    }
    int added = 0;
    for (const Norm& norm : norms) {
        if (Count(database,
                  QStringLiteral("select * from norms where id_product=? and id_type_eating=?"),
                  {norm.product, Id(target)}) > 0) {
            continue;
        }
        jet::Recordset row = database.OpenRecordset(QStringLiteral("select * from norms"));
        row.AddNew();
        const jet::Value newId = row.value(QStringLiteral("id"));
        row.setValue(QStringLiteral("id_type_eating"), Id(target));
        row.setValue(QStringLiteral("norm"), norm.norm);
        row.setValue(QStringLiteral("id_product"), norm.product);
        row.setValue(QStringLiteral("gname"), norm.group);
        row.Update();
        row.Close();
        database.Execute(QStringLiteral("insert into norms_point (id_norms, id_eating, kol) "
                                        "select ?, id_eating, kol from norms_point where id_norms=?"),
                         {newId, norm.id});
        ++added;
    }
    transaction.Commit();
    return added;
}

int CountSeasonPeriods(jet::Database& database, std::int32_t product) {
    return Count(database, QStringLiteral("select * from sezon where id_product=?"), {Id(product)});
}

SeasonCopyResult CopySeasonLosses(jet::Database& database, std::int32_t source,
                                  std::int32_t target) {
    std::vector<SeasonPeriod> periods;
    for (jet::Recordset read = Read(database,
                                    QStringLiteral("select * from sezon where id_product=? "
                                                   "order by idsez"),
                                    {Id(source)});
         !read.EOF_(); read.MoveNext()) {
        periods.push_back({Int(read, "day_n"), Int(read, "mes_n"), Int(read, "day_o"),
                           Int(read, "mes_o"), read.value(QStringLiteral("proz")).toDouble()});
    }
    SeasonCopyResult result;
    jet::Transaction transaction(database);
    for (const SeasonPeriod& period : periods) {
        if (Count(database,
                  QStringLiteral("select * from sezon where id_product=? and day_n>=? and "
                                 "day_o<=? and mes_n>=? and mes_o<=?"),
                  {Id(target), jet::Value(period.dayStart), jet::Value(period.dayEnd),
                   jet::Value(period.monthStart), jet::Value(period.monthEnd)}) > 0) {
            result.blocked.push_back(period);
            continue;
        }
        database.Execute(QStringLiteral("insert into sezon (id_product, day_n, mes_n, day_o, "
                                        "mes_o, proz) values (?, ?, ?, ?, ?, ?)"),
                         {Id(target), jet::Value(period.dayStart),
                                                 jet::Value(period.monthStart),
                                                 jet::Value(period.dayEnd),
                                                 jet::Value(period.monthEnd),
                                                 jet::Value(period.percent)});
        ++result.copied;
    }
    transaction.Commit();
    return result;
}

QString BlockedPeriodMessage(const SeasonPeriod& period, const QString& targetName) {
    return QStringLiteral("Процент сезонных отходов ") + QString::number(period.percent, 'g', 7) +
           QStringLiteral("% на период с ") + QString::number(period.dayStart) +
           QLatin1Char('.') + MonthText(period.monthStart) + QStringLiteral(" по ") +
           QString::number(period.dayEnd) + QLatin1Char('.') + MonthText(period.monthEnd) +
           QStringLiteral(" не будет скопирован, так как в продукте \"") + targetName +
           QStringLiteral("\" уже добавлен процент.");
}

int CountRecipeLines(jet::Database& database, std::int32_t card) {
    return Count(database, QStringLiteral("select * from recipes where id_card_recipes=?"),
                 {Id(card)});
}

int CopyRecipeLines(jet::Database& database, std::int32_t source, std::int32_t target) {
    static const QStringList kCopied = {
        QStringLiteral("id_product"), QStringLiteral("brutto"),    QStringLiteral("netto"),
        QStringLiteral("isComment"),  QStringLiteral("isVariant"), QStringLiteral("comment"),
        QStringLiteral("isCard"),     QStringLiteral("brutto2"),   QStringLiteral("netto2"),
        QStringLiteral("vih_kol")};
    struct Line {
        double order = 0;
        bool attached = false;
        std::vector<jet::Value> values;
    };
    std::vector<Line> lines;
    for (jet::Recordset read = Read(database,
                                    QStringLiteral("select * from recipes where "
                                                   "id_card_recipes=? order by id"),
                                    {Id(source)});
         !read.EOF_(); read.MoveNext()) {
        const int id = Int(read, "id");
        const int main = Int(read, "id_maincard");
        // A line attached to a main line sorts after it: "main.main&id" read as a number.
        const double order = main != 0 ? QStringLiteral("%1.%1%2").arg(main).arg(id).toDouble()
                                       : double(id);
        Line line{order,
                  read.value(QStringLiteral("isVariant")).toBool() ||
                      read.value(QStringLiteral("isComment")).toBool(),
                  {}};
        for (const QString& field : kCopied) {
            line.values.push_back(read.value(field));
        }
        lines.push_back(std::move(line));
    }
    std::stable_sort(lines.begin(), lines.end(),
                     [](const Line& a, const Line& b) { return a.order < b.order; });
    jet::Transaction transaction(database);
    jet::Recordset added =
        database.OpenRecordset(QStringLiteral("select * from recipes where id_card_recipes=?"),
                               {Id(target)});
    jet::Value lastMain(0);
    for (const Line& line : lines) {
        added.AddNew();
        const jet::Value newId = added.value(QStringLiteral("id"));
        added.setValue(QStringLiteral("id_card_recipes"), Id(target));
        for (int i = 0; i < kCopied.size(); ++i) {
            added.setValue(kCopied[i], line.values[std::size_t(i)]);
        }
        added.setValue(QStringLiteral("id_maincard"), line.attached ? lastMain : jet::Value(0));
        added.Update();
        if (!line.attached) {
            lastMain = newId;
        }
    }
    added.Close();
    transaction.Commit();
    return int(lines.size());
}
