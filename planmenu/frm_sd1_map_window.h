#pragma once

#include <QDialog>
#include <cstdint>
#include <vector>

#include "common/list_column_layout.h"
#include "planmenu/picker_save.h"

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace jet {
class Database;
}

// The dish picker: the user finds a technology card by dish name or by product, chooses it
// for a planned day and meal, may apply another output, and OK saves the choice. Made afresh
// for every opening from the plan-menu window's request.
class frmSD1Map : public QDialog {
    Q_OBJECT

public:
    frmSD1Map(jet::Database& database, const DishPickerRequest& request, QWidget* parent = nullptr);

    // The controls, reached by the tests.
    QLabel* Label4;
    QComboBox* DayBox;    // Cm1(0)
    QComboBox* MealBox;   // Cm1(1)
    QTreeWidget* Chosen;  // Спр: the chosen dish
    QLineEdit* Text1;     // the output to apply
    QPushButton* Cmd;     // "Изменить"
    QRadioButton* ByDishName;
    QRadioButton* ByProduct;
    QLineEdit* Txt;     // the search text or its placeholder
    QTreeWidget* LV;    // the card list
    QPushButton* Cmd1;  // "Выбрать"
    QPushButton* Command1;
    QPushButton* cmdAddCard;
    QPushButton* Ok;
    QPushButton* Cancel;
    QPushButton* HelpButton;

    // Row (1-based) of the chosen dish in the card list, shown bold; 0: not listed.
    int markedRowPos() const { return markedRowPos_; }
    // The card shown as the chosen dish; 0: none.
    std::int32_t chosenCardId() const { return chosenCardId_; }
    // The plan-menu row OK saved; 0 until then.
    std::int32_t savedRowId() const { return savedRowId_; }

    void mnuSelect_Click();
    void Cmd_Click();
    void Ok_Click();
    void cmdAddCard_Click();
    void Command1_Click();
    void LV_ColumnClick(int section);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Form_Load();
    void fillDishCardList(QTreeWidget* list, int mode, std::int32_t output,
                          std::int32_t outputOverride);
    void refillCardList();
    void setRowBold(int position, bool bold);
    void Chosen_Click();
    void checkOutput();
    void Txt_GotFocus();
    void Txt_LostFocus();
    bool Form_KeyDown(QObject* watched, int key, Qt::KeyboardModifiers modifiers);
    void setPlaceholderShown(bool shown);

    jet::Database& database_;
    const DishPickerRequest request_;
    std::int32_t chosenCardId_ = 0;
    std::int32_t savedRowId_ = 0;
    ListColumnLayout layout_;
    std::vector<QWidget*> tabOrder_;
    QMenu* actions_ = nullptr;
    int selectRowPos_ = 1;
    int markedRowPos_ = 0;
    int sortColumn_ = 0;
    bool sortDescending_ = false;
    bool checkingOutput_ = false;
};
