/*
 * Checks the XML export of approved documents and the window that chooses its period and kinds.
 * The fixture fills a small database with rows inside, before and after the period, the export
 * writes a file, and the file is read back as one text per document or balance, so a whole export
 * compares as a list. Dates are counted from today, so expected texts are built from the same day
 * offsets. The window test goes through the settings instead: what OK stores is read by
 * StoredExportParameters and by the next window.
 */
#include "services/export_1c.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QXmlStreamReader>

#include "common/program_variables.h"
#include "platform/settings/settings.h"
#include "services/frm_1c.h"
#include "tests/calc/calc_fixture.h"

namespace {

// Ten days up to today. Approved documents in it: receipt 1 (two lines) from "Молзавод",
// expense 1, write-off 1, order 1 and menu-requirement 1, written off by expense 2; outside
// it or unapproved: receipts 2 to 4. Before it, receipt 5 leaves 4 kg of butter in store.
class Export1CTest : public CalcTest {
protected:
    // Expense and write-off lines point at a storage row for their price: expense 1 takes 2 kg
    // from row 1 at 80.5, which makes 161. Butter in row 3 came with receipt 5, 5 kg at 600, and
    // expense 2 took 1 kg, so 4 kg worth 2400 open the period. Expense 2 is dated before the
    // period, and its line is exported under the menu-requirement that names it in id_ex.
    void SetUp() override {
        CalcTest::SetUp();
        Run({
            "insert into ed_izmer (id, ename, koef) values (1, 'кг', 1000)",
            "insert into products (id, pname, id_ed_izmer) values (1, 'Молоко', 1)",
            "insert into products (id, pname, id_ed_izmer) values (2, 'Масло', 1)",
            "insert into supplier (id, sname) values (1, 'Молзавод')",
            "insert into receipt (id, [№docum], rdate, status, id_supplier) values (1, 'П-1', " +
                Day(-3) + ", -1, 1)",
            "insert into receipt (id, [№docum], rdate, status) values (2, 'П-2', " + Day(-3) +
                ", 0)",
            "insert into receipt (id, [№docum], rdate, status) values (3, 'П-3', " + Day(1) +
                ", -1)",
            "insert into receipt (id, [№docum], rdate, status) values (4, 'П-4', " + Day(-11) +
                ", -1)",
            "insert into receipt (id, [№docum], rdate, status) values (5, 'П-5', " + Day(-20) +
                ", -1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (1, 1, 10, 80.5, 1, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (2, 2, 2.5, 700, 1, 1, 0, 1)",
            "insert into storage (id, id_product, quantity, cost, id_ed_izmer, id_receipt, "
            "status, IDSS) values (3, 2, 5, 600, 1, 5, 0, 1)",
            "insert into expence_docum (id, [№docum], ddate, status) values (1, 'Р-1', " +
                Day(-2, "18:00:00") + ", -1)",
            "insert into expence_docum (id, [№docum], ddate, status) values (2, 'Р-2', " +
                Day(-30) + ", -1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (1, 1, 2, 1)",
            "insert into expense (id, id_storage, quantity, id_expence_docum) values (2, 3, 1, 2)",
            "insert into spisanie (id, [№docum], wdate, status) values (1, 'С-1', " + Day(0) +
                ", -1)",
            "insert into spisanie_point (id, id_storage, quantity, id_spisanie) values (1, 1, "
            "0.25, 1)",
            "insert into orders (id, [№docum], odate, status, id_supplier) values (1, 'З-1', " +
                Day(-9) + ", -1, 1)",
            "insert into order_point (id, id_product, id_orders, id_ed_izmer, cost, quantity) "
            "values (1, 2, 1, 1, 650, 3)",
            "insert into MENUTR (IDM, [date], status, id_ex, nom_m) values (1, " + Day(-1) +
                ", -1, 2, 'М-1')",
        });
        // The last day counts, as the write-off dated today is exported; receipt 4, one day before
        // the first day, is not.
        parameters_.from = QDate::currentDate().addDays(-10);
        parameters_.to = QDate::currentDate();
    }

    // Each document as "kind number date partner: lines", each balance as its own line.
    QStringList read(const QString& path) {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QXmlStreamReader xml(&file);
        QStringList items;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement) {
                continue;
            }
            const QXmlStreamAttributes a = xml.attributes();
            // Attribute names are Cyrillic, so they are converted from UTF-8. A missing attribute
            // reads as empty text, which is why a document without a supplier shows a space and
            // then the colon.
            const auto at = [&a](const char* name) {
                return a.value(QString::fromUtf8(name)).toString();
            };
            if (xml.name() == QStringLiteral("Документ")) {
                items.append(at("Вид") + u' ' + at("Номер") + u' ' + at("Дата") + u' ' +
                             at("Поставщик") + u':');
            } else if (xml.name() == QStringLiteral("Строка")) {
                // A line is added to the text of the document read last. This relies on the
                // document element opening before its lines; on an empty list last() has nothing
                // to return.
                items.last() += u' ' + at("Продукт") + u'/' + at("ЕдИзм") + u'/' +
                                at("Количество") + u'/' + at("Цена") + u'/' + at("Сумма");
            } else if (xml.name() == QStringLiteral("Остаток")) {
                items.append(QStringLiteral("остаток ") + at("Продукт") + u'/' + at("ЕдИзм") +
                             u'/' + at("Количество") + u'/' + at("Сумма"));
            }
        }
        // The loop also ends on malformed XML, since atEnd is true after an error; this check
        // tells a list cut short by bad XML from a complete one.
        EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
        return items;
    }
    static QString day(int days) {
        return QDate::currentDate().addDays(days).toString(QStringLiteral("dd.MM.yyyy"));
    }

    services::ExportParameters parameters_;
};

TEST_F(Export1CTest, ApprovedDocumentsOfThePeriodWithTheirLinesAndTheOpeningBalance) {
    QString error;
    const QString path = services::WriteExportTo1C(db(), parameters_,
                                                   scratchPath(QStringLiteral("Экспорт")), &error);
    ASSERT_FALSE(path.isEmpty()) << error.toStdString();
    EXPECT_EQ(QFileInfo(path).fileName(),
              QStringLiteral("Экспорт в 1С ") + day(-10) + u'-' + day(0) + QStringLiteral(".xml"));
    // Order is part of the result: the opening balance first, then the documents by kind. Sums are
    // quantity times price without rounding to two places, such as 0.25 x 80.5 = 20.125. Expense 1
    // was stored with the time 18:00 and appears with its date alone.
    EXPECT_EQ(
        read(path),
        (QStringList{
            QStringLiteral("остаток Масло/кг/4/2400"),
            QStringLiteral("Приход П-1 ") + day(-3) +
                QStringLiteral(" Молзавод: Молоко/кг/10/80.5/805 Масло/кг/2.5/700/1750"),
            QStringLiteral("Расход Р-1 ") + day(-2) + QStringLiteral(" : Молоко/кг/2/80.5/161"),
            QStringLiteral("Списание С-1 ") + day(0) +
                QStringLiteral(" : Молоко/кг/0.25/80.5/20.125"),
            QStringLiteral("Заказ З-1 ") + day(-9) +
                QStringLiteral(" Молзавод: Масло/кг/3/650/1950"),
            QStringLiteral("Меню-требование М-1 ") + day(-1) +
                QStringLiteral(" : Масло/кг/1/600/600"),
        }));
}

// Flag 4 stands for menu-requirements. With the other five off, neither the opening balance nor
// expense 1 appears, but the menu-requirement still gets its butter line from expense 2. The
// second export of the same period finds the name taken and adds (1) before the extension, so both
// files can be read.
TEST_F(Export1CTest, OnlyTheChosenKindsAndAFreeName) {
    parameters_.kinds = {false, false, false, false, true, false};
    const QString folder = scratchPath(QStringLiteral("Экспорт"));
    QString error;
    const QString first = services::WriteExportTo1C(db(), parameters_, folder, &error);
    const QString second = services::WriteExportTo1C(db(), parameters_, folder, &error);
    EXPECT_TRUE(second.endsWith(QStringLiteral(" (1).xml"))) << second.toStdString();
    EXPECT_EQ(read(first), read(second));
    EXPECT_EQ(read(second), QStringList{QStringLiteral("Меню-требование М-1 ") + day(-1) +
                                        QStringLiteral(" : Масло/кг/1/600/600")});
}

// Three windows are opened in order, each depending on the settings left before it: Cancel leaves
// PeriodS unwritten, OK writes the dates and flags, and the last window opens with them.
TEST_F(Export1CTest, WindowRemembersTheChoiceOnlyOnOk) {
    const QString section = QString::fromLatin1(settings::kSettingsSection);
    {
        Frm1c window(true);
        EXPECT_EQ(window.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->date(),
                  QDate::currentDate());
        for (int i = 0; i < 6; ++i) {
            EXPECT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("Ch1_%1").arg(i))->isChecked());
        }
        DialogConfirmed = 0;
        window.findChild<QPushButton*>(QStringLiteral("Cancel"))->click();
        EXPECT_EQ(DialogConfirmed, 0);
        EXPECT_TRUE(settings::ReadSettingText(section, QStringLiteral("PeriodS")).isEmpty());
    }
    {
        // Without store accounting only menu-requirements can be chosen, and the rest is
        // stored cleared; a first day after the last is kept as chosen.
        Frm1c window(false);
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker1"))->setDate(QDate(2026, 3, 31));
        window.findChild<QDateEdit*>(QStringLiteral("DTPicker2"))->setDate(QDate(2026, 3, 1));
        EXPECT_FALSE(window.findChild<QCheckBox*>(QStringLiteral("Ch1_0"))->isEnabled());
        EXPECT_TRUE(window.findChild<QCheckBox*>(QStringLiteral("Ch1_4"))->isEnabled());
        window.findChild<QPushButton*>(QStringLiteral("Ok"))->click();
        EXPECT_EQ(DialogConfirmed, -1);
    }
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("PeriodS")),
              QStringLiteral("31.03.2026"));
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("Ch1(0)")), QStringLiteral("0"));
    EXPECT_EQ(settings::ReadSettingText(section, QStringLiteral("Ch1(4)")), QStringLiteral("1"));
    // The dates come back as chosen, 31 March in from and 1 March in to, so a caller must not
    // count on from being the earlier one.
    const services::ExportParameters stored =
        services::StoredExportParameters(QDate::currentDate());
    EXPECT_EQ(stored.from, QDate(2026, 3, 31));
    EXPECT_EQ(stored.to, QDate(2026, 3, 1));
    EXPECT_EQ(stored.kinds, (std::array<bool, 6>{false, false, false, false, true, false}));
    // Store accounting is on again here, yet the first box stays clear, because the window without
    // it stored that flag as 0.
    Frm1c again(true);
    EXPECT_FALSE(again.findChild<QCheckBox*>(QStringLiteral("Ch1_0"))->isChecked());
}

}  // namespace
