#include "printforms/tech_cards.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

#include "common/figure_text.h"
#include "platform/jet/recordset.h"
#include "platform/paper/page_fit.h"
#include "platform/paper/sheet_plan.h"
#include "platform/sheet/workbook.h"
#include "printforms/card_products.h"
#include "printforms/card_vitamins.h"
#include "printforms/eater_outputs.h"
#include "printforms/form_sheet.h"
#include "printforms/ration_statement.h"
#include "printforms/tech_card_data.h"

namespace {

// The template's rows and columns.
constexpr int kApprovalRow = 3;
constexpr int kDishRow = 4;
constexpr int kRecipeNumberRow = 5;
constexpr int kCollectionRow = 6;
constexpr int kRecipeHeadingRow = 7;  // the portion's caption, then the amounts' and the weights'
constexpr int kLineRow = 10;
constexpr int kOutputRow = 11;
constexpr int kChemistryHeadingRow = 14;
constexpr int kChemistryRow = 15;
constexpr int kTechnologyRow = 18;
constexpr int kOrganolepticFirstRow = 19;  // the blank row, the heading and the text
constexpr int kOrganolepticRow = 21;
constexpr int kSignatureRow = 23;
constexpr int kTemplateColumns = 5;
constexpr int kBaseNutrients = 4;
// The most nutrient columns a chemistry table shows side by side unless the recipe is wider:
// more continue in a table under it, so a card stays one readable page across.
constexpr int kMostNutrientsAcross = 10;
// A portion's recipe columns: brutto and netto of one portion in g, of 100 portions in kg.
constexpr int kPortionColumns = 4;
constexpr double kPortionsCounted = 100;
// A dish without an output for any type of eaters is laid out for a portion of 100 g.
constexpr double kDefaultPortion = 100;
// Column widths of the template, in characters: the names and every other column.
constexpr double kNameWidth = 40;
constexpr double kFigureWidth = 11;
constexpr double kLineHeight = 12.75;
constexpr int kMostLinesPerRow = 30;

QStringList ExtraNutrientHeadings(TechCardForm form, const std::vector<CardVitamin>& vitamins) {
    QStringList headings;
    if (form == TechCardForm::Editions12) {
        headings = {QStringLiteral("B1, мг"), QStringLiteral("B2, мг"), QStringLiteral("C, мг"),
                    QStringLiteral("Ca, мг"), QStringLiteral("Fe, мг")};
    } else if (form == TechCardForm::Editions34) {
        for (const CardVitamin& vitamin : vitamins) {
            headings.append(vitamin.shortName + QStringLiteral(", мг"));
        }
    }
    return headings;
}

// The card's values per 100 g in the order of the chemistry columns.
std::vector<jet::Value> NutrientValues(jet::Database& database, const TechCard& card,
                                       TechCardForm form,
                                       const std::vector<CardVitamin>& vitamins) {
    std::vector<jet::Value> values(card.nutrients.begin(), card.nutrients.begin() + kBaseNutrients);
    if (form == TechCardForm::Editions12) {
        values.insert(values.end(), card.nutrients.begin() + kBaseNutrients, card.nutrients.end());
    } else if (form == TechCardForm::Editions34) {
        for (jet::Value& amount : CardVitaminAmounts(database, card.id, vitamins)) {
            values.push_back(std::move(amount));
        }
    }
    return values;
}

// The text's lines as typed, empty ones left out, a long one cut at blanks into pieces that a
// row of `width` characters shows whole; at least one piece.
QStringList TextPieces(const QString& text, double width) {
    const int most = std::max(1, static_cast<int>(width) * kMostLinesPerRow);
    QStringList pieces;
    for (QString line : text.split(QLatin1Char('\n'))) {
        line.remove(QLatin1Char('\r'));
        line = line.trimmed();
        while (line.size() > most) {
            int cut = line.lastIndexOf(QLatin1Char(' '), most);
            if (cut <= 0) {
                cut = most;
            }
            pieces.append(line.left(cut).trimmed());
            line = line.mid(cut).trimmed();
        }
        if (!line.isEmpty()) {
            pieces.append(line);
        }
    }
    if (pieces.isEmpty()) {
        pieces.append(QString());
    }
    return pieces;
}

// A text in merged rows from `row`, one piece a row, each row as high as its text needs.
void WriteText(const sheet::Worksheet& ws, int row, const QStringList& pieces, int lastColumn,
               double width) {
    for (const QString& piece : pieces) {
        ws.Range(row, 1, row, lastColumn).Merge();
        ws.Cells(row, 1).setCellValue(sheet::CellValue::Text(piece));
        const int lines = std::max(1, paper::WrappedLines(ws.Range(row, 1, row, lastColumn))
                                          .value_or(std::ceil(piece.size() / width)));
        ws.Rows(row).setRowHeight(lines * kLineHeight);
        ++row;
    }
}

// Gives each row without a height of its own the height of a line of the card's text, as the
// office programs make such a row, so its pages break where they are laid out here. (The
// template's rows of larger text have heights of their own.)
void SetLineHeights(sheet::Worksheet ws) {
    ws.FitRowsToText();
    const int last = ws.LastCell().row();
    const double unset = ws.Rows(last + 1).rowHeight();
    for (int row = 1; row <= last; ++row) {
        if (ws.Rows(row).rowHeight() == unset && !ws.Rows(row).hidden()) {
            ws.Rows(row).setRowHeight(kLineHeight);
        }
    }
}

// A portion the recipe is given for: its caption and its grams.
struct Portion {
    QString caption;
    double grams = 0;
};

// The card's columns once the portions side by side are known: the recipe's, the chemistry's
// tables (a table's nutrients at most as many as the recipe's columns, ten at least) and the
// widest.
struct CardColumns {
    int recipeLast = 0;
    int tables = 1;
    int perTable = 0;
    int chemistryLast = 0;
    int last = 0;
};

CardColumns ColumnsFor(int portionsAcross, int nutrients) {
    CardColumns columns;
    columns.recipeLast = 1 + kPortionColumns * portionsAcross;
    const int most = std::max(kMostNutrientsAcross, columns.recipeLast - 1);
    columns.tables = (nutrients + most - 1) / most;
    columns.perTable = (nutrients + columns.tables - 1) / columns.tables;
    columns.chemistryLast = 1 + columns.perTable;
    columns.last = std::max(columns.recipeLast, columns.chemistryLast);
    return columns;
}

std::optional<double> Scaled(const jet::Value& per100g, double grams) {
    if (per100g.isNull()) {
        return std::nullopt;
    }
    return per100g.toDouble() * grams / 100.0;
}

class CardSheet {
public:
    CardSheet(jet::Database& database, sheet::Workbook& book, const sheet::Worksheet& ws,
              TechCardForm form)
        : database_(database), book_(book), ws_(ws), form_(form) {}

    // `portions` the recipe's columns, `outputs` the chemistry's rows after the one per 100 g.
    void Fill(const TechCard& card, const std::vector<Portion>& portions,
              const std::vector<EaterOutput>& outputs, const QStringList& extraHeadings,
              const std::vector<jet::Value>& nutrients) {
        QStringList headings;
        for (int c = 2; c <= kTemplateColumns; ++c) {
            headings.append(ws_.Cells(kChemistryHeadingRow, c).text());
        }
        headings.append(extraHeadings);
        const int nutrientCount = static_cast<int>(headings.size());
        // The portions stand side by side as far as the card stays one readable page across;
        // more continue in recipe tables under the first, each naming its lines, so that no
        // portion's figures print on a page without them and the head stays whole.
        const int portionCount = static_cast<int>(portions.size());
        int across = portionCount;
        while (across > 1 &&
               !paper::PrintsOnePageAcrossReadably(ws_, ColumnsFor(across, nutrientCount).last)) {
            --across;
        }
        const int recipeTables = (portionCount + across - 1) / across;
        const int perRecipe = (portionCount + recipeTables - 1) / recipeTables;
        const CardColumns columns = ColumnsFor(perRecipe, nutrientCount);
        const int tables = columns.tables;
        const int perTable = columns.perTable;
        const int lastColumn = columns.last;
        const double width = kNameWidth + kFigureWidth * (lastColumn - 1);
        AddColumns(perRecipe, columns.chemistryLast, lastColumn);
        paper::LayAcross(ws_, {lastColumn, 0, {}});

        // Rows from the bottom up, so the template's rows above stay where they are.
        const bool organoleptic = form_ != TechCardForm::Other;
        const QStringList organolepticText = TextPieces(card.organoleptic, width);
        if (organoleptic) {
            ExtendDataRows(ws_, kOrganolepticRow, static_cast<int>(organolepticText.size()));
        } else {
            ws_.Rows(kOrganolepticFirstRow, kOrganolepticRow).Delete();
        }
        const QStringList technology = TextPieces(card.technology, width);
        ExtendDataRows(ws_, kTechnologyRow, static_cast<int>(technology.size()));
        // Each further chemistry table: a blank row, its heading and its rows.
        const int chemistryRows = 1 + static_cast<int>(outputs.size());
        const int tableStep = chemistryRows + 2;
        const int further = (tables - 1) * tableStep;
        if (further > 0) {
            ws_.Rows(kChemistryRow + 2, kChemistryRow + 1 + further).Insert();
        }
        ExtendDataRows(ws_, kChemistryRow, chemistryRows);
        const int lines = std::max(1, static_cast<int>(card.lines.size()));
        ExtendDataRows(ws_, kLineRow, lines);
        // Each further recipe table: a blank row, then the first one's heading, lines and output.
        const int outputRow = kOutputRow + lines - 1;
        const int recipeRows = outputRow - kRecipeHeadingRow + 1;
        const int recipeStep = recipeRows + 1;
        const int furtherRecipe = (recipeTables - 1) * recipeStep;
        if (furtherRecipe > 0) {
            ws_.Rows(outputRow + 2, outputRow + 1 + furtherRecipe).Insert();
        }

        // How far the rows under each extended part moved.
        const int below = lines - 1 + furtherRecipe;
        const int shifted = below + chemistryRows - 1 + further;
        const int chemistryHeadingRow = kChemistryHeadingRow + below;
        const int technologyRow = kTechnologyRow + shifted;
        const int afterTechnology = shifted + static_cast<int>(technology.size()) - 1;
        int signatureRow = kSignatureRow + afterTechnology;
        if (organoleptic) {
            WriteText(ws_, kOrganolepticRow + afterTechnology, organolepticText, lastColumn, width);
            signatureRow += static_cast<int>(organolepticText.size()) - 1;
        } else {
            signatureRow -= kOrganolepticRow - kOrganolepticFirstRow + 1;
        }

        WriteParticulars(card);
        std::vector<int> recipeTops;
        for (int t = recipeTables - 1; t >= 0; --t) {
            const auto from = portions.begin() + t * perRecipe;
            const std::vector<Portion> own(
                from, from + std::min(perRecipe, portionCount - t * perRecipe));
            const int top = kRecipeHeadingRow + t * recipeStep;
            const int right = 1 + kPortionColumns * static_cast<int>(own.size());
            if (t > 0) {
                ws_.Range(kRecipeHeadingRow, 1, outputRow, right).CopyTo(ws_.Cells(top, 1));
                recipeTops.insert(recipeTops.begin(), top);
            }
            WriteRecipe(card, own, top, top + recipeRows - 1, right);
            FrameTable(book_, ws_, top, 1, top + recipeRows - 1, right);
        }
        const int lastTableRow = chemistryHeadingRow + (tables - 1) * tableStep;
        for (int t = tables - 1; t >= 0; --t) {
            const int first = t * perTable;
            const int count = std::min(perTable, static_cast<int>(headings.size()) - first);
            const int headingRow = chemistryHeadingRow + t * tableStep;
            if (t > 0) {
                ws_.Range(chemistryHeadingRow, 1, chemistryHeadingRow + chemistryRows, 1 + count)
                    .CopyTo(ws_.Cells(headingRow, 1));
                ws_.Rows(headingRow).setRowHeight(ws_.Rows(chemistryHeadingRow).rowHeight());
            }
            const std::size_t from = std::min(nutrients.size(), std::size_t(first));
            const std::size_t to = std::min(nutrients.size(), std::size_t(first + count));
            WriteChemistry(headingRow, chemistryRows, outputs, headings.mid(first, count),
                           {nutrients.begin() + from, nutrients.begin() + to});
        }
        WriteText(ws_, technologyRow, technology, lastColumn, width);
        WriteSignatures(database_, ws_, signatureRow,
                        {{QStringLiteral("Ответственный за оформление"), Signatory::Cook}});
        SetLineHeights(ws_);
        // A card prints on one page where it stays readable there; else each further recipe
        // table keeps to a page, and the signature stands with the last chemistry table, or
        // where the texts are longer than a page, with the last section or at least its last line.
        paper::RowParts down;
        down.onePageWhereReadable = true;
        for (int top : recipeTops) {
            down.keptTogether.emplace_back(top, top + recipeRows - 1);
        }
        const int lastSection =
            organoleptic ? kOrganolepticRow - 1 + afterTechnology : technologyRow - 1;
        down.endFrom = {lastTableRow, lastSection, signatureRow - 2};
        down.end = signatureRow;
        paper::LayDown(ws_, lastColumn, down);
    }

private:
    // The template's portion columns for each further portion of `across` side by side, its
    // last nutrient column up to `chemistryLast`, and the headings' merges as wide as the widest
    // table.
    void AddColumns(int across, int chemistryLast, int lastColumn) {
        const sheet::Range portion =
            ws_.Range(kRecipeHeadingRow, 2, kOutputRow, 1 + kPortionColumns);
        for (int p = 1; p < across; ++p) {
            portion.CopyTo(ws_.Cells(kRecipeHeadingRow, 2 + kPortionColumns * p));
        }
        const sheet::Range nutrient =
            ws_.Range(kChemistryHeadingRow, kTemplateColumns, kChemistryRow, kTemplateColumns);
        for (int column = kTemplateColumns + 1; column <= chemistryLast; ++column) {
            nutrient.CopyTo(ws_.Cells(kChemistryHeadingRow, column));
        }
        for (int row : {kTitleRow, kInstitutionRow, kApprovalRow, kDishRow, kRecipeNumberRow,
                        kCollectionRow}) {
            ws_.Range(row, 1, row, lastColumn).Merge();
        }
    }

    void WriteParticulars(const TechCard& card) {
        WriteFormHeading(database_, ws_, QStringLiteral("ТЕХНОЛОГИЧЕСКАЯ КАРТА № ") + card.number,
                         QString());
        const auto text = [&](int row, const QString& value) {
            ws_.Cells(row, 1).setCellValue(sheet::CellValue::Text(value));
        };
        text(kApprovalRow, QStringLiteral("УТВЕРЖДАЮ\nРуководитель ________ ") +
                               SignatoryName(database_, Signatory::Head));
        text(kDishRow, QStringLiteral("Наименование изделия: ") + card.name);
        text(kRecipeNumberRow, QStringLiteral("Номер рецептуры: ") + card.recipeNumber);
        text(kCollectionRow, QStringLiteral("Наименование сборника рецептур: ") + card.collection);
    }

    // A recipe table in rows `top` to `outputRow` and columns 1 to `right`: the portions'
    // captions over their lines and the output of each.
    void WriteRecipe(const TechCard& card, const std::vector<Portion>& portions, int top,
                     int outputRow, int right) {
        for (std::size_t p = 0; p < portions.size(); ++p) {
            ws_.Cells(top, 2 + kPortionColumns * static_cast<int>(p))
                .setCellValue(sheet::CellValue::Text(portions[p].caption));
        }
        int row = top + kLineRow - kRecipeHeadingRow;
        for (const TechCardLine& line : card.lines) {
            if (line.kind == TechCardLine::Kind::Comment) {
                ws_.Range(row, 1, row, right).Merge();
                ws_.Cells(row, 1).setCellValue(sheet::CellValue::Text(line.name));
                ws_.Cells(row, 1).setHorizontalAlignment(sheet::HAlign::Left);
                ++row;
                continue;
            }
            ws_.Cells(row, 1).setCellValue(sheet::CellValue::Text(
                (line.variant ? QStringLiteral("или ") : QString()) + line.name));
            for (std::size_t p = 0; p < portions.size(); ++p) {
                // The card keeps grams per 100 g of the dish.
                const double brutto = line.brutto * portions[p].grams / 100.0;
                const double netto = line.netto * portions[p].grams / 100.0;
                const int column = 2 + kPortionColumns * static_cast<int>(p);
                SetRounded(ws_.Cells(row, column), brutto, kGramDecimals);
                SetRounded(ws_.Cells(row, column + 1), netto, kGramDecimals);
                SetRounded(ws_.Cells(row, column + 2), brutto * kPortionsCounted / 1000.0,
                           kKilogramDecimals);
                SetRounded(ws_.Cells(row, column + 3), netto * kPortionsCounted / 1000.0,
                           kKilogramDecimals);
            }
            ++row;
        }
        for (std::size_t p = 0; p < portions.size(); ++p) {
            const int column = 2 + kPortionColumns * static_cast<int>(p);
            const double grams = portions[p].grams;
            SetRounded(ws_.Cells(outputRow, column), grams, kGramDecimals);
            SetRounded(ws_.Cells(outputRow, column + 2), grams * kPortionsCounted / 1000.0,
                       kKilogramDecimals);
        }
    }

    // A chemistry table under `headingRow`: the nutrients' `headings` over their `values` per
    // 100 g, a row per 100 g and per output.
    void WriteChemistry(int headingRow, int rows, const std::vector<EaterOutput>& outputs,
                        const QStringList& headings, const std::vector<jet::Value>& values) {
        const int row = headingRow + 1;
        for (int n = 0; n < headings.size(); ++n) {
            ws_.Cells(headingRow, 2 + n).setCellValue(sheet::CellValue::Text(headings[n]));
        }
        for (int r = 0; r < rows; ++r) {
            const double grams = r == 0 ? 100.0 : outputs[r - 1].grams;
            ws_.Cells(row + r, 1)
                .setCellValue(sheet::CellValue::Text(r == 0 ? QStringLiteral("На 100 г")
                                                            : EaterOutputCaption(outputs[r - 1])));
            for (std::size_t n = 0; n < values.size(); ++n) {
                SetRounded(ws_.Cells(row + r, 2 + static_cast<int>(n)), Scaled(values[n], grams),
                           kNutrientDecimals);
            }
        }
        FrameTable(book_, ws_, headingRow, 1, row + rows - 1,
                   1 + static_cast<int>(headings.size()));
    }

    jet::Database& database_;
    sheet::Workbook& book_;
    sheet::Worksheet ws_;
    TechCardForm form_;
};

// The recipe's portions: one per active type of eaters with an output, or one of 100 g.
std::vector<Portion> PortionsOf(const std::vector<EaterOutput>& outputs) {
    std::vector<Portion> portions;
    for (const EaterOutput& output : outputs) {
        portions.push_back({EaterOutputCaption(output), output.grams});
    }
    if (portions.empty()) {
        portions.push_back(
            {QStringLiteral("Выход ") + FigureText(kDefaultPortion) + QStringLiteral(" г"),
             kDefaultPortion});
    }
    return portions;
}

QString PlannedDayName(jet::Database& database, std::int32_t dayId) {
    jet::Recordset rows =
        database.OpenRecordset(QStringLiteral("select dname from days where id=?"),
                               std::vector<jet::Value>{dayId}, jet::RecordsetType::Snapshot);
    return rows.EOF_() ? QString() : rows.value(QStringLiteral("dname")).toString().trimmed();
}

}  // namespace

TechCardForm TechCardFormOf(int argument) {
    switch (argument) {
        case 0:
            return TechCardForm::Editions12;
        case 1:
            return TechCardForm::Editions34;
        default:
            return TechCardForm::Other;
    }
}

FormFill FillTechCards(jet::Database& database, sheet::Workbook& book,
                       const std::vector<std::int32_t>& cardIds, TechCardForm form,
                       std::int32_t dayId) {
    std::vector<TechCard> cards;
    for (std::int32_t id : CardsOnceEach(cardIds)) {
        if (std::optional<TechCard> card = ReadTechCard(database, id)) {
            cards.push_back(std::move(*card));
        }
    }
    if (cards.empty()) {
        return FormFill::Refused(kNoDataToPrint);
    }
    QStringList names;
    for (const TechCard& card : cards) {
        names.append(card.number.isEmpty() ? QStringLiteral("ТК")
                                           : QStringLiteral("ТК ") + card.number);
    }
    const std::vector<sheet::Worksheet> sheets = SheetsNamed(book, names);
    const std::vector<CardVitamin> vitamins =
        form == TechCardForm::Editions34 ? CardVitamins(database) : std::vector<CardVitamin>();
    const QStringList extraHeadings = ExtraNutrientHeadings(form, vitamins);
    for (std::size_t i = 0; i < cards.size(); ++i) {
        const TechCard& card = cards[i];
        const std::vector<EaterOutput> outputs = CardEaterOutputs(database, card.id);
        // The default layout shows the nutrients per 100 g alone.
        const std::vector<EaterOutput> chemistryOutputs =
            form == TechCardForm::Other ? std::vector<EaterOutput>() : outputs;
        CardSheet(database, book, sheets[i], form)
            .Fill(card, PortionsOf(outputs), chemistryOutputs, extraHeadings,
                  NutrientValues(database, card, form, vitamins));
    }
    sheets.front().Cells(1, 1).Select();
    if (cards.size() == 1) {
        return FormFill::Saved(QStringLiteral("Технологическая карта ") + cards.front().name);
    }
    const QString day = PlannedDayName(database, dayId);
    return FormFill::Saved(day.isEmpty() ? kTechCards : kTechCards + QLatin1Char(' ') + day);
}
