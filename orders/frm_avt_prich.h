#pragma once

#include <QDialog>
#include <cstdint>

#include "platform/jet/database.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The automatic-order settings ("Параметры автозаказа"): orders on or off, the number of
// planned days one order covers, and per menu type (one tab each) whether it takes part, its
// store and its numbers of eaters. It edits the work copy of the settings and saves it on OK.
class frmAvtPrich : public QDialog {
    Q_OBJECT

public:
    explicit frmAvtPrich(jet::Database& database, QWidget* parent = nullptr);

    // False when no menu type has a type of eaters in use: the user was told, and the window
    // is not to be shown.
    bool loaded() const { return loaded_; }
    // True once OK saved the settings.
    bool saved() const { return saved_; }

private:
    void TS_Click(int index);
    void Check1_Click();
    void Check2_Click();
    void Combo1_Activated();
    void StepDays(int step);
    void Spr_DblClick(QTreeWidgetItem* item);
    void Ok_Click();
    void Cancel_Click();
    void MarkModified();
    void ShowTab();
    std::int32_t SelectedStoreId() const;
    int TypedDayCount() const;

    jet::Database& database_;
    QCheckBox* Check1;
    QLabel* Label1;
    QLineEdit* Txt;
    QToolButton* UpDown1Up;
    QToolButton* UpDown1Down;
    QTabBar* TS;
    QCheckBox* Check2;
    QComboBox* Combo1;
    QTreeWidget* Spr;
    QPushButton* Ok;
    QPushButton* Cancel;

    std::int32_t TabMenuTypeId = 0;
    int shownTab_ = -1;
    // The store the work copy holds for the shown tab.
    std::int32_t shownStoreId_ = 0;
    bool IsLoading = true;
    bool IgnoreTabClick = false;
    bool loaded_ = false;
    bool saved_ = false;
    // The settings were changed since the dialog opened (the caption's mark shows it).
    bool modified_ = false;
};
