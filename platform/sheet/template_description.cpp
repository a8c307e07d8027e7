/*
 * Fills a workbook from a JSON description: the standard font, then each sheet with its sizes,
 * cells and page setup, and last the choice of the active sheet. BuildFromDescription parses the
 * text and hands the root object to a Builder made for that one call. Control runs downwards:
 * build() calls sheet(), which calls sizes(), cell() and page(), and cell() passes its range on to
 * looks() and borders(). The steps share one error text and the sheet name put before it, and a
 * false result travels back up and ends the work. Changes already made to the workbook by then are
 * not undone here.
 */
#include "platform/sheet/template_description.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include "platform/sheet/workbook.h"

namespace sheet {
namespace {

// Collects the first error; every step after it is skipped.
class Builder {
public:
    // The workbook is borrowed: it must not be null and must outlive the builder. A builder serves
    // a single build(), since the error text is never cleared.
    explicit Builder(Workbook* workbook) : workbook_(workbook) {}

    bool build(const QJsonObject& root);
    QString error() const { return error_; }

private:
    // Returns false so that a step can end with `return fail(...)`. The prefix is empty until
    // sheet() sets it; after that a misspelt key in the sheet "Акт" reads: лист "Акт": неизвестный
    // ключ "colour".
    bool fail(const QString& what) {
        if (error_.isEmpty()) {
            error_ = where_ + what;
        }
        return false;
    }
    // Guards against misspelt keys. The JSON getters used below quietly give a default for a
    // missing key, so without this check a typo would look like an option left out.
    bool onlyKeys(const QJsonObject& object, const QSet<QString>& known) {
        for (const QString& key : object.keys()) {
            if (!known.contains(key)) {
                return fail(QStringLiteral("неизвестный ключ \"%1\"").arg(key));
            }
        }
        return true;
    }
    // The result of fail() is dropped here, so the caller has to test isValid() itself; the error
    // text is already recorded by then. An address that is not a JSON string is read as an empty
    // one.
    Range range(const Worksheet& worksheet, const QJsonValue& address) {
        const Range found = worksheet.Range(address.toString());
        if (!found.isValid()) {
            fail(QStringLiteral("неверный адрес \"%1\"").arg(address.toString()));
        }
        return found;
    }
    bool sheet(const QJsonObject& description, bool first);
    bool sizes(const Worksheet& worksheet, const QJsonArray& entries, bool columns);
    bool cell(const Worksheet& worksheet, const QJsonObject& entry);
    bool looks(Range& target, const QJsonObject& entry);
    bool borders(Range& target, const QJsonObject& lines);
    bool page(const Worksheet& worksheet, const QJsonObject& description);

    Workbook* workbook_;
    QString where_;
    QString error_;
};

// Goes from the whole book to its sheets and leaves the active sheet for the end, when a name may
// refer to any sheet of the description.
bool Builder::build(const QJsonObject& root) {
    if (!onlyKeys(root, {QStringLiteral("font"), QStringLiteral("size"), QStringLiteral("sheets"),
                         QStringLiteral("activeSheet")})) {
        return false;
    }
    // The size is read only together with a font and is 10 when missing or not a number.
    if (root.contains(QStringLiteral("font")) &&
        !workbook_->setStandardFont(root.value(QStringLiteral("font")).toString(),
                                    root.value(QStringLiteral("size")).toDouble(10.0))) {
        return fail(QStringLiteral("неверный шрифт книги"));
    }
    // A missing key and a value that is not an array both give an empty array here, so they end in
    // the same error as an empty list.
    const QJsonArray sheets = root.value(QStringLiteral("sheets")).toArray();
    if (sheets.isEmpty()) {
        return fail(QStringLiteral("нет ни одного листа"));
    }
    for (int i = 0; i < sheets.size(); ++i) {
        if (!sheet(sheets[i].toObject(), i == 0)) {
            return false;
        }
    }
    if (root.contains(QStringLiteral("activeSheet")) &&
        !workbook_->Worksheets(root.value(QStringLiteral("activeSheet")).toString()).Select()) {
        return fail(QStringLiteral("нет активного листа с таким именем"));
    }
    // Without a chosen name the first sheet described becomes active; Worksheets() counts from 1,
    // unlike the loop above.
    if (!root.contains(QStringLiteral("activeSheet"))) {
        workbook_->Worksheets(1).Select();
    }
    return true;
}

bool Builder::sheet(const QJsonObject& description, bool first) {
    const QString name = description.value(QStringLiteral("name")).toString();
    // Set before the first check, so that a refusal of this sheet's own keys already names the
    // sheet.
    where_ = QStringLiteral("лист \"%1\": ").arg(name);
    if (!onlyKeys(description,
                  {QStringLiteral("name"), QStringLiteral("columns"), QStringLiteral("rows"),
                   QStringLiteral("cells"), QStringLiteral("page")})) {
        return false;
    }
    // The first description takes over the sheet the workbook already has instead of adding one,
    // so the workbook must come with at least one sheet. Three descriptions thus lead to two
    // AddSheet calls.
    Worksheet worksheet = first ? workbook_->Worksheets(1) : workbook_->AddSheet(name);
    if (!worksheet.isValid() || !worksheet.setName(name)) {
        return fail(QStringLiteral("недопустимое имя листа"));
    }
    if (!sizes(worksheet, description.value(QStringLiteral("columns")).toArray(), true) ||
        !sizes(worksheet, description.value(QStringLiteral("rows")).toArray(), false)) {
        return false;
    }
    // Entries are applied in the order listed, so a later one can restyle part of an area an
    // earlier one covered.
    for (const QJsonValue entry : description.value(QStringLiteral("cells")).toArray()) {
        if (!cell(worksheet, entry.toObject())) {
            return false;
        }
    }
    // Runs even when the description has no page: the missing value becomes an empty object, and
    // the sheet then gets the default setup.
    if (!page(worksheet, description.value(QStringLiteral("page")).toObject())) {
        return false;
    }
    worksheet.Cells(1, 1).Select();
    return true;
}

// Serves columns and rows alike; `columns` picks the key names, the check for whole lines and the
// setter. The same word names the list in the sheet and the address inside an entry, as in
// {"columns": "B:D", "width": 12}.
bool Builder::sizes(const Worksheet& worksheet, const QJsonArray& entries, bool columns) {
    const QString key = columns ? QStringLiteral("columns") : QStringLiteral("rows");
    const QString size = columns ? QStringLiteral("width") : QStringLiteral("height");
    for (const QJsonValue value : entries) {
        const QJsonObject entry = value.toObject();
        if (!onlyKeys(entry, {key, size, QStringLiteral("hidden")})) {
            return false;
        }
        // "B" or "2" alone names one column or row; the address reader wants "B:B", "2:2".
        QString address = entry.value(key).toVariant().toString();
        // The right-hand side is put together before the append, so "B" becomes "B:B". A JSON
        // number works as well: 2 has become "2" above and ends as "2:2".
        if (!address.contains(QLatin1Char(':'))) {
            address += QLatin1Char(':') + address;
        }
        Range target = range(worksheet, address);
        // A valid address is not enough: "B2:C3" names cells, and a width or height belongs to a
        // whole column or row.
        const bool whole =
            columns ? target.rect().coversWholeColumns() : target.rect().coversWholeRows();
        if (!target.isValid() || !whole) {
            // If range() has already recorded a bad address, that text stays and this one is
            // ignored. Passing both arguments to one arg() call keeps a "%1" inside the address
            // from being taken for a placeholder.
            return fail(QStringLiteral("неверные %1 \"%2\"").arg(key, address));
        }
        if (entry.contains(size)) {
            // A size that is not a number is passed on as -1 and not as 0, because 0 stands for
            // the sheet's default size in RowData and ColumnData.
            const double amount = entry.value(size).toDouble(-1.0);
            const bool set = columns ? target.setColumnWidth(amount) : target.setRowHeight(amount);
            if (!set) {
                return fail(QStringLiteral("недопустимый размер для \"%1\"").arg(address));
            }
        }
        if (entry.value(QStringLiteral("hidden")).toBool()) {
            target.setHidden(true);
        }
    }
    return true;
}

// Applies one entry to its range in a fixed order: looks, merge, value, formula, borders. Only the
// range is required; the other keys act when present.
bool Builder::cell(const Worksheet& worksheet, const QJsonObject& entry) {
    static const QSet<QString> kKeys = {
        QStringLiteral("range"),     QStringLiteral("value"),      QStringLiteral("formula"),
        QStringLiteral("merge"),     QStringLiteral("format"),     QStringLiteral("font"),
        QStringLiteral("size"),      QStringLiteral("bold"),       QStringLiteral("italic"),
        QStringLiteral("underline"), QStringLiteral("horizontal"), QStringLiteral("vertical"),
        QStringLiteral("wrap"),      QStringLiteral("rotation"),   QStringLiteral("borders")};
    if (!onlyKeys(entry, kKeys)) {
        return false;
    }
    Range target = range(worksheet, entry.value(QStringLiteral("range")));
    if (!target.isValid() || !looks(target, entry)) {
        return false;
    }
    if (entry.value(QStringLiteral("merge")).toBool() && !target.Merge()) {
        return fail(QStringLiteral("не удалось объединить ") + target.address());
    }
    // The JSON type decides how the value is stored: 5 goes in as a number, "5" is handed over as
    // text. A missing value, a boolean or null matches neither test and writes nothing.
    const QJsonValue value = entry.value(QStringLiteral("value"));
    if (value.isDouble() && !target.setValue(value.toDouble())) {
        return fail(QStringLiteral("неверное значение в ") + target.address());
    }
    if (value.isString() && !target.setValue(value.toString())) {
        return fail(QStringLiteral("неверное значение в ") + target.address());
    }
    // Comes after the value because setting a plain value drops a formula (SheetData::setValue);
    // where an entry has both, the formula is set last.
    if (entry.contains(QStringLiteral("formula")) &&
        !target.setFormulaLocal(entry.value(QStringLiteral("formula")).toString())) {
        return fail(QStringLiteral("неверная формула в ") + target.address());
    }
    if (entry.contains(QStringLiteral("borders"))) {
        return borders(target, entry.value(QStringLiteral("borders")).toObject());
    }
    return true;
}

// Sets only the properties the entry names. Presence is tested apart from the value, so "bold":
// false switches bold off, while a missing "bold" leaves the cells as they are.
bool Builder::looks(Range& target, const QJsonObject& entry) {
    static const QHash<QString, HAlign> kHorizontal = {
        {QStringLiteral("general"), HAlign::General},
        {QStringLiteral("left"), HAlign::Left},
        {QStringLiteral("center"), HAlign::Center},
        {QStringLiteral("right"), HAlign::Right},
        {QStringLiteral("fill"), HAlign::Fill},
        {QStringLiteral("justify"), HAlign::Justify},
        {QStringLiteral("centerAcross"), HAlign::CenterAcrossSelection},
        {QStringLiteral("distributed"), HAlign::Distributed}};
    static const QHash<QString, VAlign> kVertical = {
        {QStringLiteral("top"), VAlign::Top},
        {QStringLiteral("center"), VAlign::Center},
        {QStringLiteral("bottom"), VAlign::Bottom},
        {QStringLiteral("justify"), VAlign::Justify},
        {QStringLiteral("distributed"), VAlign::Distributed}};
    const auto text = [&entry](const char* key) {
        return entry.value(QLatin1String(key)).toString();
    };
    const auto has = [&entry](const char* key) { return entry.contains(QLatin1String(key)); };
    // Each step is joined with `ok &&`, so after the first refusal the remaining setters are not
    // called; those that ran before it keep their effect.
    bool ok = true;
    if (has("format")) {
        ok = ok && target.setNumberFormat(text("format"));
    }
    if (has("font")) {
        ok = ok && target.font().setName(text("font"));
    }
    if (has("size")) {
        ok = ok && target.font().setSize(entry.value(QStringLiteral("size")).toDouble());
    }
    if (has("bold")) {
        ok = ok && target.font().setBold(entry.value(QStringLiteral("bold")).toBool());
    }
    if (has("italic")) {
        ok = ok && target.font().setItalic(entry.value(QStringLiteral("italic")).toBool());
    }
    if (has("underline")) {
        ok = ok && target.font().setUnderline(entry.value(QStringLiteral("underline")).toBool());
    }
    // The name is looked up with contains() first, since value() on an unknown key would return a
    // default alignment instead of reporting the error.
    if (has("horizontal")) {
        ok = ok && kHorizontal.contains(text("horizontal")) &&
             target.setHorizontalAlignment(kHorizontal.value(text("horizontal")));
    }
    if (has("vertical")) {
        ok = ok && kVertical.contains(text("vertical")) &&
             target.setVerticalAlignment(kVertical.value(text("vertical")));
    }
    if (has("wrap")) {
        ok = ok && target.setWrapText(entry.value(QStringLiteral("wrap")).toBool());
    }
    if (has("rotation")) {
        ok = ok && target.setOrientation(entry.value(QStringLiteral("rotation")).toInt());
    }
    return ok || fail(QStringLiteral("неверное оформление в ") + target.address());
}

// Each key names one or more edges and each value a line: {"outline": "medium", "inside": "thin"}
// draws the four outer edges medium and both inner directions thin.
bool Builder::borders(Range& target, const QJsonObject& lines) {
    // The position in this list is cast to BorderLine below, so the order must match that enum. A
    // new name has to go in at the place of its enum value, or the names after it would draw other
    // lines.
    static const QStringList kLines = {QStringLiteral("none"),
                                       QStringLiteral("thin"),
                                       QStringLiteral("medium"),
                                       QStringLiteral("dashed"),
                                       QStringLiteral("dotted"),
                                       QStringLiteral("thick"),
                                       QStringLiteral("double"),
                                       QStringLiteral("hair"),
                                       QStringLiteral("mediumDashed"),
                                       QStringLiteral("dashDot"),
                                       QStringLiteral("mediumDashDot"),
                                       QStringLiteral("dashDotDot"),
                                       QStringLiteral("mediumDashDotDot"),
                                       QStringLiteral("slantDashDot")};
    static const QHash<QString, QList<BorderIndex>> kIndexes = {
        {QStringLiteral("outline"),
         {BorderIndex::EdgeLeft, BorderIndex::EdgeTop, BorderIndex::EdgeBottom,
          BorderIndex::EdgeRight}},
        {QStringLiteral("inside"), {BorderIndex::InsideVertical, BorderIndex::InsideHorizontal}},
        {QStringLiteral("left"), {BorderIndex::EdgeLeft}},
        {QStringLiteral("top"), {BorderIndex::EdgeTop}},
        {QStringLiteral("bottom"), {BorderIndex::EdgeBottom}},
        {QStringLiteral("right"), {BorderIndex::EdgeRight}},
        {QStringLiteral("insideVertical"), {BorderIndex::InsideVertical}},
        {QStringLiteral("insideHorizontal"), {BorderIndex::InsideHorizontal}},
        {QStringLiteral("diagonalDown"), {BorderIndex::DiagonalDown}},
        {QStringLiteral("diagonalUp"), {BorderIndex::DiagonalUp}}};
    for (auto it = lines.constBegin(); it != lines.constEnd(); ++it) {
        // indexOf() gives -1 for an unknown name and also for a value that is not a string, which
        // arrives as empty text; the test below refuses both before the cast.
        const int line = kLines.indexOf(it.value().toString());
        if (!kIndexes.contains(it.key()) || line < 0) {
            return fail(
                QStringLiteral("неверная граница \"%1\" в %2").arg(it.key(), target.address()));
        }
        const auto kind = static_cast<BorderLine>(line);
        for (BorderIndex index : kIndexes.value(it.key())) {
            Border border = target.Borders(index);
            border.setLineStyle(BorderLineStyle(kind));
            // A border being removed gets only its line style; a weight is set just for lines that
            // are drawn.
            if (kind != BorderLine::None) {
                border.setWeight(BorderLineWeight(kind));
            }
        }
    }
    return true;
}

// Collects the options in a fresh PageSetup, so a missing key means the default and not whatever
// the sheet had before.
bool Builder::page(const Worksheet& worksheet, const QJsonObject& description) {
    static const QSet<QString> kKeys = {QStringLiteral("orientation"),
                                        QStringLiteral("paper"),
                                        QStringLiteral("margins"),
                                        QStringLiteral("scale"),
                                        QStringLiteral("fitToWidth"),
                                        QStringLiteral("fitToHeight"),
                                        QStringLiteral("centerHorizontally"),
                                        QStringLiteral("centerVertically"),
                                        QStringLiteral("gridlines"),
                                        QStringLiteral("header"),
                                        QStringLiteral("footer"),
                                        QStringLiteral("repeatRows"),
                                        QStringLiteral("repeatColumns"),
                                        QStringLiteral("printArea")};
    if (!onlyKeys(description, kKeys)) {
        return false;
    }
    PageSetup setup;
    const QString orientation = description.value(QStringLiteral("orientation")).toString();
    // An empty text, from a missing key, passes and means portrait, because only "landscape" sets
    // the flag below.
    if (!orientation.isEmpty() && orientation != QLatin1String("portrait") &&
        orientation != QLatin1String("landscape")) {
        return fail(QStringLiteral("неверная ориентация страницы"));
    }
    setup.landscape = orientation == QLatin1String("landscape");
    setup.paperSize = description.value(QStringLiteral("paper")).toInt(0);
    const QJsonObject margins = description.value(QStringLiteral("margins")).toObject();
    // Each margin falls back to the value PageSetup starts with, so a description may give just
    // the ones it changes.
    setup.marginLeft = margins.value(QStringLiteral("left")).toDouble(setup.marginLeft);
    setup.marginRight = margins.value(QStringLiteral("right")).toDouble(setup.marginRight);
    setup.marginTop = margins.value(QStringLiteral("top")).toDouble(setup.marginTop);
    setup.marginBottom = margins.value(QStringLiteral("bottom")).toDouble(setup.marginBottom);
    setup.marginHeader = margins.value(QStringLiteral("header")).toDouble(setup.marginHeader);
    setup.marginFooter = margins.value(QStringLiteral("footer")).toDouble(setup.marginFooter);
    setup.scale = description.value(QStringLiteral("scale")).toInt(100);
    // Either key alone turns fitting on, and the other then counts as 1: "fitToWidth": 2 by itself
    // asks for two pages across and one down.
    setup.fitToPages = description.contains(QStringLiteral("fitToWidth")) ||
                       description.contains(QStringLiteral("fitToHeight"));
    setup.fitWidth = description.value(QStringLiteral("fitToWidth")).toInt(1);
    setup.fitHeight = description.value(QStringLiteral("fitToHeight")).toInt(1);
    setup.centerHorizontally = description.value(QStringLiteral("centerHorizontally")).toBool();
    setup.centerVertically = description.value(QStringLiteral("centerVertically")).toBool();
    setup.printGridlines = description.value(QStringLiteral("gridlines")).toBool();
    setup.header = description.value(QStringLiteral("header")).toString();
    setup.footer = description.value(QStringLiteral("footer")).toString();
    // A missing key counts as success and leaves the optional as PageSetup made it. For a bad
    // address range() has recorded the error already, so returning false is enough.
    const auto area = [&](const char* key, std::optional<CellRect>* target) {
        if (!description.contains(QLatin1String(key))) {
            return true;
        }
        const Range found = range(worksheet, description.value(QLatin1String(key)));
        *target = found.rect();
        return found.isValid();
    };
    if (!area("repeatRows", &setup.repeatRows) || !area("repeatColumns", &setup.repeatColumns) ||
        !area("printArea", &setup.printArea)) {
        return false;
    }
    // The setup is handed over in one piece after the last check, so a refused page description
    // leaves the sheet's setup untouched.
    Worksheet(worksheet).setPageSetup(setup);
    return true;
}

}  // namespace

// Both pointers must be valid. `error` is written only when the result is false, so the caller
// should look at the result first. After a false result the workbook may be partly filled.
bool BuildFromDescription(const QByteArray& json, Workbook* workbook, QString* error) {
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    // Malformed text gives a null document; valid JSON whose root is an array is refused too,
    // since build() needs named keys.
    if (document.isNull() || !document.isObject()) {
        *error = QStringLiteral("неверный JSON: ") + parseError.errorString();
        return false;
    }
    Builder builder(workbook);
    if (!builder.build(document.object())) {
        *error = builder.error();
        return false;
    }
    return true;
}

}  // namespace sheet
