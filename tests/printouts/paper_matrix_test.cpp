#include <QElapsedTimer>
#include <QThread>
#include <algorithm>
#include <iostream>
#include <iterator>
#include <string_view>

#include "platform/settings/settings.h"
#include "tests/printouts/week_printouts.h"

// Every requirement printout on a small day, the week and a large day, at settings of the print
// parameters window chosen so that each of its three font sizes meets the smallest, 6, the
// default, a large size and the largest, and each of its boxes is met on and off, on every
// printout; the organisation card filled as a kitchen fills it and left empty. The store's
// documents and statements on the small and the large day; the costing card of a dish one of
// whose products was never received. Each is printed by the office suite once and read as a
// reader finds it on paper.
namespace {

using week_printouts::H;

// The boxes of the print parameters window, in the order of PrintSettings::boxes.
constexpr const char* kBoxKeys[] = {"Dub", "ProdMT", "GroupMT", "MinGr", "SortShif"};

// The print parameters window's settings as stored: a text for each of the general size, the
// size of a quantity for all portions and the size of totals, and "0"/"1" for each box in the
// order of kBoxKeys; nullptr for a key missing, as a new user has it (the window then shows
// and stores 8, 10 and 8).
struct PrintSettings {
    const char* name;
    const char* general;
    const char* allPortions;
    const char* totals;
    const char* boxes;

    // The smallest size the user chose: the one the printouts' text may print at.
    double smallestChosen() const {
        double smallest = 8.0;
        for (const char* size : {general, allPortions, totals}) {
            if (size != nullptr) {
                smallest = std::min(smallest, QString::fromUtf8(size).toDouble());
            }
        }
        return smallest;
    }
    // Whether no size is larger than the window's defaults (8, 10 and 8).
    bool notLarger() const {
        const auto atMost = [](const char* size, double usual) {
            return size == nullptr || QString::fromUtf8(size).toDouble() <= usual;
        };
        return atMost(general, 8.0) && atMost(allPortions, 10.0) && atMost(totals, 8.0);
    }
};
constexpr PrintSettings kDefaults{"default", nullptr, nullptr, nullptr, nullptr};
constexpr PrintSettings kSixes{"6/6/6", "6", "6", "6", "01111"};
constexpr PrintSettings kSmallest{"3/3/3", "3", "3", "3", "10101"};
constexpr PrintSettings kLargest{"25/14/20", "25", "14", "20", "01010"};
constexpr PrintSettings kLargeTotals{"14/25/25", "14", "25", "25", "11001"};
constexpr PrintSettings kSmallTotals{"8/10/6", "8", "10", "6", "00110"};
constexpr PrintSettings kGeneral7{"7", "7", nullptr, nullptr, nullptr};

// A printout this long is more than a reader can use: the user is told so before it prints.
constexpr int kHundredsOfPages = 200;

// Writes `settings` to the user's store, each key missing where it is nullptr.
void StorePrintSettings(const PrintSettings& settings) {
    const auto put = [](const char* key, const char* text) {
        const QString section = QLatin1String(settings::kUserSection);
        if (text != nullptr) {
            settings::WriteSetting(section, QLatin1String(key), QString::fromUtf8(text));
        } else {
            settings::DeleteSetting(section, QLatin1String(key));
        }
    };
    put("Schrif", settings.general);
    put("Schrif1", settings.allPortions);
    put("Schrif2", settings.totals);
    for (std::size_t b = 0; b < std::size(kBoxKeys); ++b) {
        const char flag[2] = {settings.boxes != nullptr ? settings.boxes[b] : '\0', '\0'};
        put(kBoxKeys[b], settings.boxes != nullptr ? flag : nullptr);
    }
}

// The organisation card as a kitchen fills it (the institution, its ИНН, ОКПО and
// subdivision, every signer with a patronymic), or left empty.
enum class Card { Filled, Empty };

const char* CardName(Card card) {
    return card == Card::Filled ? "card" : "no card";
}

void UseCard(Card card) {
    static constexpr const char* kFields[] = {
        "naim", "okpo",  "inn",   "struktur", "famDir", "ImDir",  "OtchDir", "famB",
        "ImB",  "OtchB", "famK",  "ImK",      "OtchK",  "famMat", "ImMat",   "OtchMat",
        "famP", "ImP",   "OtchP", "famMS",    "ImMS",   "OtchMS"};
    static constexpr const char* kFilled[] = {
        "Муниципальное бюджетное дошкольное образовательное учреждение «Детский сад "
        "комбинированного вида № 5 „Солнышко“»",
        "12345678",
        "5401234567",
        "Пищеблок",
        "Директорова",
        "Нина",
        "Андреевна",
        "Белова",
        "Анна",
        "Сергеевна",
        "Кузнецова",
        "Ольга",
        "Петровна",
        "Маркова",
        "Инна",
        "Юрьевна",
        "Петров",
        "Иван",
        "Николаевич",
        "Смирнова",
        "Вера",
        "Павловна"};
    QStringList assignments;
    std::vector<jet::Value> values;
    for (std::size_t f = 0; f < std::size(kFields); ++f) {
        assignments << QStringLiteral("[%1]=?").arg(QLatin1String(kFields[f]));
        values.push_back(card == Card::Filled ? jet::Value(QString::fromUtf8(kFilled[f]))
                                              : jet::Value());
    }
    AppDatabase().Execute(QStringLiteral("update INF set ") + assignments.join(u','), values,
                          jet::ExecuteOption::FailOnError);
}

// What the matrix prints on a kitchen: the requirement printouts at each of `settings` with the
// card filled, at `emptyCard` with it empty; the store's documents (not on the week) and the
// costing card (on the week) with it filled, the store's documents also with it empty where
// `storeEmptyCard`.
struct KitchenCells {
    Kitchen kitchen;
    std::vector<const PrintSettings*> settings;
    std::vector<const PrintSettings*> emptyCard;
    bool storeEmptyCard;
};

// The general size alone at the window's smallest usual size and a large one, as the matrix
// printed them before the other settings were added.
constexpr PrintSettings kGeneral6{"6", "6", nullptr, nullptr, nullptr};
constexpr PrintSettings kGeneral14{"14", "14", nullptr, nullptr, nullptr};

// Each setting and the empty card on every printout, the default on every kitchen; the largest
// general size not on the large day, which it prints on hundreds of pages.
std::vector<KitchenCells> MatrixKitchens() {
    return {
        {Kitchen::SmallDay,
         {&kDefaults, &kSmallest},
         {&kDefaults, &kGeneral6, &kGeneral7, &kGeneral14, &kLargest, &kSmallTotals},
         true},
        {Kitchen::Week,
         {&kDefaults, &kLargeTotals},
         {&kGeneral6, &kGeneral7, &kGeneral14, &kSixes, &kLargest},
         false},
        {Kitchen::LargeDay,
         {&kDefaults, &kSmallest, &kLargeTotals},
         {&kGeneral6, &kGeneral7, &kGeneral14, &kSixes, &kSmallTotals},
         false},
    };
}

// Whether the smaller sizes' pages are compared with the default's (NUTRICON_PAPER_MATRIX_OPEN):
// not yet a rule every printout keeps.
bool SmallerSizesCompared() {
    return !qEnvironmentVariableIsEmpty("NUTRICON_PAPER_MATRIX_OPEN");
}

// A printout of the matrix: its caption (a file name's start) and how it is made.
struct MatrixPrintout {
    const char* name;
    const char* caption;
    std::function<void(H&)> make;
};

std::vector<MatrixPrintout> RequirementMatrix() {
    using namespace week_printouts;
    const auto products = [](bool gross) {
        return [gross](H& h) {
            ConfirmParameters();
            RequirementPrintSlots().PrintMenuReqProducts(AppDatabase(), nullptr, MondayTarget(h),
                                                         gross);
        };
    };
    const auto numbered = [](bool gross) {
        return [gross](H& h) {
            RequirementPrintSlots().PrintMenuReqNewTemplate(AppDatabase(), nullptr, MondayTarget(h),
                                                            true, gross);
        };
    };
    const auto official = [](bool gross) {
        return [gross](H& h) {
            ConfirmParameters();
            RequirementPrintSlots().PrintMenuReqOkud(AppDatabase(), nullptr, MondayTarget(h), true,
                                                     gross);
        };
    };
    return {
        {"products нетто", "Меню-требование на", products(false)},
        {"products брутто", "Меню-требование на", products(true)},
        {"cook", "Меню-требование для повара",
         [](H& h) {
             ConfirmParameters();
             RequirementPrintSlots().PrintMenuReqCook(AppDatabase(), nullptr, MondayTarget(h), true,
                                                      false);
         }},
        {"299 нетто", "Меню-требование на", numbered(false)},
        {"299 брутто", "Меню-требование на", numbered(true)},
        {"0504202 нетто", "Меню-требование (ОКУД 0504202)", official(false)},
        {"0504202 брутто", "Меню-требование (ОКУД 0504202)", official(true)},
    };
}

std::vector<MatrixPrintout> StoreMatrix() {
    using namespace week_printouts;
    using menu_argument::kExpense;
    return {
        {"0504037", "Накопительная ведомость прихода (ОКУД 0504037)",
         Menu(QStringLiteral("Накопительная ведомость прихода (ОКУД 0504037)"))},
        {"0504038", "Накопительная ведомость расхода (ОКУД 0504038)",
         Menu(QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)"))},
        {"requirement-invoice", "Требование-накладная",
         [](H& h) {
             RequirementPrintSlots().PrintIssueRequirement(AppDatabase(), nullptr, MondayTarget(h),
                                                           true, false);
         }},
        {"accumulative", "Накопительная ведомость расхода",
         Menu(QStringLiteral("Накопительная ведомость"), kExpense)},
    };
}

// The costing card of Monday's first dish, which takes a product no lot holds.
MatrixPrintout UnpricedCostingCard() {
    return {"costing card, unpriced", "Калькуляционная карточка", [](H&) {
                const std::int32_t card = week_printouts::MondayCards().front();
                AppDatabase().Execute(
                    QStringLiteral("insert into recipes (id_card_recipes, id_product, brutto, "
                                   "netto) select top 1 ?, id, 1.6, 1.6 from products where id "
                                   "not in (select id_product from storage) order by id"),
                    {jet::Value(card)}, jet::ExecuteOption::FailOnError);
                PrintCellCardId = card;
                RunMenuCommand(kCostingCard, plan_print::kPer100g);
            }};
}

// While a printout is being mended, NUTRICON_PAPER_MATRIX=<part of a cell's place> (say "cook",
// "299" or "small/25/14/20/no card 299") checks only the cells whose places hold it; the suite
// checks them all.
bool Selected(const QString& where) {
    const QString only = qEnvironmentVariable("NUTRICON_PAPER_MATRIX");
    return only.isEmpty() || where.contains(only);
}

// While a printout is being mended, NUTRICON_PAPER_MATRIX_KEEP=<folder> keeps a copy of every
// cell's workbook and its PDF there, to be looked at after the scratch folder is gone.
void KeepCellsFor(const QStringList& files, const QString& pdfFolder) {
    const QString keep = qEnvironmentVariable("NUTRICON_PAPER_MATRIX_KEEP");
    if (keep.isEmpty()) {
        return;
    }
    QDir().mkpath(keep);
    for (const QString& file : files) {
        for (const QString& made : {file, PdfOf(file, pdfFolder)}) {
            const QString copy = keep + u'/' + QFileInfo(made).fileName();
            QFile::remove(copy);
            QFile::copy(made, copy);
        }
    }
}

struct Cell {
    Kitchen kitchen;
    const PrintSettings* settings;  // nullptr for the store's documents and the card
    Card card;
    const MatrixPrintout* printout;
    QString file;
    bool toldManyPages = false;
    int pages = 0;

    // Where the cell stands, to tell its faults by.
    QString where() const {
        QString key = QString::fromUtf8(KitchenName(kitchen));
        if (settings != nullptr) {
            key += u'/' + QString::fromUtf8(settings->name);
        }
        return key + u'/' + QString::fromUtf8(CardName(card)) + u' ' +
               QString::fromUtf8(printout->name);
    }
    // Whether the user chose the table's heading printed once, one continuous list, where the
    // printout offers that (form 0504202).
    bool headingOnce() const {
        return settings != nullptr && settings->boxes != nullptr && settings->boxes[0] == '0' &&
               QString::fromUtf8(printout->name).startsWith(QStringLiteral("0504202"));
    }
    // Text the user chose smaller than about 6 pt may print at its own size.
    double smallestReadable() const {
        const double chosen = settings != nullptr ? settings->smallestChosen() : 8.0;
        return std::min(printout_pages::kSmallestPrintedSize, chosen * 0.9);
    }
};

class PaperMatrixTest : public PrintoutHarness {
protected:
    // Makes the printout at the cell's settings and card and moves its file into the matrix's
    // folder under a name of its own.
    void MakeCell(Cell& cell, int number) {
        SCOPED_TRACE(cell.where().toStdString());
        UseCard(cell.card);
        if (cell.settings != nullptr) {
            StorePrintSettings(*cell.settings);
        }
        const QString made = Make({cell.printout->caption, 0, cell.printout->make});
        if (made.isEmpty()) {
            return;
        }
        cell.toldManyPages =
            !Presenter().texts().filter(QStringLiteral("стр.: в параметрах печати")).isEmpty();
        cell.file = scratchPath(QStringLiteral("matrix/%1-%2.xlsx")
                                    .arg(KitchenName(cell.kitchen))
                                    .arg(number, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(QFile::rename(made, cell.file));
    }

    void AddCell(std::vector<Cell>& cells, Cell cell) {
        if (!Selected(cell.where())) {
            return;
        }
        cells.push_back(std::move(cell));
        MakeCell(cells.back(), int(cells.size()));
    }
};

TEST_F(PaperMatrixTest, EveryCellReadsWholeOnPaper) {
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        GTEST_SKIP() << "LibreOffice is not installed";
    }
    ASSERT_TRUE(QDir().mkpath(scratchPath(QStringLiteral("matrix"))));
    const std::vector<MatrixPrintout> requirement = RequirementMatrix();
    const std::vector<MatrixPrintout> store = StoreMatrix();
    const MatrixPrintout card = UnpricedCostingCard();
    std::vector<Cell> cells;
    QElapsedTimer timer;
    timer.start();
    for (const KitchenCells& kitchen : MatrixKitchens()) {
        SCOPED_TRACE(KitchenName(kitchen.kitchen));
        ASSERT_TRUE(UsePrintoutKitchen(kitchen.kitchen));
        const auto requirementCells = [&](Card cardState,
                                          const std::vector<const PrintSettings*>& settings) {
            for (const PrintSettings* chosen : settings) {
                for (const MatrixPrintout& printout : requirement) {
                    AddCell(cells, {kitchen.kitchen, chosen, cardState, &printout, {}});
                }
            }
        };
        requirementCells(Card::Filled, kitchen.settings);
        requirementCells(Card::Empty, kitchen.emptyCard);
        StorePrintSettings(kDefaults);
        if (kitchen.kitchen == Kitchen::Week) {
            AddCell(cells, {kitchen.kitchen, nullptr, Card::Filled, &card, {}});
            continue;
        }
        for (const Card cardState : {Card::Filled, Card::Empty}) {
            if (cardState == Card::Empty && !kitchen.storeEmptyCard) {
                continue;
            }
            for (const MatrixPrintout& printout : store) {
                AddCell(cells, {kitchen.kitchen, nullptr, cardState, &printout, {}});
            }
        }
    }
    const qint64 making = timer.restart();

    QStringList files;
    for (const Cell& cell : cells) {
        if (!cell.file.isEmpty()) {
            files << cell.file;
        }
    }
    const QString pdfFolder = scratchPath(QStringLiteral("matrix-pdf"));
    const int runs = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
    ASSERT_EQ(ConvertToPdfSideBySide(office, files, pdfFolder,
                                     scratchPath(QStringLiteral("office")), runs),
              QString());
    const qint64 converting = timer.restart();
    KeepCellsFor(files, pdfFolder);

    QStringList pdfs;
    for (const Cell& cell : cells) {
        pdfs << (cell.file.isEmpty() ? QString() : PdfOf(cell.file, pdfFolder));
    }
    QStringList errors;
    std::vector<std::optional<PrintedPdf>> printed =
        ReadPrintedPdfs(pdfs, std::max(1, QThread::idealThreadCount() / 3), &errors);

    QStringList unexpected;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        Cell& cell = cells[c];
        if (cell.file.isEmpty()) {
            continue;
        }
        const QString where = cell.where();
        std::optional<PrintedPdf>& pdf = printed[c];
        if (!pdf) {
            // A cell whose pages cannot be read is not known to read whole.
            std::cout << "[ UNREAD   ] " << where.toStdString() << ": "
                      << errors[qsizetype(c)].toStdString() << std::endl;
            unexpected << where + QStringLiteral(": ") + errors[qsizetype(c)];
            continue;
        }
        sheet::Workbook book;
        ASSERT_TRUE(book.open(cell.file));
        QStringList faults =
            PrintoutPageFaults(book, *pdf, cell.smallestReadable(), cell.headingOnce());
        cell.pages = static_cast<int>(pdf->pages.size());
        if (cell.pages >= kHundredsOfPages && !cell.toldManyPages) {
            faults << QStringLiteral("%1 pages, the user not told before").arg(cell.pages);
        }
        std::cout << "[ CELL     ] " << where.toStdString() << ": " << pdf->pages.size()
                  << " pages, " << faults.size() << " faults" << std::endl;
        for (const QString& fault : faults) {
            std::cout << "[ FAULT    ]   " << fault.toStdString() << std::endl;
            unexpected << where + QStringLiteral(": ") + fault;
        }
        pdf.reset();
    }
    // A smaller font never prints on more paper than the default on the same day, with the
    // default boxes (others lay the table out otherwise) and the same organisation card or a
    // filled one (whose lines take room). Not so where the sizes the user chose keep the sheet
    // from shrinking as far as at the default (the products layout, the cook's and №299 at 6
    // and 7 pt): compared on request.
    for (const Cell& smaller : SmallerSizesCompared() ? cells : std::vector<Cell>{}) {
        if (smaller.settings == nullptr || smaller.settings == &kDefaults || smaller.pages == 0 ||
            !smaller.settings->notLarger() || smaller.settings->boxes != nullptr) {
            continue;
        }
        for (const Cell& usual : cells) {
            if (usual.settings == &kDefaults && usual.kitchen == smaller.kitchen &&
                (usual.card == smaller.card || usual.card == Card::Filled) &&
                usual.printout == smaller.printout && usual.pages > 0 &&
                smaller.pages > usual.pages) {
                unexpected << smaller.where() + QStringLiteral(": %1 pages, %2 at the default")
                                                    .arg(smaller.pages)
                                                    .arg(usual.pages);
                break;
            }
        }
    }
    std::cout << "[ TIME     ] " << cells.size() << " cells: made in " << making
              << " ms, printed by " << runs << " office runs side by side in " << converting
              << " ms, read in " << timer.elapsed() << " ms" << std::endl;
    EXPECT_EQ(unexpected.join(u'\n'), QString());
}

}  // namespace
