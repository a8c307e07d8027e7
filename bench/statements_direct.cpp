#include "statements_direct.h"

#include <QFile>
#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>
#include <utility>
#include <vector>

#include "common/amount_in_words.h"
#include "platform/sheet/text_width.h"

namespace direct {
namespace {

const QString kIssues = QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)");

// The accumulative statement's month: its products (columns) and documents (rows).
struct ProductKey {
    QString sortName;
    int productId, unitId;
    bool operator<(const ProductKey& other) const {
        return std::tie(sortName, productId, unitId) <
               std::tie(other.sortName, other.productId, other.unitId);
    }
};
struct IssuedProduct {
    QString name, code, unit;
    double quantity = 0, sum = 0;
};
struct IssueDocument {
    QString number;
    std::map<ProductKey, double> quantities;
};
struct IssueMonth {
    std::map<ProductKey, IssuedProduct> products;
    std::map<std::pair<int, int>, IssueDocument> documents;  // by day and document
};

std::map<QDate, IssueMonth> ReadIssues(sqlite3* h, const IssuesPeriod& period) {
    Statement lines(
        h,
        "select cast(d.ddate as integer), d.id, d.\"№docum\", (select m.nom_m from menutr m "
        "where m.id_ex = d.id and m.status = -1 order by m.IDM limit 1), s.id_product, p.pname, "
        "p.schif, s.id_ed_izmer, e.ename, s.cost, x.quantity "
        "from expense x join expence_docum d on d.id = x.id_expence_docum "
        "join storage s on s.id = x.id_storage left join receipt r on r.id = s.id_receipt "
        "left join products p on p.id = s.id_product left join ed_izmer e on e.id = s.id_ed_izmer "
        "where d.status = -1 and d.ddate >= ?1 and d.ddate < ?2 and s.IDSS = ?3 "
        "and (s.status = -1 or r.status = -1) "
        "and case when s.status = -1 then coalesce(s.rddate, 32874) else r.rdate end < ?2 "
        "order by s.id_product, s.id_ed_izmer, s.cost, s.id, d.ddate, d.id");
    lines.bind(1, Serial(period.start)).bind(2, Serial(period.end) + 1).bind(3, period.storeId);
    std::map<QDate, IssueMonth> months;
    while (lines.step()) {
        const QDate day = QDate(1899, 12, 30).addDays(lines.integer(0));
        IssueMonth& month = months[QDate(day.year(), day.month(), 1)];
        const ProductKey key{lines.text(5).toLower(), lines.integer(4), lines.integer(7)};
        IssuedProduct& product = month.products[key];
        product.name = lines.text(5);
        product.code = lines.text(6);
        product.unit = lines.text(8);
        const double quantity = lines.number(10);
        product.quantity += quantity;
        product.sum += quantity * lines.number(9);
        IssueDocument& document = month.documents[{lines.integer(0), lines.integer(1)}];
        const QString requirement = lines.null(3) ? QString() : lines.text(3);
        document.number = requirement.isEmpty() ? lines.text(2) : requirement;
        document.quantities[key] += quantity;
    }
    return months;
}

const char* const kMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                               "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// The template's widths in characters: the date and number columns, the product columns (as
// its first) and, right of a short table, the codes' labels and the codes.
constexpr double kDateWidth = 12, kNumberWidth = 16, kProductWidth = 12, kCodeLabelWidth = 14;

// Where the head and the lines under the table stand. A month whose columns would print below
// three quarters of their size on one turned A4 page prints in strips of pages across, each
// beginning with the date and number columns again, as few as keep every strip at three quarters
// (its smallest text, 8 points, at 6); the head and the lines under the table then stand right of
// those columns, and the codes box, where it would pass the first page's room, is pulled in to
// end there, though never over the values.
struct IssueLayout {
    int left = 1;        // the head's and the lines' first column
    int codes = 9;       // the codes box's column
    int signatures = 1;  // the signatures' column: the last strip's first
};

// The month's columns as the office program prints them: each column's stored width (its pixels
// in 7-pixel digits, to a 256th) in digits of the standard font, Arial 10, a few per cent wider.
class PrintedIssueColumns {
public:
    explicit PrintedIssueColumns(int products) : last_(2 + products) {
        constexpr double kStoredDigitPixels = 7.0, kTwipsPerPixel = 15.0;
        constexpr int kStoredDigitTwips = 105;  // 7 pixels, where no font can be measured
        sheet::CellStyle standard;
        standard.fontName = QStringLiteral("Arial");
        standard.fontSize = 10;
        const double digitPixels =
            sheet::DigitTwips(standard).value_or(kStoredDigitTwips) / kTwipsPerPixel;
        const auto printed = [digitPixels](double characters) {
            return std::floor(sheet::ColumnPixels(characters) / kStoredDigitPixels * 256.0) /
                   256.0 * digitPixels;
        };
        date_ = printed(kDateWidth);
        number_ = printed(kNumberWidth);
        product_ = printed(kProductWidth);
    }
    int last() const { return last_; }
    double repeated() const { return date_ + number_; }
    double at(int c) const { return c == 1 ? date_ : c == 2 ? number_ : product_; }
    double total() const { return repeated() + (last_ - 2) * product_; }

    // The columns starting each strip after the first, `page` pixels across; `fits` tells
    // whether every strip stays within it.
    std::vector<int> lay(double page, bool* fits = nullptr) const {
        std::vector<int> breaks;
        double used = 0.0;
        bool within = true;
        for (int c = 1; c <= last_; ++c) {
            if (used > 0.0 && used + at(c) > page) {
                breaks.push_back(c);
                used = repeated();
            }
            used += at(c);
            within = within && used <= page;
        }
        if (fits != nullptr) {
            *fits = within;
        }
        return breaks;
    }

    // The scale the columns print at fitted to `strips` turned pages across: the narrowest page,
    // to a pixel, that takes them in that many, each after the first with the date and number
    // columns again.
    double scale(int strips, double across) const {
        double low = total() / strips;
        double high = total() + repeated() * strips;
        while (high - low > 1.0) {
            const double middle = (low + high) / 2.0;
            bool fits = true;
            const int more = static_cast<int>(lay(middle, &fits).size());
            (fits && more < strips ? high : low) = middle;
        }
        return high <= across ? 1.0 : across / high;
    }

private:
    int last_;
    double date_ = 0, number_ = 0, product_ = 0;
};

IssueLayout LayOutIssueMonth(int products) {
    constexpr double kReadable = 0.75, kOfficeSlack = 0.98;
    const double across = (11.69 - 0.8 - 0.4) * 96;  // pixels between the template's margins
    const double whole = sheet::ColumnPixels(kDateWidth) + sheet::ColumnPixels(kNumberWidth) +
                         products * sheet::ColumnPixels(kProductWidth);
    if (whole * kReadable <= across) {
        return {};
    }
    const PrintedIssueColumns columns(products);
    int strips = std::max(2, static_cast<int>(std::ceil(whole * kReadable / across)));
    while (columns.scale(strips, across) < kReadable && strips < columns.last()) {
        ++strips;
    }
    const double scale = columns.scale(strips, across);
    // That program's strips hold a little less than a page.
    const double room = across * kOfficeSlack / scale;
    // The first page holds the columns whose printed widths fit its room.
    int onFirstPage = 1;
    double used = 0.0;
    for (int c = 1; c <= columns.last(); ++c) {
        used += columns.at(c);
        if (used <= room) {
            onFirstPage = c;
        }
    }
    // The last strip's first column, laid on the room and on the whole page: the later of the two.
    int signatures = 1;
    for (const double page : {room, across / scale}) {
        const std::vector<int> breaks = columns.lay(page);
        signatures = std::max(signatures, breaks.empty() ? 1 : breaks.back());
    }
    IssueLayout layout{3, 11, signatures};
    // The labels, one column for the values, the codes' labels and the codes.
    layout.codes = std::min(layout.codes, std::max(onFirstPage, layout.left + 3));
    return layout;
}

void WriteIssueMonth(StatementSheet& ws, const QDate& month, const IssueMonth& data,
                     const Institution& who, const IssuesPeriod& period) {
    const int count = static_cast<int>(data.products.size());
    const int last = 2 + count;
    const int firstSummary = 14 + static_cast<int>(data.documents.size());
    const int bottom = firstSummary + 2;
    const double widths[] = {kDateWidth,    kNumberWidth,    kProductWidth,
                             kProductWidth, kProductWidth,   kProductWidth,
                             kProductWidth, kCodeLabelWidth, kProductWidth};
    for (int c = 1; c <= std::max(last, 9); ++c) {
        ws.width(c, c <= 2 ? widths[c - 1] : c <= last ? kProductWidth : widths[c - 1]);
    }
    const IssueLayout place = LayOutIssueMonth(count);
    const int left = place.left;
    ws.heading(place.codes, kIssues, who.name,
               QStringLiteral("с ") + Day(period.start) + QStringLiteral(" по ") + Day(period.end) +
                   QStringLiteral(", ") + period.storeText,
               left);
    // The codes box and the institution's lines.
    Look box{10, false, "", LXW_ALIGN_CENTER};
    box.left = box.right = box.top = box.bottom = LXW_BORDER_MEDIUM;
    ws.text(4, place.codes, QStringLiteral("Коды"), box);
    const Look right{10, false, "", LXW_ALIGN_RIGHT};
    ws.text(5, place.codes - 1, QStringLiteral("Форма по ОКУД"), right);
    ws.text(6, place.codes - 1, QStringLiteral("Дата"), right);
    ws.text(7, place.codes - 1, QStringLiteral("по ОКПО"), right);
    Look code{10, false, "@", LXW_ALIGN_CENTER};
    code.left = code.right = LXW_BORDER_MEDIUM;
    Look first = code, middle = code, lastCode = code;
    first.top = LXW_BORDER_MEDIUM;
    first.bottom = middle.top = middle.bottom = lastCode.top = LXW_BORDER_THIN;
    lastCode.bottom = LXW_BORDER_MEDIUM;
    ws.text(5, place.codes, QStringLiteral("0504038"), first);
    middle.numberFormat = "dd.mm.yyyy";
    const QDate monthEnd = month.addMonths(1).addDays(-1);
    ws.date(6, place.codes, std::min(monthEnd, period.end), middle);
    ws.text(7, place.codes, who.okpo, lastCode);
    const Look label{8, false, "", LXW_ALIGN_NONE, LXW_ALIGN_NONE, true};
    Look line{10, false, "", LXW_ALIGN_NONE, LXW_ALIGN_NONE, true};
    line.bottom = LXW_BORDER_THIN;
    const QString labels[] = {QStringLiteral("Учреждение"),
                              QStringLiteral("Структурное подразделение"),
                              QStringLiteral("Материально ответственное лицо")};
    const QString values[] = {who.name, who.unit, who.responsible};
    // The values end two columns before the codes, at most five columns wide.
    const int valuesEnd = std::min(place.codes - 2, left + 5);
    for (int i = 0; i < 3; ++i) {
        ws.text(5 + i, left, labels[i], label);
        if (valuesEnd > left + 1) {
            ws.merge(5 + i, left + 1, 5 + i, valuesEnd, values[i], line);
        } else {
            ws.text(5 + i, left + 1, values[i], line);
        }
        for (int c = left + 2; c <= valuesEnd; ++c) {
            ws.blank(5 + i, c, line);
        }
    }
    ws.merge(8, left, 8, place.codes,
             QStringLiteral("за ") + QString::fromUtf8(kMonths[month.month() - 1]) +
                 QLatin1Char(' ') + QString::number(month.year()),
             {10, true, "", LXW_ALIGN_CENTER});
    // The headings: a column per product.
    const Look head{9, true, "", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    const auto at = [&](Look look, int row, int column) {
        return Framed(look, row, column, 10, 1, bottom, last);
    };
    Look headRight = head;
    headRight.horizontal = LXW_ALIGN_RIGHT;
    const QString names[] = {QStringLiteral("Наименование"), QStringLiteral("Код"),
                             QStringLiteral("Ед. изм.")};
    for (int i = 0; i < 3; ++i) {
        ws.merge(10 + i, 1, 10 + i, 2, names[i], at(headRight, 10 + i, 1));
        ws.blank(10 + i, 2, at(headRight, 10 + i, 2));
    }
    ws.text(13, 1, QStringLiteral("Дата"), at(head, 13, 1));
    ws.text(13, 2, QStringLiteral("Номер документа"), at(head, 13, 2));
    Look headCode = head;
    headCode.numberFormat = "@";
    int column = 3;
    for (const auto& [key, product] : data.products) {
        ws.text(10, column, product.name, at(head, 10, column));
        ws.text(11, column, product.code, at(headCode, 11, column));
        ws.text(12, column, product.unit, at(head, 12, column));
        ws.text(13, column, QStringLiteral("Количество"), at(head, 13, column));
        ++column;
    }
    // A row per document.
    const Look dateLook{10, false, "dd.mm.yyyy", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER};
    const Look numberLook{10, false, "@", LXW_ALIGN_CENTER, LXW_ALIGN_VERTICAL_CENTER, true};
    const Look quantityLook{10, false, "0.000", LXW_ALIGN_RIGHT, LXW_ALIGN_VERTICAL_CENTER};
    int r = 14;
    for (const auto& [key, document] : data.documents) {
        ws.date(r, 1, QDate(1899, 12, 30).addDays(key.first), at(dateLook, r, 1));
        ws.text(r, 2, document.number, at(numberLook, r, 2));
        column = 3;
        for (const auto& [product, unused] : data.products) {
            const auto found = document.quantities.find(product);
            if (found == document.quantities.end()) {
                ws.blank(r, column, at(quantityLook, r, column));
            } else {
                ws.number(r, column, Kilos(found->second), at(quantityLook, r, column));
            }
            ++column;
        }
        ++r;
    }
    // The total quantity, price and sum of each product.
    const QString captions[] = {QStringLiteral("Итого"), QStringLiteral("Цена, руб."),
                                QStringLiteral("Сумма, руб.")};
    double total = 0;
    for (int i = 0; i < 3; ++i, ++r) {
        Look caption = dateLook;
        caption.horizontal = LXW_ALIGN_RIGHT;
        caption.bold = true;
        Look captionNumber = numberLook;
        captionNumber.bold = true;
        captionNumber.horizontal = LXW_ALIGN_RIGHT;
        ws.merge(r, 1, r, 2, captions[i], at(caption, r, 1));
        ws.blank(r, 2, at(captionNumber, r, 2));
        Look figure = quantityLook;
        figure.bold = true;
        figure.numberFormat = i == 0 ? "0.000" : "0.00";
        column = 3;
        for (const auto& [key, product] : data.products) {
            const double value =
                i == 0   ? Kilos(product.quantity)
                : i == 1 ? Money(product.quantity != 0 ? product.sum / product.quantity : 0)
                         : Money(product.sum);
            ws.number(r, column, value, at(figure, r, column));
            if (i == 2) {
                total += value;  // the sums as printed
            }
            ++column;
        }
    }
    // A row left free under the table.
    ws.text(r + 1, left, QStringLiteral("Всего на сумму"), {10, true, ""});
    ws.number(r + 1, left + 1, Money(total), {10, true, "0.00"});
    ws.text(r + 1, left + 2, AmountInWords(Money(total), true), {});
    ws.signatures(r + 3, who, place.signatures);
    ws.page(true, 10, 13);
    worksheet_repeat_columns(ws.ws, 0, 1);
}

}  // namespace

bool WriteIssuesByHand(sqlite3* h, const IssuesPeriod& period, const QString& path) {
    const Institution who = ReadInstitution(h);
    const std::map<QDate, IssueMonth> months = ReadIssues(h, period);
    lxw_workbook* book = workbook_new(QFile::encodeName(path).constData());
    Looks looks(book);
    for (const auto& [month, data] : months) {
        StatementSheet ws{
            workbook_add_worksheet(book, Utf8(month.toString(QStringLiteral("MM.yyyy"))).c_str()),
            looks};
        WriteIssueMonth(ws, month, data, who, period);
    }
    return workbook_close(book) == LXW_NO_ERROR;
}

}  // namespace direct
