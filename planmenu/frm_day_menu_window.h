#pragma once

#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QPushButton;

namespace jet {
class Database;
}

// "Создание меню на день": one row per plan menu with planned days, a tick and the day to
// take, shown nine rows a page. Only plan menus of one grouping can be ticked together.
class FrmDayMenu : public QDialog {
    Q_OBJECT

public:
    FrmDayMenu(jet::Database& database, QWidget* parent = nullptr);

    // Row i: its tick Ch1(i) and its days Cm1(i).
    std::vector<QCheckBox*> Ch1;
    std::vector<QComboBox*> Cm1;
    QGroupBox* Frame1;
    QPushButton* OKButton;
    QPushButton* CancelButton;
    QPushButton* cmdApply;
    QPushButton* PageBack;     // Cmd1(0) "<"
    QPushButton* PageForward;  // Cmd1(1) ">"

    int page() const { return page_; }
    // The (menu type, day) pairs OK chose; nothing until then.
    const std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>>& chosenDays() const {
        return chosen_;
    }

    void Ch1_Click(int index);
    void Cmd1_Click(int index);
    void OKButton_Click();
    void CancelButton_Click();

private:
    void showPage();

    int page_ = 0;
    std::optional<std::vector<std::pair<std::int32_t, std::int32_t>>> chosen_;
};
