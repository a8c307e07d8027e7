#include "analysis/frm_rashod.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>

#include "analysis/analysis_commands.h"
#include "analysis/analysis_period.h"
#include "analysis/analysis_printout.h"
#include "analysis/day_menu_expense.h"
#include "analysis/day_menu_expense_document.h"
#include "analysis/energy_analysis.h"
#include "analysis/frm_par_analiz.h"
#include "analysis/norms_analysis.h"
#include "analysis/norms_detail.h"
#include "analysis/plan_quantities.h"
#include "analysis/product_dishes.h"
#include "analysis/repeat_lists.h"
#include "common/app_database.h"
#include "common/child_activation.h"
#include "common/command_barrier.h"
#include "common/guarded_connect.h"
#include "common/main_window_port.h"
#include "common/menu_commands.h"
#include "common/menu_type_names.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/window_opener.h"
#include "store/store_document_editor.h"

namespace {

ListColumn Column(const char* caption, int divisor, int minTwips, ListColumnAlignment alignment,
                  const char* field) {
    return {QString::fromUtf8(caption), divisor, minTwips, alignment, QString::fromUtf8(field),
            std::nullopt};
}

// Element 0 of every layout: the empty item text, of no width.
const ListColumn kItemColumn{};

ListColumnLayout NormsColumns() {
    return {kItemColumn, Column("Продукт", 3, 2000, kAlignLeft, "pp"),
            Column("План, г", 8, 1000, kAlignCenter, "plan"),
            Column("Норма, г", 8, 1000, kAlignCenter, "norm"),
            Column("Отклонение, +/-", 8, 900, kAlignCenter, "otklRazn"),
            Column("План к норме, %", 8, 1000, kAlignCenter, "otkl")};
}

ListColumnLayout DayMenuExpenseColumns() {
    return {kItemColumn, Column("Продукт", 4, 2000, kAlignLeft, "pname"),
            Column("Тип довольствующихся", 8, 1000, kAlignLeft, "shname"),
            Column("Необходимое количество по типу", 5, 1000, kAlignLeft, "kolgr"),
            Column("Необходимое количество, всего", 5, 1000, kAlignLeft, "kol"),
            Column("Остаток на складе", 6, 1000, kAlignLeft, "os"),
            Column("id", 0, 0, kAlignRight, "id")};
}

ListColumnLayout EnergyColumns() {
    return {kItemColumn, Column("Прием пищи", 4, 2000, kAlignLeft, "ename"),
            Column("План, %", 5, 1000, kAlignCenter, "prozz"),
            Column("Норма, %", 5, 1000, kAlignCenter, "norma")};
}

void ShowRows(QTreeWidget* list, const AnalysisRows& rows) {
    list->clear();
    const QBrush red(QColor(255, 0, 0));
    const QBrush highlight = list->palette().brush(QPalette::Active, QPalette::Highlight);
    QList<QTreeWidgetItem*> items;
    for (const AnalysisRow& row : rows) {
        auto* item = new QTreeWidgetItem;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const AnalysisCell& cell = row.cells[i];
            const int column = static_cast<int>(i);
            item->setText(column, cell.text);
            if (cell.bold) {
                QFont font = item->font(column);
                font.setBold(true);
                item->setFont(column, font);
            }
            if (cell.colour == CellColour::Red) {
                item->setForeground(column, red);
            } else if (cell.colour == CellColour::Highlight) {
                item->setForeground(column, highlight);
            }
        }
        items << item;
    }
    list->addTopLevelItems(items);
}

// The rows a list shows, read back for the printout.
AnalysisRows ShownRows(const QTreeWidget* list) {
    AnalysisRows rows;
    const QColor red(255, 0, 0);
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = list->topLevelItem(i);
        AnalysisRow row(list->columnCount() - 1);
        for (int column = 1; column < list->columnCount(); ++column) {
            AnalysisCell& cell = row.cells[static_cast<std::size_t>(column)];
            cell.text = item->text(column);
            cell.bold = item->font(column).bold();
            if (item->foreground(column).color() == red) {
                cell.colour = CellColour::Red;
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList CaptionTexts(const ListColumnLayout& layout) {
    QStringList captions;
    for (std::size_t i = 1; i < layout.size(); ++i) {
        captions << layout[i].caption;
    }
    return captions;
}

QString LastColumnText(const QTreeWidgetItem* item) {
    return item == nullptr ? QString() : item->text(item->columnCount() - 1);
}

std::int32_t IdText(const QString& text) {
    return static_cast<std::int32_t>(jet::Val(QLatin1Char('0') + text));
}

}  // namespace

frmRashod::frmRashod(std::int32_t leftOutPlanRowId, QWidget* parent)
    : QWidget(parent), leftOutPlanRowId_(leftOutPlanRowId) {
    setAttribute(Qt::WA_DeleteOnClose);
    mode_ = RefKind;
    activation_ = new ChildActivation(this, [this] { Form_Activate(); }, [] {});
    QString name = LookupValue(AppDatabase(),
                               QStringLiteral("select ") + MenuTypeNameSql() +
                                   QStringLiteral(" as ttname from type_menu where id=?"),
                               {jet::Value(CurrentMenuTypeId)}, QStringLiteral("ttname"))
                       .toString();
    name.remove(QLatin1Char('*'));
    const QString quoted = QLatin1Char('"') + name + QLatin1Char('"');
    switch (mode_) {
        case kNormsAnalysisMode:
            setWindowTitle(QStringLiteral("Анализ плана-меню ") + quoted +
                           QStringLiteral(" на соответствие нормам питания"));
            mainColumns_ = detailColumns_ = NormsColumns();
            break;
        case kEnergyAnalysisMode:
            setWindowTitle(
                QStringLiteral("Анализ распределения пищевых веществ и энергии плана-меню ") +
                quoted);
            mainColumns_ = detailColumns_ = EnergyColumns();
            break;
        case kRepeatsAnalysisMode:
            setWindowTitle(QStringLiteral("Анализ плана-меню ") + quoted +
                           QStringLiteral(" на повтор блюд в разрезе 3х дней"));
            mainColumns_ = {kItemColumn,
                            Column("№ карты/№ рецептуры", 6, 500, kAlignLeft, "numrec_number"),
                            Column("Блюдо", 2, 3000, kAlignLeft, "cname"),
                            Column("id", 0, 0, kAlignLeft, "id")};
            detailColumns_ = {kItemColumn, Column("Дни подачи", 4, 2000, kAlignLeft, "dname")};
            break;
        case kDayMenuExpenseMode:
            setWindowTitle(QStringLiteral("Расход продуктов питания"));
            mainColumns_ = DayMenuExpenseColumns();
            documentId_ = CurrentDocumentId;
            break;
        default:
            setWindowTitle(QStringLiteral("Анализ продуктов в разрезе блюд плана-меню ") + quoted);
            mainColumns_ = {kItemColumn, Column("Продукт", 1, 2000, kAlignLeft, "pname"),
                            Column("id", 0, 0, kAlignLeft, "pid")};
            detailColumns_ = {
                kItemColumn, Column("День", 7, 500, kAlignLeft, "dname"),
                Column("Основное блюдо № карты/№ рецептуры", 3, 3000, kAlignLeft,
                       "numrec_number"),
                Column("Вложенное блюдо № карты/№ рец.", 3, 3000, kAlignLeft,
                       "numrec_number_vloj"),
                Column("did", 0, 0, kAlignLeft, "did"), Column("cidpr", 0, 0, kAlignLeft, "cidpr"),
                Column("cid", 0, 0, kAlignLeft, "cid")};
            break;
    }
    BuildControls();
    if (mode_ == kNormsAnalysisMode) {
        FillAnalysisDayCombo();
    } else if (mode_ == kEnergyAnalysisMode) {
        const QSignalBlocker blocker(choice_);
        choice_->addItem(QStringLiteral("Калорийность"), 0);
        choice_->addItem(QStringLiteral("Белки"), 1);
        choice_->addItem(QStringLiteral("Жиры"), 2);
        choice_->addItem(QStringLiteral("Углеводы"), 3);
        choice_->setCurrentIndex(0);
        choice_->setToolTip(QStringLiteral("Выберите по какому фактору выполнить расчет"));
    }
    SetListViewColumns(list_, mainColumns_);
    SetListViewColumns(detail_, detailColumns_);
    list_->show();
    detail_->setVisible(mode_ != kDayMenuExpenseMode);
    resize(TwipsToPixels(12000, logicalDpiX()), TwipsToPixels(8500, logicalDpiY()));
    Form_Activate();
}

void frmRashod::BuildControls() {
    list_ = new QTreeWidget(this);
    detail_ = new QTreeWidget(this);
    for (QTreeWidget* tree : {list_, detail_}) {
        tree->setRootIsDecorated(false);
        tree->setAllColumnsShowFocus(true);
        tree->setUniformRowHeights(true);
    }
    choiceFrame_ = new QWidget(this);
    auto* choiceRow = new QHBoxLayout(choiceFrame_);
    choiceRow->setContentsMargins(0, 0, 0, 0);
    choice_ = new QComboBox(choiceFrame_);
    choice_->setMinimumWidth(TwipsToPixels(3825, logicalDpiX()));
    choiceRow->addWidget(choice_);
    choiceRow->addStretch();
    choiceFrame_->setVisible(mode_ == kNormsAnalysisMode || mode_ == kEnergyAnalysisMode);

    period_ = new QLabel(this);
    period_->setWordWrap(true);
    period_->setVisible(mode_ == kNormsAnalysisMode || mode_ == kEnergyAnalysisMode);
    parameters_ = new QPushButton(QStringLiteral("Параметры"), this);
    parameters_->setVisible(mode_ == kNormsAnalysisMode || mode_ == kEnergyAnalysisMode);
    ok_ = new QPushButton(QStringLiteral("OK"), this);
    cancel_ = new QPushButton(QStringLiteral("Отмена"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(period_, 1);
    buttons->addWidget(parameters_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);

    auto* layout = new QVBoxLayout(this);
    if (mode_ == kEnergyAnalysisMode) {
        layout->addWidget(choiceFrame_);
    }
    layout->addWidget(list_, 4);
    if (mode_ == kNormsAnalysisMode) {
        layout->addWidget(choiceFrame_);
    }
    layout->addWidget(detail_, 6);
    layout->addLayout(buttons);

    ConnectGuarded(ok_, &QPushButton::clicked, this, [this] {
        if (mode_ == kDayMenuExpenseMode) {
            OkDayMenuExpense();
        } else {
            close();
        }
    });
    ConnectGuarded(cancel_, &QPushButton::clicked, this, &QWidget::close);
    ConnectGuarded(parameters_, &QPushButton::clicked, this, [this] { OpenParameters(); });
    ConnectGuarded(choice_, &QComboBox::currentIndexChanged, this, [this] { ChoiceClicked(); });
    ConnectGuarded(list_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        MainListItemClick(item);
        ShowRowStatus();
    });
    ConnectGuarded(list_, &QTreeWidget::currentItemChanged, this, [this] { ShowRowStatus(); });
}

void frmRashod::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    activation_->connectToDocumentArea();
    ApplyColumnWidths();
}

void frmRashod::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ApplyColumnWidths();
}

void frmRashod::ApplyColumnWidths() {
    const int dpi = logicalDpiX() > 0 ? logicalDpiX() : 96;
    ApplyListColumnWidths(list_, mainColumns_, PixelsToTwips(list_->viewport()->width(), dpi));
    ApplyListColumnWidths(detail_, detailColumns_,
                          PixelsToTwips(detail_->viewport()->width(), dpi));
}

void frmRashod::closeEvent(QCloseEvent* event) {
    if (mode_ != kProductsAnalysisMode) {
        // Nothing may leave an event handler: a failure of the disk is told here, and the
        // window closes all the same.
        RunGuarded(windowTitle(),
                   [] { SkipAndLogErrors([] { DropNormsWorkTable(AppDatabase()); }); });
    }
    QWidget::closeEvent(event);
}

void frmRashod::Form_Activate() {
    // The activation that follows the opening within the same second has just been computed.
    const QTime now = QTime::currentTime();
    const QTime second(now.hour(), now.minute(), now.second());
    if (second == lastActivation_) {
        return;
    }
    if (mode_ == kNormsAnalysisMode || mode_ == kEnergyAnalysisMode) {
        parameters_->show();
        ShowAnalysisPeriod();
    }
    if (mode_ == kEnergyAnalysisMode) {
        CalcEnergyDistribution();
        SelectFirstRow();
    } else if (mode_ == kRepeatsAnalysisMode) {
        ListDishRepeats();
    } else {
        ref();
    }
    if (mode_ == kProductsAnalysisMode) {
        list_->setFocus();
    }
    const QTime end = QTime::currentTime();
    lastActivation_ = QTime(end.hour(), end.minute(), end.second());
}

template <typename Computation>
bool frmRashod::Compute(Computation&& computation) {
    try {
        computation();
        return true;
    } catch (const jet::Error& error) {
        LogSkippedError(error);
        ui::MsgBox(QStringLiteral("Извините, невозможно создать \"Анализ\", сообщите разработчику!"),
                   ui::Icon::Warning);
        return false;
    }
}

void frmRashod::ref() {
    if (mode_ == kNormsAnalysisMode) {
        RefreshNorms();
        return;
    }
    if (mode_ == kEnergyAnalysisMode) {
        CalcEnergyDistribution();
    }
    PickFromListFlag = false;
    if (mode_ == kDayMenuExpenseMode) {
        RefreshDayMenuExpense();
    }
    if (mode_ == kProductsAnalysisMode) {
        RefreshProducts();
    }
    SelectFirstRow();
}

void frmRashod::bPrint_Click() {
    QString templateName;
    if (mode_ == kNormsAnalysisMode) {
        if (ui::MsgBox(QStringLiteral("Печатать Анализ \"План-меню\"?"), ui::Icon::Question,
                       ui::Buttons::YesNo) != ui::Answer::Yes) {
            return;
        }
        templateName = QStringLiteral("Анализ плана-меню на соответствие нормам питания");
    } else if (mode_ == kEnergyAnalysisMode) {
        templateName = QStringLiteral("Анализ распределения пищевых веществ и энергии");
    } else {
        return;
    }
    AnalysisPrintout printout;
    printout.templateName = templateName;
    printout.title = windowTitle();
    printout.period = period_->text();
    printout.mainCaptions = CaptionTexts(mainColumns_);
    printout.main = ShownRows(list_);
    printout.detailHeading = choice_->currentText();
    printout.detailCaptions = CaptionTexts(detailColumns_);
    printout.detail = ShownRows(detail_);
    QString error;
    const QString path = WriteAnalysisPrintout(printout, &error);
    if (path.isEmpty()) {
        ui::MsgBox(error, ui::Icon::Warning);
        return;
    }
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Печатная форма анализа выполнена."));
}

void frmRashod::RefreshNorms() {
    bool done = false;
    if (!Compute([&] {
            if (CalcNormsAnalysis(AppDatabase(), CurrentMenuTypeId) == NormsOutcome::NoDays) {
                ui::MsgBox(QStringLiteral("Невозможно выполнить анализ, так как выбранное Вами "
                                          "план-меню не заполнено."),
                           ui::Icon::Warning);
                return;
            }
            ShowRows(list_, NormsListRows(AppDatabase(), CurrentMenuTypeId));
            done = true;
        }) ||
        !done) {
        return;
    }
    ShowNormsForDay();
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Анализ плана-меню выполнен."));
    PickFromListFlag = false;
    SelectFirstRow();
}

void frmRashod::ShowNormsForDay() {
    if (mode_ == kProductsAnalysisMode) {
        if (chosenProductId_ > 0) {
            MarkChosenProduct(productRows_, chosenProductId_);
            const int current = list_->indexOfTopLevelItem(list_->currentItem());
            ShowRows(list_, productRows_);
            if (current >= 0) {
                list_->setCurrentItem(list_->topLevelItem(current));
            }
        }
        Compute([&] { ShowRows(detail_, ProductDishRows(AppDatabase(), chosenProductId_)); });
        return;
    }
    const std::int32_t day = choice_->currentIndex() < 0 ? 0 : choice_->currentData().toInt();
    Compute([&] { ShowRows(detail_, NormsDayRows(AppDatabase(), CurrentMenuTypeId, day)); });
}

void frmRashod::CalcEnergyDistribution() {
    const auto factor = static_cast<EnergyFactor>(
        choice_->currentIndex() < 0 ? 0 : choice_->currentData().toInt());
    Compute([&] {
        const EnergyLists lists = ::CalcEnergyDistribution(AppDatabase(), CurrentMenuTypeId, factor);
        ShowRows(list_, lists.summary);
        ShowRows(detail_, lists.byDay);
    });
    CurrentMainWindowPort().SetStatusText(QStringLiteral("Анализ плана-меню выполнен."));
}

void frmRashod::ListDishRepeats() {
    Compute([&] {
        ShowRows(list_, DishRepeatRows(AppDatabase(), CurrentMenuTypeId, leftOutPlanRowId_));
    });
    SelectFirstRow();
    if (list_->currentItem() != nullptr) {
        ListDishDays(list_->currentItem());
    }
}

void frmRashod::ListDishDays(QTreeWidgetItem* item) {
    const std::int32_t dish = IdText(LastColumnText(item));
    Compute([&] {
        ShowRows(detail_, DishDayRows(AppDatabase(), CurrentMenuTypeId, dish, leftOutPlanRowId_));
    });
}

void frmRashod::RefreshProducts() {
    chosenProductId_ = 0;
    Compute([&] {
        FillPlanDishProducts(AppDatabase(), CurrentMenuTypeId);
        productRows_ = DishProductRows(AppDatabase());
    });
    ShowRows(list_, productRows_);
    if (!productRows_.empty()) {
        list_->setCurrentItem(list_->topLevelItem(0));
        chosenProductId_ = IdText(productRows_.front().cells.back().text);
    }
    ShowNormsForDay();
}

void frmRashod::RefreshDayMenuExpense() {
    // A failed computation leaves no rows of an earlier one for OK to write from.
    list_->clear();
    Compute([&] {
        const DayMenuExpenseList list = DayMenuExpenseRows(AppDatabase(), documentId_);
        documentDate_ = list.date;
        ShowRows(list_, list.rows);
        PickFromListFlag = list.missingStock;
    });
}

void frmRashod::OkDayMenuExpense() {
    DayMenuExpenseOk ok;
    ok.dayMenuId = documentId_;
    ok.menuTypeId = SelectedMenuTypeId;
    ok.date = documentDate_;
    ok.listRows = list_->topLevelItemCount();
    ok.missingStock = PickFromListFlag;
    ok.openWindow = [](int mode) {
        RefKind = mode;
        OpenTableWindow();
    };
    ok.showEditor = [this](std::int32_t documentId) {
        documentId_ = documentId;
        StoreDocumentRequest request;
        request.kind = ref_mode::Expenses;
        request.documentId = documentId;
        ShowStoreDocumentEditor(AppDatabase(), request, this);
    };
    if (RunDayMenuExpenseOk(AppDatabase(), ok)) {
        close();
    }
}

void frmRashod::MainListItemClick(QTreeWidgetItem* item) {
    if (mode_ == kRepeatsAnalysisMode) {
        ListDishDays(item);
    } else if (mode_ == kProductsAnalysisMode) {
        chosenProductId_ = IdText(LastColumnText(item));
        ShowNormsForDay();
    }
}

void frmRashod::SelectFirstRow() {
    list_->clearSelection();
    if (QTreeWidgetItem* first = list_->topLevelItem(0)) {
        list_->setCurrentItem(first);
        first->setSelected(true);
    }
}

void frmRashod::ShowRowStatus() {
    const int rows = list_->topLevelItemCount();
    if (rows == 0) {
        return;
    }
    QString text = QStringLiteral("Строка: %1. Всего строк: %2. ")
                       .arg(list_->indexOfTopLevelItem(list_->currentItem()) + 1)
                       .arg(rows);
    if (list_->selectionMode() == QAbstractItemView::ExtendedSelection ||
        list_->selectionMode() == QAbstractItemView::MultiSelection) {
        text += QStringLiteral("Выделено строк: %1.").arg(list_->selectedItems().size());
    }
    CurrentMainWindowPort().SetStatusText(text);
}

void frmRashod::FillAnalysisDayCombo() {
    const QSignalBlocker blocker(choice_);
    choice_->clear();
    std::vector<DayItem> items;
    if (!Compute([&] { items = AnalysisDayItems(AppDatabase(), CurrentMenuTypeId); })) {
        return;
    }
    for (const DayItem& item : items) {
        choice_->addItem(item.text, item.id);
    }
    choice_->setCurrentIndex(0);
}

void frmRashod::ShowAnalysisPeriod() {
    std::optional<QString> text;
    Compute([&] { text = AnalysisPeriodText(AppDatabase(), CurrentMenuTypeId); });
    if (text) {
        period_->setText(*text);
    }
}

void frmRashod::ChoiceClicked() {
    if (mode_ == kEnergyAnalysisMode) {
        ref();
    } else if (mode_ == kNormsAnalysisMode) {
        ShowNormsForDay();
    }
}

void frmRashod::OpenParameters() {
    if (!RunAnalysisParameters(this)) {
        return;
    }
    if (mode_ == kNormsAnalysisMode) {
        FillAnalysisDayCombo();
    }
    ShowAnalysisPeriod();
    ref();
}

namespace {

// The plan-menu row the repeats window being opened leaves out: its command's argument, while
// the command opens the window.
std::int32_t openingLeftOutRow = 0;

}  // namespace

bool StartHandedOverAnalysis(jet::Database& database, int mode) {
    PlanMenuAnalysisRequest request{.mode = mode};
    if (AnalysisMenuTypeKnown) {
        request.menuTypeId = CurrentMenuTypeId;
    }
    const PlanMenuAnalysisStart start = StartPlanMenuAnalysis(database, request);
    if (!start.chosen) {
        return false;
    }
    AnalysisMenuTypeKnown = false;
    CurrentMenuTypeId = start.menuTypeId;
    RefKind = mode;
    return start.open;
}

void RegisterAnalysisWindows() {
    for (const int mode : {kDayMenuExpenseMode, kNormsAnalysisMode, kEnergyAnalysisMode,
                           kRepeatsAnalysisMode, kProductsAnalysisMode}) {
        RegisterWindowClass(mode, [] { return new frmRashod(openingLeftOutRow); });
    }
    const std::pair<const char*, int> commands[] = {{"mnuPM", kNormsAnalysisMode},
                                                    {"mnuAnKall", kEnergyAnalysisMode},
                                                    {"mnuPMPovtor", kRepeatsAnalysisMode},
                                                    {"mnuAnProdCard", kProductsAnalysisMode}};
    for (const auto& [name, mode] : commands) {
        RegisterMenuCommand(QString::fromUtf8(name), [mode = mode](int argument) {
            if (!StartHandedOverAnalysis(AppDatabase(), mode)) {
                return;
            }
            const QScopedValueRollback<std::int32_t> opening(
                openingLeftOutRow, mode == kRepeatsAnalysisMode ? argument : 0);
            OpenTableWindow();
            FinishPlanMenuAnalysis(mode);
        });
    }
}
