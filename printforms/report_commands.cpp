#include "printforms/report_commands.h"

#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/query_helpers.h"
#include "printforms/accumulative_statements.h"
#include "printforms/chemistry_report.h"
#include "printforms/cumulative_statement.h"
#include "printforms/eater_day_reports.h"
#include "printforms/goods_book.h"
#include "printforms/goods_movement.h"
#include "printforms/ration_control.h"
#include "printforms/report_print.h"
#include "printforms/report_questions.h"
#include "printforms/sanitary_journals.h"
#include "printforms/stock_on_date.h"
#include "printforms/store_statements.h"
#include "printforms/supplier_card.h"
#include "printforms/transfer_note.h"

namespace {

const ReportSignature kStorekeeper{QStringLiteral("Кладовщик"), Signatory::Storekeeper};
const ReportSignature kAccountant{QStringLiteral("Бухгалтер"), Signatory::Accountant};

QString FileStore(jet::Database& database, std::int32_t storeId) {
    return storeId == 0 ? QStringLiteral("все склады") : StoreName(database, storeId);
}

// Registers a report whose questions are asked under its caption.
void RegisterReport(const QString& caption, MenuCommand command) {
    RegisterMenuCommand(caption, [caption, command = std::move(command)](int argument) {
        struct AskingCaption {
            explicit AskingCaption(const QString& text) { ReportDialogs().caption = text; }
            ~AskingCaption() { ReportDialogs().caption.clear(); }
        } asking(caption);
        command(argument);
    });
}

// The text of the item `id` of `items`.
QString ChoiceText(const std::vector<ChoiceListItem>& items, std::int32_t id) {
    QString text;
    for (const ChoiceListItem& item : items) {
        if (item.id == id) {
            text = item.text;
        }
    }
    return text;
}

// The caption with the weight the report counts.
QString WeightTitle(const QString& caption, bool brutto) {
    return caption + (brutto ? QStringLiteral(" (брутто)") : QStringLiteral(" (нетто)"));
}

// The report's template: the one of the older sanitary rules unless the recent norms are asked.
QString NormsTemplate(const QString& caption, bool recent) {
    return recent ? caption : caption + QStringLiteral(" СанПиН 2.4.1.3049-13");
}

// The answer's product; none for all products.
std::optional<std::int32_t> ChosenProduct(const StoreProductAnswer& answer) {
    return answer.productId == 0 ? std::nullopt : std::optional<std::int32_t>(answer.productId);
}

// The frame of a report over a period of one store, signed by the storekeeper and the
// accountant.
ReportFrame StorePeriodFrame(jet::Database& database, const QString& name, const QString& title,
                             const StoreProductAnswer& answer) {
    const QString period = PeriodText(answer.start, answer.end);
    return {name, title, period + QStringLiteral(", ") + StoreText(database, answer.storeId),
            title + QLatin1Char(' ') + StoreName(database, answer.storeId) + QLatin1Char(' ') +
                period,
            {kStorekeeper, kAccountant}};
}

void RegisterStatement(const QString& caption, bool okud) {
    RegisterReport(caption, [caption, okud](int) {
        const auto answer = ReportDialogs().askStatement();
        if (!answer) {
            return;
        }
        jet::Database& database = AppDatabase();
        StatementRequest request{answer->start, answer->end, {}, {}, answer->quantities,
                                 answer->sums};
        if (answer->storeId != 0) {
            request.storeId = answer->storeId;
        }
        ReportFrame frame;
        frame.name = caption;
        frame.title = okud ? QString() : caption;
        frame.parameters = (okud ? QStringLiteral("за период ") : QString()) +
                           PeriodText(answer->start, answer->end) + QStringLiteral(", ") +
                           StoreText(database, answer->storeId);
        frame.fileName = caption + QLatin1Char(' ') + FileStore(database, answer->storeId) +
                         QLatin1Char(' ') + PeriodText(answer->start, answer->end);
        frame.signatures = okud ? std::vector<ReportSignature>{{QStringLiteral("Исполнитель"),
                                                          Signatory::Accountant}}
                                : std::vector<ReportSignature>{kStorekeeper, kAccountant};
        PrintReport(database, frame, [&](sheet::Workbook& book, sheet::Worksheet ws) {
            return okud ? FillOkudTurnover(database, ws, book, request)
                        : FillTurnoverStatement(database, ws, book, request);
        });
    });
}

void RegisterAccumulative(const QString& caption, bool expense) {
    RegisterReport(caption, [caption, expense](int) {
        const auto answer = ReportDialogs().askStoreProduct();
        if (!answer) {
            return;
        }
        jet::Database& database = AppDatabase();
        const AccumulativeRequest request{answer->start, answer->end, answer->storeId,
                                          ChosenProduct(*answer), expense};
        PrintReportSheets(database, StorePeriodFrame(database, caption, caption, *answer),
                          [&](sheet::Workbook& book) {
                              return FillAccumulativeStatement(database, book, request);
                          });
    });
}

using PeriodFill = int (*)(jet::Database&, sheet::Worksheet, sheet::Workbook&, const QDate&,
                           const QDate&);

// A report over a period of every store with signatures `signatures`, titled `title` (empty
// keeps the title of the template).
void RegisterPeriodReport(const QString& caption, const QString& title, PeriodFill fill,
                          const std::vector<ReportSignature>& signatures) {
    RegisterReport(caption, [caption, title, fill, signatures](int) {
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString when = PeriodText(period->start, period->end);
        PrintReport(database, {caption, title, when, caption + QLatin1Char(' ') + when, signatures},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return fill(database, ws, book, period->start, period->end);
                    });
    });
}

}  // namespace

void RegisterReportCommands() {
    RegisterReport(QStringLiteral("Книга учета материальных ценностей"), [](int) {
        const auto answer = ReportDialogs().askStoreProduct();
        if (!answer) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Книга учета материальных ценностей");
        PrintReport(database, StorePeriodFrame(database, caption, caption, *answer),
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillGoodsBook(database, book, ws, answer->start, answer->end,
                                             answer->storeId, ChosenProduct(*answer));
                    });
    });
    for (const bool running : {false, true}) {
        const QString caption = running
                                    ? QStringLiteral("Накопительная ведомость нарастающим итогом")
                                    : QStringLiteral("Накопительная ведомость");
        RegisterReport(caption, [running](int argument) {
            const auto answer = ReportDialogs().askStoreProduct();
            if (!answer) {
                return;
            }
            jet::Database& database = AppDatabase();
            CumulativeRequest request;
            request.start = answer->start;
            request.end = answer->end;
            request.storeId = answer->storeId;
            request.productId = ChosenProduct(*answer);
            request.expense = (argument & menu_argument::kExpense) != 0;
            request.running = running;
            const QString title =
                QStringLiteral("Накопительная ведомость ") +
                (request.expense ? QStringLiteral("расхода") : QStringLiteral("прихода")) +
                QStringLiteral(" продуктов") +
                (running ? QStringLiteral(" нарастающим итогом") : QString());
            PrintReportSheets(database,
                              StorePeriodFrame(database, QStringLiteral("Накопительная ведомость"),
                                               title, *answer),
                              [&](sheet::Workbook& book) {
                                  return FillCumulativeStatement(database, book, request);
                              });
        });
    }
    RegisterReport(QStringLiteral("Ведомость контроля за рационом питания"), [](int argument) {
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Ведомость контроля за рационом питания");
        const bool brutto = (argument & menu_argument::kBrutto) != 0;
        const bool recent = (argument & menu_argument::kRecentNorms) != 0;
        const QString title = WeightTitle(caption, brutto);
        const QString when = PeriodText(period->start, period->end);
        PrintReportSheets(database,
                          {NormsTemplate(caption, recent), title, QString(), title + QLatin1Char(' ') + when,
                           {{QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}}},
                          [&](sheet::Workbook& book) {
                              return FillRationControl(database, book, period->start, period->end,
                                                       brutto, recent);
                          });
    });
    RegisterReport(QStringLiteral("Отчет о химическом составе"), [](int argument) {
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Отчет о химическом составе");
        const bool brutto = (argument & menu_argument::kBrutto) != 0;
        const QString title = WeightTitle(caption, brutto);
        const QString when = PeriodText(period->start, period->end);
        PrintReportSheets(database,
                          {caption, title, when, title + QLatin1Char(' ') + when,
                           {{QStringLiteral("Врач (диетсестра)"), Signatory::Doctor}}},
                          [&](sheet::Workbook& book) {
                              return FillChemistryReport(database, book, period->start,
                                                         period->end, brutto);
                          });
    });
    // The sanitary journals are titled by the rules' own names, which their templates hold.
    RegisterPeriodReport(QStringLiteral("Бракераж готовой продукции"), QString(), FillDishJournal,
                         {});
    RegisterReport(QStringLiteral("Бракераж пищевых продуктов"), [](int argument) {
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Бракераж пищевых продуктов");
        const bool recent = (argument & menu_argument::kRecentNorms) != 0;
        const QString when = PeriodText(period->start, period->end);
        PrintReport(database,
                    {NormsTemplate(caption, recent),
                     QString(),
                     when,
                     caption + QLatin1Char(' ') + when,
                     {}},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillProductJournal(database, ws, book, period->start, period->end,
                                                  recent);
                    });
    });
    RegisterPeriodReport(QStringLiteral("Отчет по детодням"), QStringLiteral("Отчет по детодням"),
                         FillEaterDays, {kAccountant});
    const QString costDeviation =
        QStringLiteral("Анализ отклонения фактической себестоимости детодня от плана");
    RegisterPeriodReport(costDeviation, costDeviation, FillEaterDayCostDeviation, {kAccountant});
    RegisterAccumulative(QStringLiteral("Накопительная ведомость расхода (ОКУД 0504038)"), true);
    RegisterAccumulative(QStringLiteral("Накопительная ведомость прихода (ОКУД 0504037)"), false);
    RegisterStatement(QStringLiteral("Оборотно-сальдовая ведомость"), false);
    RegisterStatement(QStringLiteral("Оборотно-сальдовая ведомость (ОКУД 0504035)"), true);

    RegisterReport(QStringLiteral("Оборотно-сальдовая ведомость по поставщикам"), [](int) {
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Оборотно-сальдовая ведомость по поставщикам");
        StatementRequest request;
        request.start = period->start;
        request.end = period->end;
        PrintReport(database,
                    {caption, caption, PeriodText(period->start, period->end),
                     caption + QLatin1Char(' ') + PeriodText(period->start, period->end),
                     {kStorekeeper, kAccountant}},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillSupplierTurnover(database, ws, book, request);
                    });
    });

    RegisterReport(
        QStringLiteral("Ведомость учета остатков продуктов и товаров на складе"), [](int) {
            const auto answer = ReportDialogs().askStoreProduct();
            if (!answer) {
                return;
            }
            jet::Database& database = AppDatabase();
            const QString caption =
                QStringLiteral("Ведомость учета остатков продуктов и товаров на складе");
            StatementRequest request;
            request.start = answer->start;
            request.end = answer->end;
            request.storeId = answer->storeId;
            request.productId = ChosenProduct(*answer);
            PrintReport(database, StorePeriodFrame(database, caption, caption, *answer),
                        [&](sheet::Workbook& book, sheet::Worksheet ws) {
                            return FillStockRecord(database, ws, book, request);
                        });
        });

    for (const bool inventory : {true, false}) {
        const QString caption = inventory ? QStringLiteral("Инвентаризационная ведомость")
                                          : QStringLiteral("Сличительная ведомость");
        RegisterReport(caption, [caption, inventory](int) {
            const auto answer = ReportDialogs().askStoreDate();
            if (!answer) {
                return;
            }
            jet::Database& database = AppDatabase();
            const StockOnDateRequest request{answer->storeId, answer->date};
            const QString date = answer->date.toString(QStringLiteral("dd.MM.yyyy"));
            std::vector<ReportSignature> signatures{kStorekeeper, kAccountant};
            if (inventory) {
                signatures = {
                    {QStringLiteral("Все документы о приходе и расходе ценностей сданы в "
                                    "бухгалтерию, ценности, поступившие на мою ответственность, "
                                    "оприходованы, выбывшие списаны в расход. Кладовщик"),
                     Signatory::Storekeeper},
                    {QStringLiteral("Председатель комиссии"), std::nullopt},
                    {QStringLiteral("Член комиссии"), std::nullopt},
                    {QStringLiteral("Член комиссии"), std::nullopt},
                    {QStringLiteral("Материально ответственное лицо"), Signatory::Responsible},
                };
            }
            // Titled by the unified forms' own names, which their templates hold.
            PrintReport(database,
                        {caption, QString(),
                         QStringLiteral("на ") + date + QStringLiteral(", ") +
                             StoreText(database, answer->storeId),
                         caption + QLatin1Char(' ') + StoreName(database, answer->storeId) +
                             QStringLiteral(" на ") + date,
                         signatures},
                        [&](sheet::Workbook& book, sheet::Worksheet ws) {
                            return inventory ? FillInventoryList(database, ws, book, request)
                                             : FillComparisonStatement(database, ws, book, request);
                        });
        });
    }

    RegisterReport(
        QStringLiteral("Накладная на внутреннее перемещение, передачу товаров"), [](int) {
            jet::Database& database = AppDatabase();
            const QString caption =
                QStringLiteral("Накладная на внутреннее перемещение, передачу товаров");
            const auto documents = ApprovedExpenseDocuments(database);
            if (documents.empty()) {
                ui::MsgBox(QStringLiteral("Нет данных для печати."), ui::Icon::Information);
                return;
            }
            const auto chosen =
                ReportDialogs().askChoice(QStringLiteral("Выберите документ расхода"), documents);
            if (!chosen) {
                return;
            }
            const QString number = ChoiceText(documents, *chosen);
            PrintReport(database,
                        {caption, caption, number, caption + QLatin1Char(' ') + number,
                         {{QStringLiteral("Отпустил"), Signatory::Storekeeper},
                          {QStringLiteral("Получил"), Signatory::Cook}}},
                        [&](sheet::Workbook& book, sheet::Worksheet ws) {
                            return FillTransferNote(database, ws, book, *chosen);
                        });
        });

    RegisterReport(QStringLiteral("Карточка поставщика"), [](int) {
        jet::Database& database = AppDatabase();
        const QString caption = QStringLiteral("Карточка поставщика");
        const auto suppliers = SupplierItems(database);
        if (suppliers.empty()) {
            ui::MsgBox(QStringLiteral("Нет данных для печати."), ui::Icon::Information);
            return;
        }
        const auto chosen = ReportDialogs().askChoice(QStringLiteral("Выберите поставщика"), suppliers);
        if (!chosen) {
            return;
        }
        const auto period = ReportDialogs().askPeriod();
        if (!period) {
            return;
        }
        const QString name = ChoiceText(suppliers, *chosen);
        const QString when = PeriodText(period->start, period->end);
        PrintReport(database, {caption, caption, name + QLatin1Char(' ') + when,
                               caption + QLatin1Char(' ') + name + QLatin1Char(' ') + when, {}},
                    [&](sheet::Workbook& book, sheet::Worksheet ws) {
                        return FillSupplierCard(database, ws, book, *chosen, period->start,
                                                period->end);
                    });
    });
}
