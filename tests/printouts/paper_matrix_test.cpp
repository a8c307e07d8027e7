#include <QElapsedTimer>
#include <QThread>
#include <iostream>

#include "platform/settings/settings.h"
#include "tests/printouts/week_printouts.h"

// Every requirement printout on a small day, the week and a large day, at the print settings'
// general fonts 6, 7, the default 8 and 14; the store's documents and statements on the small
// and the large day; the costing card of a dish one of whose products was never received. Each
// is printed by the office suite once and read as a reader finds it on paper.
namespace {

using week_printouts::H;

// The general font of the print settings; none: the default, the setting missing.
struct Font {
    const char* name;
    const char* size;
};
constexpr Font kFonts[] = {{"6", "6"}, {"7", "7"}, {"8", nullptr}, {"14", "14"}};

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

// While a printout is being mended, NUTRICON_PAPER_MATRIX=<part of a name> (say "cook" or "299")
// checks only the printouts whose names hold it; the suite checks them all.
bool Selected(const char* printout) {
    const QString only = qEnvironmentVariable("NUTRICON_PAPER_MATRIX");
    return only.isEmpty() || QString::fromUtf8(printout).contains(only);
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
    const char* font;  // "" for the store's documents and the card
    const MatrixPrintout* printout;
    QString file;
};

class PaperMatrixTest : public PrintoutHarness {
protected:
    // Makes the printout and moves its file into the matrix's folder under a name of its own.
    void MakeCell(Cell& cell, int number) {
        SCOPED_TRACE(cell.printout->name);
        const QString made = Make({cell.printout->caption, 0, cell.printout->make});
        if (made.isEmpty()) {
            return;
        }
        cell.file = scratchPath(QStringLiteral("matrix/%1-%2.xlsx")
                                    .arg(KitchenName(cell.kitchen))
                                    .arg(number, 3, 10, QLatin1Char('0')));
        EXPECT_TRUE(QFile::rename(made, cell.file));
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
    for (const Kitchen kitchen : {Kitchen::SmallDay, Kitchen::Week, Kitchen::LargeDay}) {
        SCOPED_TRACE(KitchenName(kitchen));
        ASSERT_TRUE(UsePrintoutKitchen(kitchen));
        for (const Font& font : kFonts) {
            if (font.size != nullptr) {
                settings::WriteSetting(QLatin1String(settings::kUserSection),
                                       QStringLiteral("Schrif"), QString::fromUtf8(font.size));
            } else {
                settings::DeleteSetting(QLatin1String(settings::kUserSection),
                                        QStringLiteral("Schrif"));
            }
            SCOPED_TRACE(font.name);
            for (const MatrixPrintout& printout : requirement) {
                if (!Selected(printout.name)) {
                    continue;
                }
                cells.push_back({kitchen, font.name, &printout, {}});
                MakeCell(cells.back(), int(cells.size()));
            }
        }
        settings::DeleteSetting(QLatin1String(settings::kUserSection), QStringLiteral("Schrif"));
        if (kitchen == Kitchen::Week) {
            if (Selected(card.name)) {
                cells.push_back({kitchen, "", &card, {}});
                MakeCell(cells.back(), int(cells.size()));
            }
        } else {
            for (const MatrixPrintout& printout : store) {
                if (!Selected(printout.name)) {
                    continue;
                }
                cells.push_back({kitchen, "", &printout, {}});
                MakeCell(cells.back(), int(cells.size()));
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
        const Cell& cell = cells[c];
        if (cell.file.isEmpty()) {
            continue;
        }
        const QString key =
            QString::fromUtf8(KitchenName(cell.kitchen)) +
            (qstrlen(cell.font) > 0 ? u'/' + QString::fromUtf8(cell.font) : QString());
        const QString where = key + u' ' + QString::fromUtf8(cell.printout->name);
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
        const QStringList faults = PrintoutPageFaults(book, *pdf);
        std::cout << "[ CELL     ] " << where.toStdString() << ": " << pdf->pages.size()
                  << " pages, " << faults.size() << " faults" << std::endl;
        for (const QString& fault : faults) {
            std::cout << "[ FAULT    ]   " << fault.toStdString() << std::endl;
            unexpected << where + QStringLiteral(": ") + fault;
        }
        pdf.reset();
    }
    std::cout << "[ TIME     ] " << cells.size() << " cells: made in " << making
              << " ms, printed by " << runs << " office runs side by side in " << converting
              << " ms, read in " << timer.elapsed() << " ms" << std::endl;
    EXPECT_EQ(unexpected.join(u'\n'), QString());
}

}  // namespace
