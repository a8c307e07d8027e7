/*
 * Builds the day-menu dialog, keeps its rows consistent while the user ticks them, and returns the
 * chosen pairs. The constructor reads the plan menus once and creates the widgets of all pages,
 * with Ch1[i] and Cm1[i] belonging to row i. Paging only hides and shows them, so ticks on other
 * pages survive and still count at OK. Row data travels in widget properties: the grouping on the
 * day box, the menu type id and caption on the tick. ShowDayMenuDialog runs the dialog and takes
 * the result from chosen_, which OK alone fills.
 */
#include "planmenu/frm_day_menu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/list_column_layout.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/shared_state.h"
#include "planmenu/frm_day_menu_rows.h"
#include "planmenu/frm_day_menu_window.h"

namespace {

// Rows stand 460 twips apart from 260 on, so the ninth ends at 260 + 8 * 460 + 315 = 4255, inside
// the frame's height of 4500. More rows need a taller frame.
constexpr int kRowsPerPage = 9;
// The designed size of a row's tick and day box, in twips.
constexpr int kTickTwips = 5000;
constexpr int kBoxTwips = 2800;
constexpr int kRowTwips = 315;

QPushButton* DayMenuButton(const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    // Push buttons in a QDialog are auto-default, so without this Enter could press one of them
    // while the user works in the list.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

FrmDayMenu::FrmDayMenu(jet::Database& database, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("FrmDayMenu"));
    setWindowTitle(QStringLiteral("Создание меню на день"));
    Frame1 = new QGroupBox(QStringLiteral("Выберите плановые меню и день"), this);
    OKButton = DayMenuButton(QStringLiteral("OK"), this);
    CancelButton = DayMenuButton(QStringLiteral("Отмена"), this);
    cmdApply = DayMenuButton(QStringLiteral("Помощь"), this);
    PageBack = DayMenuButton(QStringLiteral("<"), this);
    PageForward = DayMenuButton(QStringLiteral(">"), this);

    PlaceInTwips(this, 0, 0, 8700, 5400);
    PlaceInTwips(Frame1, 120, 60, 8460, 4500);
    PlaceInTwips(PageBack, 120, 4700, 495, 375);
    PlaceInTwips(PageForward, 660, 4700, 495, 375);
    PlaceInTwips(OKButton, 4560, 4700, 1215, 375);
    PlaceInTwips(CancelButton, 5880, 4700, 1215, 375);
    PlaceInTwips(cmdApply, 7200, 4700, 1215, 375);
    setFixedSize(size());

    const std::vector<DayMenuPlanRow> rows = ReadDayMenuPlanRows(database);
    // Rows of different pages lie on top of each other: rows 0, 9 and 18 all get place 0. The
    // showPage call after the loop leaves one page of them visible.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const DayMenuPlanRow& row = rows[i];
        const int place = static_cast<int>(i) % kRowsPerPage;
        const QString caption = DayMenuRowCaption(row.displayName);
        // Qt takes a single "&" in a tick's text for a shortcut mark, so it is doubled for
        // display. The "caption" property keeps the plain text for the message in OKButton_Click.
        auto* tick =
            new QCheckBox(QString(caption).replace(QLatin1Char('&'), QStringLiteral("&&")), Frame1);
        tick->setProperty("caption", caption);
        tick->setToolTip(row.displayName);
        tick->setProperty("menuTypeId", row.menuTypeId);
        PlaceInTwips(tick, 240, 260 + 460 * place, kTickTwips, kRowTwips);
        auto* days = new QComboBox(Frame1);
        days->setProperty("grouping", row.grouping);
        PlaceInTwips(days, 240 + kTickTwips + 50, 260 + 460 * place, kBoxTwips, kRowTwips);
        for (const ChoiceListItem& day : row.days) {
            days->addItem(day.text, day.id);
        }
        // The first day is preselected. A row without days gets -1, which OKButton_Click refuses
        // if the row is ticked.
        days->setCurrentIndex(days->count() > 0 ? 0 : -1);
        days->setEnabled(false);
        const int index = static_cast<int>(i);
        ConnectGuarded(tick, &QCheckBox::clicked, this, [this, index] { Ch1_Click(index); });
        Ch1.push_back(tick);
        Cm1.push_back(days);
    }
    showPage();

    ConnectGuarded(PageBack, &QPushButton::clicked, this, [this] { Cmd1_Click(0); });
    ConnectGuarded(PageForward, &QPushButton::clicked, this, [this] { Cmd1_Click(1); });
    ConnectGuarded(OKButton, &QPushButton::clicked, this, &FrmDayMenu::OKButton_Click);
    ConnectGuarded(CancelButton, &QPushButton::clicked, this, &FrmDayMenu::CancelButton_Click);
    ConnectGuarded(cmdApply, &QPushButton::clicked, this, [] { OpenUserManual(); });
}

// Once anything is ticked, rows of another grouping are disabled on every page. Taking the clicked
// row's grouping also works when it was just unticked, since the ticks that remain share it. When
// the last tick goes, all rows become available again.
void FrmDayMenu::Ch1_Click(int index) {
    const std::size_t clicked = static_cast<std::size_t>(index);
    bool anyChecked = Ch1[clicked]->isChecked();
    Cm1[clicked]->setEnabled(anyChecked);
    for (std::size_t k = 0; k < Ch1.size() && !anyChecked; ++k) {
        anyChecked = Ch1[k]->isChecked();
    }
    const QString grouping = Cm1[clicked]->property("grouping").toString();
    for (std::size_t k = 0; k < Ch1.size(); ++k) {
        Ch1[k]->setEnabled(!anyChecked || Cm1[k]->property("grouping").toString() == grouping);
    }
}

// Index 0 goes back, any other forward, and both stop at the ends. Ten rows give a last page of 9
// / 9 = 1, nine rows 8 / 9 = 0.
void FrmDayMenu::Cmd1_Click(int index) {
    const int rows = static_cast<int>(Ch1.size());
    const int lastPage = rows > 0 ? (rows - 1) / kRowsPerPage : 0;
    page_ = index == 0 ? std::max(0, page_ - 1) : std::min(lastPage, page_ + 1);
    showPage();
}

void FrmDayMenu::showPage() {
    for (std::size_t i = 0; i < Ch1.size(); ++i) {
        const bool shown = static_cast<int>(i) / kRowsPerPage == page_;
        Ch1[i]->setVisible(shown);
        Cm1[i]->setVisible(shown);
    }
}

void FrmDayMenu::OKButton_Click() {
    // Pairs are gathered locally and moved to chosen_ only after every ticked row has passed. An
    // early return therefore leaves the dialog open with no result.
    std::vector<std::pair<std::int32_t, std::int32_t>> chosen;
    for (std::size_t i = 0; i < Ch1.size(); ++i) {
        if (!Ch1[i]->isChecked()) {
            continue;
        }
        if (Cm1[i]->currentIndex() < 0) {
            ui::MsgBox(QStringLiteral("Необходимо обязательно выбрат из списка день у плана меню "
                                      "\"") +
                           Ch1[i]->property("caption").toString() + QStringLiteral("\" ."),
                       ui::Icon::Warning);
            Cm1[i]->setFocus();
            return;
        }
        chosen.emplace_back(Ch1[i]->property("menuTypeId").toInt(), Cm1[i]->currentData().toInt());
    }
    chosen_ = std::move(chosen);
    DialogConfirmed = -1;
    accept();
}

void FrmDayMenu::CancelButton_Click() {
    DialogConfirmed = 0;
    reject();
}

// The return value of exec() is not needed, because chosen_ stays empty unless OK accepted. The
// pairs are copied out before the dialog is destroyed.
std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> ShowDayMenuDialog(
    jet::Database& database, QWidget* parent) {
    FrmDayMenu dialog(database, parent);
    dialog.exec();
    return dialog.chosenDays();
}
