/*
 * Gathers store documents and stock balances from the database into an XML text held in memory,
 * then saves it as a file. WriteExportTo1C opens the root element, puts the balances first when
 * they are chosen, and goes through the table of document kinds: WriteDocuments runs a kind's
 * header query over the period and hands each document's key to WriteLines. Disk work starts only
 * once the text is complete, so a failing query leaves neither a new folder nor a half-written
 * file.
 */
#include "services/export_1c.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

#include "calc/lot_balance.h"
#include "common/application_title.h"
#include "common/program_values.h"
#include "platform/jet/recordset.h"
#include "platform/shell/durable_file.h"

namespace services {
namespace {

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// A kind of store document: its header query (id, num, d, partner, lines: the key its lines
// are selected by) over the period's two bounds, and its lines query over that key.
struct DocumentKind {
    ExportKind kind;
    // The texts are UTF-8 and hold characters outside Latin-1, the column name №docum among them,
    // so they must be read with fromUtf8.
    const char* name;
    const char* headerSql;
    const char* linesSql;
};

// Lines of an expense or a write-off: the lot gives the product, unit and price.
const char* const kExpenseLines =
    "SELECT p.pname AS product, e.ename AS unit, x.quantity AS qty, st.cost AS price "
    "FROM ((expense AS x INNER JOIN storage AS st ON st.id = x.id_storage) "
    "LEFT JOIN products AS p ON p.id = st.id_product) "
    "LEFT JOIN ed_izmer AS e ON e.id = st.id_ed_izmer WHERE x.id_expence_docum = ? ORDER BY x.id";
// The inner join leaves out a line whose lot is absent from storage, since unit and price come
// from there; the left joins keep a line whose product or unit is absent, with Null in that
// column.
const char* const kWriteOffLines =
    "SELECT p.pname AS product, e.ename AS unit, x.quantity AS qty, st.cost AS price "
    "FROM ((spisanie_point AS x INNER JOIN storage AS st ON st.id = x.id_storage) "
    "LEFT JOIN products AS p ON p.id = st.id_product) "
    "LEFT JOIN ed_izmer AS e ON e.id = st.id_ed_izmer WHERE x.id_spisanie = ? ORDER BY x.id";

// Every header query gives the same column names, with Null for the partner where the kind has
// none, so WriteDocuments needs no case per kind. The order of the rows is the order of the kinds
// in the file. A menu-requirement passes id_ex rather than its own IDM as the lines key, which
// lets it share the expense query. Balances have no row, as WriteBalances handles them.
const DocumentKind kKinds[] = {
    {kExportReceipts, "Приход",
     "SELECT r.id, r.[№docum] AS num, r.rdate AS d, s.sname AS partner, r.id AS lines "
     "FROM receipt AS r LEFT JOIN supplier AS s ON s.id = r.id_supplier "
     "WHERE r.status = -1 AND r.rdate >= ? AND r.rdate < ? ORDER BY r.rdate, r.id",
     "SELECT p.pname AS product, e.ename AS unit, x.quantity AS qty, x.cost AS price "
     "FROM (storage AS x LEFT JOIN products AS p ON p.id = x.id_product) "
     "LEFT JOIN ed_izmer AS e ON e.id = x.id_ed_izmer WHERE x.id_receipt = ? ORDER BY x.id"},
    {kExportExpenses, "Расход",
     "SELECT d.id, d.[№docum] AS num, d.ddate AS d, Null AS partner, d.id AS lines "
     "FROM expence_docum AS d WHERE d.status = -1 AND d.ddate >= ? AND d.ddate < ? "
     "ORDER BY d.ddate, d.id",
     kExpenseLines},
    {kExportWriteOffs, "Списание",
     "SELECT d.id, d.[№docum] AS num, d.wdate AS d, Null AS partner, d.id AS lines "
     "FROM spisanie AS d WHERE d.status = -1 AND d.wdate >= ? AND d.wdate < ? "
     "ORDER BY d.wdate, d.id",
     kWriteOffLines},
    {kExportOrders, "Заказ",
     "SELECT o.id, o.[№docum] AS num, o.odate AS d, s.sname AS partner, o.id AS lines "
     "FROM orders AS o LEFT JOIN supplier AS s ON s.id = o.id_supplier "
     "WHERE o.status = -1 AND o.odate >= ? AND o.odate < ? ORDER BY o.odate, o.id",
     "SELECT p.pname AS product, e.ename AS unit, x.quantity AS qty, x.cost AS price "
     "FROM (order_point AS x LEFT JOIN products AS p ON p.id = x.id_product) "
     "LEFT JOIN ed_izmer AS e ON e.id = x.id_ed_izmer WHERE x.id_orders = ? ORDER BY x.id"},
    {kExportMenuRequirements, "Меню-требование",
     "SELECT m.IDM AS id, m.nom_m AS num, m.[date] AS d, Null AS partner, m.id_ex AS lines "
     "FROM MENUTR AS m WHERE m.status = -1 AND m.[date] >= ? AND m.[date] < ? "
     "ORDER BY m.[date], m.IDM",
     kExpenseLines},
};

// Numbers as the accounting system reads them: a point, no exponent, no trailing zeros.
QString Number(double value) {
    // Six decimals in plain notation, then the tail is cut: 2.5 gives "2.500000" and ends as
    // "2.5"; 10 gives "10.000000", then "10." and "10". The loop stops at the point, so the zeros
    // of a whole number stay.
    QString text = QString::number(value, 'f', 6);
    while (text.endsWith(u'0')) {
        text.chop(1);
    }
    if (text.endsWith(u'.')) {
        text.chop(1);
    }
    // A tiny negative such as -0.0000001 formats as "-0.000000" and is cut down to "-0".
    return text == QStringLiteral("-0") ? QStringLiteral("0") : text;
}

QString Text(const jet::Value& value) {
    return value.isNull() ? QString() : value.toString();
}

void WriteLines(jet::Database& database, const DocumentKind& kind, const jet::Value& key,
                QXmlStreamWriter& xml) {
    jet::Recordset lines = database.OpenRecordset(QString::fromUtf8(kind.linesSql), {key});
    for (; !lines.EOF_(); lines.MoveNext()) {
        const double quantity = lines.value(QStringLiteral("qty")).toDouble();
        const double price = lines.value(QStringLiteral("price")).toDouble();
        xml.writeEmptyElement(QStringLiteral("Строка"));
        xml.writeAttribute(QStringLiteral("Продукт"), Text(lines.value(QStringLiteral("product"))));
        xml.writeAttribute(QStringLiteral("ЕдИзм"), Text(lines.value(QStringLiteral("unit"))));
        xml.writeAttribute(QStringLiteral("Количество"), Number(quantity));
        xml.writeAttribute(QStringLiteral("Цена"), Number(price));
        xml.writeAttribute(QStringLiteral("Сумма"), Number(quantity * price));
    }
}

void WriteDocuments(jet::Database& database, const DocumentKind& kind,
                    const ExportParameters& parameters, QXmlStreamWriter& xml) {
    // The second bound is the day after the period, compared with "<": for 1 to 31 March it is 1
    // April, so a document stamped 31 March 18:30 is still taken.
    jet::Recordset documents = database.OpenRecordset(
        QString::fromUtf8(kind.headerSql),
        {jet::Value::Date(parameters.from), jet::Value::Date(parameters.to.addDays(1))});
    for (; !documents.EOF_(); documents.MoveNext()) {
        xml.writeStartElement(QStringLiteral("Документ"));
        xml.writeAttribute(QStringLiteral("Вид"), QString::fromUtf8(kind.name));
        xml.writeAttribute(QStringLiteral("Номер"), Text(documents.value(QStringLiteral("num"))));
        xml.writeAttribute(
            QStringLiteral("Дата"),
            documents.value(QStringLiteral("d")).toDateTime().date().toString(kDateFormat));
        const QString partner = Text(documents.value(QStringLiteral("partner")));
        if (!partner.isEmpty()) {
            xml.writeAttribute(QStringLiteral("Поставщик"), partner);
        }
        const jet::Value key = documents.value(QStringLiteral("lines"));
        // A menu-requirement with no expense behind it has a Null key and is written as a document
        // without lines.
        if (!key.isNull()) {
            WriteLines(database, kind, key, xml);
        }
        xml.writeEndElement();
    }
}

// Every product's balance at the end of the day before the period, of approved documents.
void WriteBalances(jet::Database& database, const ExportParameters& parameters,
                   QXmlStreamWriter& xml) {
    // The chain must be built before the query below, which uses the resulting balance name as a
    // table of lots with their remainders (ostatok).
    LotBalanceQueries chain;
    chain.suffix = QStringLiteral("Export1C");
    chain.date = parameters.from.addDays(-1);
    chain.Build(database);
    const QString balance = chain.balanceName();
    // Lots are valued each at its own cost: remainders of 2 at 10 and 3 at 12 give a quantity of 5
    // and a total of 56. Lots whose remainder is negative or rounds to 0.000 stay out, so 0.0004
    // does not count. Grouping is by names, so products sharing both name and unit merge into one
    // row.
    jet::Recordset rows = database.OpenRecordset(
        QStringLiteral("SELECT products.pname AS product, ed_izmer.ename AS unit, "
                       "sum(%1.ostatok) AS qty, sum(%1.ostatok * storage.cost) AS total "
                       "FROM ((%1 INNER JOIN storage ON %1.id = storage.id) "
                       "LEFT JOIN products ON products.id = storage.id_product) "
                       "LEFT JOIN ed_izmer ON ed_izmer.id = storage.id_ed_izmer "
                       "WHERE round(%1.ostatok, 3) > 0 "
                       "GROUP BY products.pname, ed_izmer.ename ORDER BY products.pname")
            .arg(balance),
        jet::RecordsetType::Snapshot);
    xml.writeStartElement(QStringLiteral("Остатки"));
    // The period's first day, although the chain was given the day before: the close of one day is
    // the opening of the next.
    xml.writeAttribute(QStringLiteral("НаДату"), parameters.from.toString(kDateFormat));
    for (; !rows.EOF_(); rows.MoveNext()) {
        xml.writeEmptyElement(QStringLiteral("Остаток"));
        xml.writeAttribute(QStringLiteral("Продукт"), Text(rows.value(QStringLiteral("product"))));
        xml.writeAttribute(QStringLiteral("ЕдИзм"), Text(rows.value(QStringLiteral("unit"))));
        xml.writeAttribute(QStringLiteral("Количество"),
                           Number(rows.value(QStringLiteral("qty")).toDouble()));
        xml.writeAttribute(QStringLiteral("Сумма"),
                           Number(rows.value(QStringLiteral("total")).toDouble()));
    }
    xml.writeEndElement();
}

}  // namespace

QString ExportFileName(const QString& folder, const ExportParameters& parameters) {
    const QString base =
        QStringLiteral("Экспорт в 1С %1-%2")
            .arg(parameters.from.toString(kDateFormat), parameters.to.toString(kDateFormat));
    QString name = base + QStringLiteral(".xml");
    // Tries " (1)", " (2)" and so on until a name is free. The name is only looked up, not
    // reserved, which is why the final move is told not to replace.
    for (int n = 1; QFileInfo::exists(QDir(folder).filePath(name)); ++n) {
        name = QStringLiteral("%1 (%2).xml").arg(base).arg(n);
    }
    return name;
}

QString WriteExportTo1C(jet::Database& database, const ExportParameters& parameters,
                        const QString& folder, QString* error) {
    QByteArray content;
    QXmlStreamWriter xml(&content);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("Выгрузка"));
    xml.writeAttribute(QStringLiteral("Программа"), kApplicationTitle);
    xml.writeAttribute(QStringLiteral("Версия"), ProgramVersionText());
    xml.writeAttribute(QStringLiteral("ПериодС"), parameters.from.toString(kDateFormat));
    xml.writeAttribute(QStringLiteral("ПериодПо"), parameters.to.toString(kDateFormat));
    if (parameters.kinds[kExportBalances]) {
        WriteBalances(database, parameters, xml);
    }
    for (const DocumentKind& kind : kKinds) {
        if (parameters.kinds[size_t(kind.kind)]) {
            WriteDocuments(database, kind, parameters, xml);
        }
    }
    xml.writeEndElement();
    xml.writeEndDocument();

    if (!QDir().mkpath(folder)) {
        *error = QStringLiteral("Не удалось создать папку ") + folder;
        return {};
    }
    const QString path = QDir(folder).filePath(ExportFileName(folder, parameters));
    // Beside the target, so that the final step is a rename within one folder and the finished
    // name does not show a partly written file.
    const QString partial = shell::TemporaryPathBeside(path);
    QFile file(partial);
    // A short write, as on a full disk, counts as a failure just like a file that does not open.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size()) {
        *error = file.errorString();
        file.remove();
        return {};
    }
    file.close();
    if (!shell::FlushFile(partial) ||
        !shell::MoveIntoPlace(partial, path, shell::Replace::No, *error)) {
        QFile::remove(partial);
        // A failed FlushFile skips the move and sets no text of its own, so a general one is
        // given.
        if (error->isEmpty()) {
            *error = QStringLiteral("Не удалось записать файл ") + path;
        }
        return {};
    }
    return path;
}

}  // namespace services
