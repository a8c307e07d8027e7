#pragma once

#include <QDialog>
#include <QString>
#include <vector>

#include "platform/jet/database.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

// The windows of a move to a new sanitary-norm edition and of the ready-menu import.

// "Параметры перехода": the children's stay, the meal pair of a short stay, and the package
// type of eaters each existing type moves to. `eaterTypes` pairs "<id>||<name>/*/" the existing
// types of eaters, `packageEaterTypes` lists the package's short names, each followed by
// "/*/". OK stores INF.tupe_dou and INF.type_dou_proc, keeps the chosen meal scheme
// (mealScheme()), makes mapping() pair each existing type with the package short name chosen for
// it and sets DialogConfirmed to -1.
class FrmPNewS : public QDialog {
    Q_OBJECT
public:
    FrmPNewS(jet::Database& database, const QString& eaterTypes, const QString& packageEaterTypes,
             QWidget* parent = nullptr);

    // "<id>||<package short name>/*/" per existing type once OK went through; `eaterTypes`
    // until then.
    const QString& mapping() const { return mapping_; }
    // The meal-scheme code of the chosen stay once OK went through; 0 until then.
    int mealScheme() const { return mealScheme_; }

    QComboBox* Cm1() const { return stay_; }
    QComboBox* Cm2() const { return mealPair_; }
    QCheckBox* ChP() const { return denseSnack_; }
    QComboBox* CmT(int row) const { return rows_[static_cast<std::size_t>(row)].choice; }
    QLabel* Lb(int row) const { return rows_[static_cast<std::size_t>(row)].label; }
    int rowCount() const { return static_cast<int>(rows_.size()); }
    QPushButton* Cmd2(int index) const { return index == 0 ? previous_ : next_; }
    int page() const { return page_; }

private:
    struct Row {
        QLabel* label = nullptr;
        QComboBox* choice = nullptr;
        QString typeId;
    };
    void Cm1_Click();
    void Cmd2_Click(int index);
    void Command1_Click();
    void ShowPage();

    jet::Database& database_;
    QComboBox* stay_ = nullptr;
    QComboBox* mealPair_ = nullptr;
    QCheckBox* denseSnack_ = nullptr;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
    std::vector<Row> rows_;
    int page_ = 0;
    QString mapping_;
    int mealScheme_ = 0;
};

// "Протокол": the log of a move, `text`; "Помощь" opens the user manual.
class FrmLog : public QDialog {
    Q_OBJECT
public:
    explicit FrmLog(const QString& text, QWidget* parent = nullptr);
    QPlainTextEdit* Text2() const { return text_; }

private:
    QPlainTextEdit* text_ = nullptr;
};

// "Идеальное меню": a notice of the ready-menu import; its caller sets the message.
class frmIdealMenu : public QDialog {
    Q_OBJECT
public:
    explicit frmIdealMenu(QWidget* parent = nullptr);
    QLabel* Label1() const { return message_; }

private:
    QLabel* message_ = nullptr;
};
