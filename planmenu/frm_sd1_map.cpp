/*
 * Lets the user pick a dish card, a day, a meal and an output for one tablet cell and saves the
 * choice. The lower list LV shows cards matching the search text; choosing one sets chosenCardId_
 * and reloads the upper list Chosen, whose selected row is what gets saved. One event filter on
 * all child controls drives the keyboard, the search placeholder and the output check. Row
 * positions held in members count from 1, with 0 for none. ShowDishPicker runs the dialog and
 * returns the saved row's id.
 */
#include "planmenu/frm_sd1_map.h"

#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QTreeWidget>

#include "common/choice_lists.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/list_column_layout.h"
#include "common/menu_commands.h"
#include "common/menu_type_names.h"
#include "common/message_box.h"
#include "common/named_widget.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/required_field_messages.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "planmenu/frm_sd1_map_window.h"
#include "planmenu/picker_output.h"
#include "planmenu/picker_queries.h"
#include "planmenu/picker_save.h"

namespace {

// This is real text in the search box, not Qt's own placeholder, so code that reads the box must
// compare with it or it would search for these words.
const QString kPlaceholder = QStringLiteral("Введите наименование");
const QString kOutputCaption = QStringLiteral("Выход выбранного блюда, г");
// Width of both lists, used for placing them and again for sharing out their columns; the two uses
// must agree.
constexpr int kListTwips = 10695;

QPushButton* Button(const QString& caption, const char* name, QWidget* parent) {
    auto* button = Named(new QPushButton(caption, parent), name);
    // Enter moves the focus on; it never presses a button by itself.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

// Column 0 is the row's own text (always empty); 1..7 the card's values, 7 its hidden id.
ListColumnLayout PickerColumns() {
    // Column 0 shifts everything by one: value i of a card row goes to column i + 1, which is why
    // reads elsewhere use kDishCardId + 1 and kDishOutput + 1.
    return {
        {QString(), 0, 0, kAlignLeft, QString(), kSortText},
        {QStringLiteral("Блюдо"), 3, 800, kAlignLeft, QStringLiteral("card"), kSortText},
        {QStringLiteral("Белки, г"), 8, 250, kAlignCenter, QStringLiteral("pp"), kSortNumber},
        {QStringLiteral("Жиры, г"), 8, 250, kAlignCenter, QStringLiteral("ff"), kSortNumber},
        {QStringLiteral("Углеводы, г"), 8, 250, kAlignCenter, QStringLiteral("car"), kSortNumber},
        {QStringLiteral("Калории, ккал"), 8, 250, kAlignCenter, QStringLiteral("cal"), kSortNumber},
        {QStringLiteral("Выход, г"), 8, 250, kAlignCenter, QStringLiteral("output1"), kSortNumber},
        {QStringLiteral("id"), 0, 0, kAlignLeft, QStringLiteral("idcard"), kSortNumber},
    };
}

QTreeWidget* CardList(const char* name, QWidget* parent) {
    auto* list = Named(new QTreeWidget(parent), name);
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    list->setAllColumnsShowFocus(true);
    return list;
}

// Gives the position counted from 1, so the first row yields 0 + 1 = 1 and 0 means no choice. A
// tree can have a current item that is not selected, hence both tests.
int SelectedPosition(const QTreeWidget* list) {
    const QTreeWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected()
               ? list->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)) + 1
               : 0;
}

QString SelectedText(const QTreeWidget* list, int column) {
    const QTreeWidgetItem* item = list->currentItem();
    return item != nullptr && item->isSelected() ? item->text(column) : QString();
}

// An id of 0 or less, or one not in the box, falls back to the first entry. Only an empty box ends
// at -1, the case Ok_Click tests for before saving.
void SelectFirstWithId(QComboBox* box, std::int32_t id) {
    const int found = id > 0 ? box->findData(id) : -1;
    box->setCurrentIndex(found >= 0 ? found : (box->count() > 0 ? 0 : -1));
}

}  // namespace

// Creates and places the controls, connects the signals and loads the data last, because Form_Load
// fills widgets and relies on the connected signals.
frmSD1Map::frmSD1Map(jet::Database& database, const DishPickerRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint),
      database_(database),
      request_(request),
      chosenCardId_(request.cardId) {
    setObjectName(QStringLiteral("frmSD1Map"));
    auto* frame1 = Named(new QFrame(this), "Frame1");
    Label4 = Named(new QLabel(frame1), "Label4");
    QFont bold = Label4->font();
    bold.setBold(true);
    Label4->setFont(bold);
    auto* label1 = new QLabel(QStringLiteral("День"), frame1);
    DayBox = Named(new QComboBox(frame1), "Cm1_0");
    auto* label2 = new QLabel(QStringLiteral("Прием пищи"), frame1);
    MealBox = Named(new QComboBox(frame1), "Cm1_1");

    auto* frame2 = Named(new QGroupBox(QStringLiteral("Выбранное блюдо:"), this), "Frame2");
    frame2->setFont(bold);
    Chosen = CardList("Spr", frame2);
    auto* label3 = new QLabel(kOutputCaption + QLatin1Char(':'), frame2);
    Text1 = Named(new QLineEdit(frame2), "Text1");
    Cmd = Button(QStringLiteral("Изменить"), "Cmd", frame2);

    auto* frame3 = Named(new QGroupBox(QStringLiteral("Поиск блюда:"), this), "Frame3");
    frame3->setFont(bold);
    auto* label5 = new QLabel(QStringLiteral("Параметры поиска:"), frame3);
    ByDishName = Named(new QRadioButton(QStringLiteral("По наименованию блюда"), frame3), "Opt1_0");
    ByProduct = Named(new QRadioButton(QStringLiteral("По продукту"), frame3), "Opt1_1");
    Txt = Named(new QLineEdit(frame3), "Txt");
    LV = CardList("LV", frame3);
    Cmd1 = Button(QStringLiteral("Выбрать"), "Cmd1", frame3);
    Command1 = Button(QStringLiteral("Импорт технологичеcкой карты из XML"), "Command1", this);
    cmdAddCard = Button(QStringLiteral("Новая карта"), "cmdAddCard", this);
    Ok = Button(QStringLiteral("OK"), "Ok", this);
    Cancel = Button(QStringLiteral("Отмена"), "Cancel", this);
    HelpButton = Button(QStringLiteral("Помощь"), "Komanda2", this);
    // The group boxes are bold for their titles and children inherit that font. Both loops put the
    // dialog's plain font back, so they must run after the last child is created.
    for (QWidget* child : frame2->findChildren<QWidget*>()) {
        child->setFont(font());
    }
    for (QWidget* child : frame3->findChildren<QWidget*>()) {
        child->setFont(font());
    }

    PlaceInTwips(this, 0, 0, 10995, 8460);
    // Freezes the size just worked out from twips, so the absolute positions below stay valid.
    setFixedSize(size());
    PlaceInTwips(frame1, 0, 0, 10935, 855);
    PlaceInTwips(Label4, 120, 120, 10695, 255);
    PlaceInTwips(label1, 120, 480, 615, 255);
    PlaceInTwips(DayBox, 840, 435, 2895, 315);
    PlaceInTwips(label2, 4200, 480, 975, 255);
    PlaceInTwips(MealBox, 5400, 435, 2895, 315);
    PlaceInTwips(frame2, 0, 840, 10935, 1695);
    PlaceInTwips(Chosen, 120, 240, kListTwips, 855);
    PlaceInTwips(label3, 120, 1245, 2175, 255);
    PlaceInTwips(Text1, 2400, 1200, 2895, 315);
    PlaceInTwips(Cmd, 5400, 1200, 1215, 315);
    PlaceInTwips(frame3, 0, 2520, 10935, 5295);
    PlaceInTwips(label5, 120, 240, 1935, 255);
    PlaceInTwips(ByDishName, 2100, 240, 2535, 255);
    PlaceInTwips(ByProduct, 2100, 550, 2535, 255);
    PlaceInTwips(Txt, 120, 880, 10695, 315);
    PlaceInTwips(LV, 120, 1250, kListTwips, 3495);
    PlaceInTwips(Cmd1, 9570, 4800, 1215, 315);
    PlaceInTwips(Command1, 0, 8040, 3375, 315);
    PlaceInTwips(cmdAddCard, 3480, 8040, 1455, 315);
    PlaceInTwips(Ok, 7080, 8040, 1215, 315);
    PlaceInTwips(Cancel, 8400, 8040, 1215, 315);
    PlaceInTwips(HelpButton, 9720, 8040, 1215, 315);

    // The controls by tab index 0..10; Enter moves the focus one on.
    tabOrder_ = {DayBox, MealBox, Chosen, Text1, Cmd, Txt, LV, Cmd1, Ok, Cancel, HelpButton};
    for (std::size_t i = 1; i < tabOrder_.size(); ++i) {
        setTabOrder(tabOrder_[i - 1], tabOrder_[i]);
    }
    // Key and focus events go to the control that has the focus, so each child needs the filter.
    // The context menu is created after this loop and therefore keeps Enter and Escape for itself.
    for (QWidget* control : findChildren<QWidget*>()) {
        control->installEventFilter(this);
    }

    actions_ = new QMenu(QStringLiteral("Действия"), this);
    actions_->addAction(QStringLiteral("Выбрать блюдо"), this, &frmSD1Map::mnuSelect_Click);
    LV->setContextMenuPolicy(Qt::CustomContextMenu);
    // A right click does not select a row by itself in a way the menu could rely on, so the row
    // under the pointer is made current first. A click below the last row opens the menu for the
    // row already current.
    ConnectGuarded(LV, &QWidget::customContextMenuRequested, this, [this](const QPoint& position) {
        if (QTreeWidgetItem* item = LV->itemAt(position)) {
            LV->setCurrentItem(item);
            selectRowPos_ = LV->indexOfTopLevelItem(item) + 1;
        }
        actions_->popup(LV->viewport()->mapToGlobal(position));
    });
    ConnectGuarded(LV, &QTreeWidget::itemClicked, this,
                   [this] { selectRowPos_ = SelectedPosition(LV); });
    ConnectGuarded(LV, &QTreeWidget::itemDoubleClicked, this, &frmSD1Map::mnuSelect_Click);
    ConnectGuarded(Cmd1, &QPushButton::clicked, this, &frmSD1Map::mnuSelect_Click);
    LV->header()->setSectionsClickable(true);
    ConnectGuarded(LV->header(), &QHeaderView::sectionClicked, this, &frmSD1Map::LV_ColumnClick);
    ConnectGuarded(Chosen, &QTreeWidget::itemClicked, this, &frmSD1Map::Chosen_Click);
    ConnectGuarded(Cmd, &QPushButton::clicked, this, &frmSD1Map::Cmd_Click);
    ConnectGuarded(Txt, &QLineEdit::textChanged, this, &frmSD1Map::refillCardList);
    // The radio buttons are connected by clicked, which a setChecked from code does not emit; code
    // that switches them must see to the refill itself.
    ConnectGuarded(ByDishName, &QRadioButton::clicked, this, &frmSD1Map::refillCardList);
    ConnectGuarded(ByProduct, &QRadioButton::clicked, this, &frmSD1Map::refillCardList);
    ConnectGuarded(cmdAddCard, &QPushButton::clicked, this, &frmSD1Map::cmdAddCard_Click);
    ConnectGuarded(Command1, &QPushButton::clicked, this, &frmSD1Map::Command1_Click);
    ConnectGuarded(Ok, &QPushButton::clicked, this, &frmSD1Map::Ok_Click);
    ConnectGuarded(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    ConnectGuarded(HelpButton, &QPushButton::clicked, this, [] { OpenUserManual(); });

    Form_Load();
}

// Sets the starting state from the request. Order counts: the column layout must be ready before
// the placeholder is written, since that fires textChanged and fills LV, and Chosen is filled
// before LV because LV marks the row whose id is selected in Chosen.
void frmSD1Map::Form_Load() {
    selectRowPos_ = 1;
    QString caption = LookupValue(database_,
                                  QStringLiteral("select *, ") + MenuTypeNameSql() +
                                      QStringLiteral(" as ttname from type_menu where id=?;"),
                                  {jet::Value(request_.menuTypeId.get())}, QStringLiteral("ttname"))
                          .toString();
    setWindowTitle(caption.remove(QLatin1Char('*')));
    // An eater type of 0 means none is set; the output can then be neither edited nor applied with
    // the button.
    Label4->setText(
        request_.eaterTypeId == 0
            ? QStringLiteral("Тип довольствующихся: не определен")
            : QStringLiteral("Тип довольствующихся: ") +
                  LookupValue(database_, QStringLiteral("select * from type_eating where id=?;"),
                              {jet::Value(request_.eaterTypeId.get())}, QStringLiteral("shname"))
                      .toString());
    FillList(DayBox, 13, false, request_.menuTypeId);
    SelectFirstWithId(DayBox, request_.dayId);
    FillList(MealBox, 9);
    SelectFirstWithId(MealBox, request_.mealId);

    layout_ = PickerColumns();
    SetListViewColumns(Chosen, layout_);
    fillDishCardList(Chosen, 0, 0, -1);
    SetListViewColumns(LV, layout_);
    ByDishName->setChecked(true);
    setPlaceholderShown(true);
    fillDishCardList(LV, 1, 0, -1);
    if (Chosen->topLevelItemCount() > 0) {
        Chosen->setCurrentItem(Chosen->topLevelItem(0));
    }
    // Copies the output of the row just selected into Text1, as a click would.
    Chosen_Click();
    const bool editable = request_.eaterTypeId != 0;
    Text1->setReadOnly(!editable);
    Cmd->setEnabled(editable);
}

void frmSD1Map::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Focus on the search box leads through eventFilter to Txt_GotFocus, which removes the
    // placeholder so that typing can start at once.
    Txt->setFocus();
}

// Refills either list. Chosen is loaded with mode 0, or 3 when a new output is applied; LV with 1
// for an empty search or 2 for a search text. An outputOverride other than -1 comes from Cmd_Click
// alone. Afterwards one row is selected if there are any, which Ok_Click needs in Chosen.
void frmSD1Map::fillDishCardList(QTreeWidget* list, int mode, std::int32_t output,
                                 std::int32_t outputOverride) {
    const bool cardList = list == LV;
    // Only LV has a bold marked row. Its items are about to be deleted, so the old position is
    // dropped; a refill of Chosen must leave the mark alone.
    if (cardList) {
        markedRowPos_ = 0;
    }
    list->clear();
    const QString search = Txt->text();
    const DishCardQuery query = QueryDishCards(
        static_cast<DishCardQueryMode>(mode), request_.eaterTypeId, chosenCardId_, output, search,
        ByDishName->isChecked() ? DishSearchField::DishName : DishSearchField::Product);
    // When Chosen itself is being filled it has just been cleared, so the id is empty and no row
    // is marked.
    const QString chosenId =
        Chosen->topLevelItemCount() > 0 ? SelectedText(Chosen, kDishCardId + 1) : QString();
    for (const QStringList& cells : ReadDishCardRows(database_, query, outputOverride)) {
        auto* item = new QTreeWidgetItem(list);
        for (int column = 0; column < kDishColumnCount; ++column) {
            item->setText(column + 1, cells[column]);
            item->setTextAlignment(
                column + 1, layout_[static_cast<std::size_t>(column + 1)].alignment == kAlignCenter
                                ? Qt::AlignCenter
                                : Qt::AlignLeft | Qt::AlignVCenter);
        }
        if (cardList && !chosenId.isEmpty() && cells[kDishCardId] == chosenId) {
            // The new item has already been appended, so the row count is its position counted
            // from 1.
            markedRowPos_ = list->topLevelItemCount();
            setRowBold(markedRowPos_, true);
        }
    }
    ApplyListColumnWidths(list, layout_, kListTwips);
    list->show();
    // The remembered position may lie beyond a shorter result: position 5 with 3 rows goes back to
    // 1. Without this, topLevelItem would return null below and setSelected would crash. An empty
    // list is kept out by the next test.
    if (list->topLevelItemCount() < selectRowPos_) {
        selectRowPos_ = 1;
    }
    if (list->topLevelItemCount() > 0) {
        QTreeWidgetItem* item = list->topLevelItem(selectRowPos_ - 1);
        list->setCurrentItem(item);
        item->setSelected(true);
    }
    // Runs after the selection, because making an item current scrolls too, and the chosen card is
    // the one that should end up in sight.
    if (cardList && markedRowPos_ > 0) {
        LV->scrollToItem(LV->topLevelItem(markedRowPos_ - 1));
    }
}

// Takes a position counted from 1. Position 0 asks for item -1, for which Qt returns null, so
// calling it with no marked row does nothing.
void frmSD1Map::setRowBold(int position, bool bold) {
    QTreeWidgetItem* item = LV->topLevelItem(position - 1);
    if (item == nullptr) {
        return;
    }
    for (int column = 1; column <= kDishColumnCount; ++column) {
        QFont font = item->font(column);
        font.setBold(bold);
        item->setFont(column, font);
    }
}

// Runs on every change of the search text as well as after a switch of search field, a new card or
// an import. The placeholder counts as an empty search.
void frmSD1Map::refillCardList() {
    const QString text = Txt->text();
    const bool everyCard = text.isEmpty() || text == kPlaceholder;
    fillDishCardList(LV, everyCard ? 1 : 2, 0, -1);
}

void frmSD1Map::setPlaceholderShown(bool shown) {
    QPalette palette = Txt->palette();
    palette.setColor(QPalette::Text, shown ? palette.color(QPalette::Mid) : QColor(Qt::black));
    Txt->setPalette(palette);
    if (shown) {
        // Writing the text emits textChanged if it differs, so showing the placeholder also
        // reloads the full card list.
        Txt->setText(kPlaceholder);
    }
}

// Clears only the placeholder; a search text the user typed stays. Clearing emits textChanged and
// so refills LV.
void frmSD1Map::Txt_GotFocus() {
    if (Txt->text() == kPlaceholder) {
        Txt->clear();
    }
    QPalette palette = Txt->palette();
    palette.setColor(QPalette::Text, Qt::black);
    Txt->setPalette(palette);
}

void frmSD1Map::Txt_LostFocus() {
    if (!Txt->text().isEmpty()) {
        return;
    }
    // Has to come before the placeholder is written, since that refills LV and the refill selects
    // the row at this position. The lower bound of 1 covers no selection, where 0 would lead to
    // index -1.
    selectRowPos_ = std::max(1, SelectedPosition(LV));
    setPlaceholderShown(true);
}

// Shared by the button, the double click, the context menu and Enter in LV. The position is read
// first, and with no row selected the earlier card stays chosen and is simply loaded again.
void frmSD1Map::mnuSelect_Click() {
    const int position = SelectedPosition(LV);
    if (position > 0) {
        chosenCardId_ = SelectedText(LV, kDishCardId + 1).toInt();
        Text1->setText(SelectedText(LV, kDishOutput + 1));
    }
    fillDishCardList(Chosen, 0, 0, -1);
    if (position > 0) {
        // The old mark is removed before the new one is set. If the same row is chosen twice, the
        // reverse order would leave it plain.
        if (markedRowPos_ > 0) {
            setRowBold(markedRowPos_, false);
        }
        markedRowPos_ = position;
        setRowBold(markedRowPos_, true);
        LV->viewport()->update();
    }
}

void frmSD1Map::Chosen_Click() {
    Text1->setText(SelectedText(Chosen, kDishOutput + 1));
}

// Runs when Text1 loses the focus. The message box and the setFocus calls move the focus again,
// and checkingOutput_ keeps that from starting a second check inside the first.
void frmSD1Map::checkOutput() {
    if (request_.eaterTypeId == 0 || checkingOutput_) {
        return;
    }
    checkingOutput_ = true;
    const OutputTextCheck check = CheckOutputText(Text1->text());
    switch (check.verdict) {
        case OutputTextVerdict::Accepted:
            // Writes back the text returned by the check, which may differ from what was typed. A
            // negative number is left as typed for the user to correct, while a text that is no
            // number is replaced.
            Text1->setText(check.text);
            break;
        case OutputTextVerdict::Negative:
            ui::MsgBox(LeftFieldMessage(kOutputCaption, QStringLiteral("Вы ввели отрицательное "
                                                                       "значение! Измените "
                                                                       "значение.")),
                       ui::Icon::Warning);
            Text1->setFocus();
            break;
        case OutputTextVerdict::NotANumber:
            ui::MsgBox(LeftFieldMessage(kOutputCaption, QStringLiteral("Введите целое число. Здесь "
                                                                       "можно вводить только "
                                                                       "цифры!")),
                       ui::Icon::Warning);
            Text1->setFocus();
            Text1->setText(check.text);
            Text1->setCursorPosition(0);
            break;
    }
    checkingOutput_ = false;
}

// Applies the typed output to the chosen card. Nothing is saved yet: the list is reloaded with the
// new grams, and Ok_Click takes the output from that row, not from Text1. Without a usable number
// the row stays as it is.
void frmSD1Map::Cmd_Click() {
    const QString id = SelectedText(Chosen, kDishCardId + 1);
    if (!id.isEmpty()) {
        chosenCardId_ = id.toInt();
    }
    const std::optional<std::int32_t> grams = OutputToApply(Text1->text());
    if (!grams) {
        return;
    }
    fillDishCardList(Chosen, 3, *grams, *grams);
}

// Sections count from 0 and sort columns from 1, so a click on section 2, the proteins, sorts
// column 3. A second click on the same column turns the direction round; another column keeps the
// direction in force.
void frmSD1Map::LV_ColumnClick(int section) {
    const int column = section + 1;
    if (column == sortColumn_) {
        sortDescending_ = !sortDescending_;
    }
    sortColumn_ = column;
    const std::optional<ListSortKind> kind = layout_[static_cast<std::size_t>(section)].sort;
    SortListViewByColumn(LV, sortColumn_, sortDescending_, kind.value_or(kSortText), 0);
}

void frmSD1Map::cmdAddCard_Click() {
    if (!RequireReferenceFilled(ref_mode::TechCards)) {
        return;
    }
    // These shared variables are the arguments of the card editor, so they must be set before
    // OpenTableWindow. CurrentCardId starts at 0 and is read again afterwards for the card to
    // search for.
    CurrentRecordId = 0;
    CopyRowFlag = false;
    CurrentCardId = 0;
    NewCardFromDishPicker = true;
    PickerEaterTypeId = request_.eaterTypeId;
    RefKind = ref_mode::CardEditor;
    OpenTableWindow();
    // Puts the shared state back for the plan menu, so that the next window opened does not start
    // as a card editor.
    NewCardFromDishPicker = false;
    RefKind = ref_mode::PlanMenus;
    ByDishName->setChecked(true);
    const QString name =
        LookupValue(database_, QStringLiteral("select * from card_recipes where id=?"),
                    {jet::Value(CurrentCardId)}, QStringLiteral("cname"))
            .toString();
    // setText emits nothing when the text is unchanged, so the list is refilled directly in that
    // case; otherwise textChanged does it. The name search was switched on above so that the
    // refill finds the card by name.
    if (Txt->text() == name) {
        refillCardList();
    } else {
        Txt->setText(name);
    }
}

void frmSD1Map::Command1_Click() {
    RunMenuCommand(QStringLiteral("ImportRecipeCard"));
    // Done whatever the import's result, as new cards may now match the search.
    refillCardList();
}

// Checks card, day and meal in that order and stops at the first one missing, with the focus on
// the control to fix. Card and output come from the selected row of Chosen, so a row merely
// highlighted in LV is not saved.
void frmSD1Map::Ok_Click() {
    const QString cardId = SelectedText(Chosen, kDishCardId + 1);
    if (cardId.isEmpty()) {
        ui::MsgBox(QStringLiteral("Таблица \"Выбранное блюдо\" не заполнена. Выделите необходимую "
                                  "технологическую карту в списке блюд и нажмите \"Выбрать\"."),
                   ui::Icon::Warning);
        LV->setFocus();
        return;
    }
    if (DayBox->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Необходимо обязательно выбрать день."), ui::Icon::Warning);
        DayBox->setFocus();
        return;
    }
    if (MealBox->currentIndex() < 0) {
        ui::MsgBox(QStringLiteral("Необходимо обязательно выбрать прием пищи."), ui::Icon::Warning);
        MealBox->setFocus();
        return;
    }
    const DishPickerChoice choice{cardId.toInt(), DayBox->currentData().toInt(),
                                  MealBox->currentData().toInt(),
                                  SelectedText(Chosen, kDishOutput + 1)};
    const PickerSaveResult saved = SaveDishPickerChoice(database_, request_, choice);
    // Saved closes the dialog with the row id kept for ShowDishPicker, and a vanished row closes
    // it as cancelled. After a duplicate, a declined repeat or a failure the dialog stays open
    // with the input kept.
    switch (saved.outcome) {
        case PickerSaveOutcome::Saved:
            savedRowId_ = saved.savedRowId;
            accept();
            break;
        case PickerSaveOutcome::RowVanished:
            reject();
            break;
        case PickerSaveOutcome::Duplicate:
            MealBox->setFocus();
            break;
        case PickerSaveOutcome::RepeatDeclined:
        case PickerSaveOutcome::Failed:
            break;
    }
}

// Returns true when the key is used up. Ctrl+Enter confirms, Escape cancels and plain Enter moves
// on; Enter with Shift or Alt goes to the control as usual.
bool frmSD1Map::Form_KeyDown(QObject* watched, int key, Qt::KeyboardModifiers modifiers) {
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // The mask drops the keypad flag that Qt adds to Enter on the number pad, which would
    // otherwise not count as plain Enter.
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    if (enter && held == Qt::ControlModifier) {
        Ok_Click();
        return true;
    }
    if (key == Qt::Key_Escape && held == Qt::NoModifier) {
        reject();
        return true;
    }
    if (!enter || held != Qt::NoModifier) {
        return false;
    }
    // The active control takes the key too: Enter chooses in the card list and applies the
    // output in its box; then the focus moves to the next control by tab index.
    if (watched == LV) {
        mnuSelect_Click();
    } else if (watched == Text1) {
        Cmd_Click();
    }
    // Enter stays put on the last control, before a disabled one (Text1 when Cmd is off) and on
    // controls outside tabOrder_, such as the radio buttons. It is still swallowed there, so it
    // never reaches a button.
    const auto at = std::find(tabOrder_.begin(), tabOrder_.end(), watched);
    if (at != tabOrder_.end() && at + 1 != tabOrder_.end() && (*(at + 1))->isEnabled()) {
        (*(at + 1))->setFocus();
    }
    return true;
}

bool frmSD1Map::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (Form_KeyDown(watched, key->key(), key->modifiers())) {
                return true;
            }
            break;
        }
        case QEvent::FocusIn:
            if (watched == Txt) {
                Txt_GotFocus();
            } else if (watched == LV && LV->currentItem() != nullptr) {
                LV->currentItem()->setSelected(true);
            }
            break;
        case QEvent::FocusOut: {
            // Leaving for another window or a popup is not leaving the field, so neither the
            // placeholder nor the output check is triggered by it.
            const auto reason = static_cast<QFocusEvent*>(event)->reason();
            // A message box of the check itself takes the focus for a moment.
            if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) {
                break;
            }
            if (watched == Txt) {
                Txt_LostFocus();
            } else if (watched == Text1) {
                checkOutput();
            }
            break;
        }
        default:
            break;
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the dialog closes. The answer rests on the saved row id, not on the dialog's result
// code: 0 means nothing was saved and gives an empty optional.
std::optional<std::int32_t> ShowDishPicker(jet::Database& database,
                                           const DishPickerRequest& request, QWidget* parent) {
    frmSD1Map picker(database, request, parent);
    picker.exec();
    if (picker.savedRowId() == 0) {
        return std::nullopt;
    }
    return picker.savedRowId();
}
