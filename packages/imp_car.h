#pragma once

#include <QDialog>
#include <QString>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;

// The answers for importing one technology card from XML.
struct CardOutputRow {
    int eaterTypeId = 0;
    double output1 = 0, output2 = 0, output3 = 0;
};
struct CardImportParams {
    QString ImportCardName, ImportCardNumber, ImportRecipeNumber;
    int ImportCollectionId = -1;
    QString ImportCollectionName;
    int ImportCategoryId = -1;
    QString ImportCategoryName;
    int ImportCulinaryId = -1;
    QString ImportCulinaryName;
    std::vector<CardOutputRow> ImportCardOutputs;
};

// The outputs of one type of eaters found in the XML card.
struct XmlEaterOutput {
    QString shortName;
    int output1 = 0, output2 = 0, output3 = 0;
};

// An item of the three upper lists: an id above 0 is an existing row, 0 a new row named by
// the item's text, -1 no valid choice.
struct ImportChoice {
    QString text;
    int data = -1;
};

// "Параметры импорта": reviews, checks and confirms the answers of a card import. OK writes
// them into `params` and sets DialogConfirmed to -1; Отмена writes nothing.
class ImpCar : public QDialog {
    Q_OBJECT
public:
    struct Setup {
        std::vector<ImportChoice> collections, categories, culinaryKinds;
        // One tab per type of eaters of the database: its id and name.
        std::vector<std::pair<int, QString>> eaterTypes;
        std::vector<XmlEaterOutput> xmlOutputs;
        std::vector<QString> diets;
    };
    ImpCar(CardImportParams& params, const Setup& setup, QWidget* parent = nullptr);

    QLineEdit* Text3() const { return name_; }
    QLineEdit* Text2() const { return number_; }
    QLineEdit* Text6() const { return recipeNumber_; }
    QComboBox* Combo1() const { return collection_; }
    QComboBox* Combo4() const { return category_; }
    QComboBox* Combo2() const { return culinary_; }
    QLabel* Label5() const { return collectionHint_; }
    QTabBar* TabStrip1() const { return tabs_; }
    QComboBox* Cmm1(int i) const { return tabRows_[static_cast<std::size_t>(i)].xmlType; }
    QLineEdit* Text1(int i) const { return tabRows_[static_cast<std::size_t>(i)].output1; }
    QLineEdit* Text4(int i) const { return tabRows_[static_cast<std::size_t>(i)].output2; }
    QLineEdit* Text5(int i) const { return tabRows_[static_cast<std::size_t>(i)].output3; }
    QCheckBox* Ch1(int i) const { return diets_[static_cast<std::size_t>(i)]; }
    QPushButton* Cmd1(int i) const { return i == 0 ? dietBack_ : dietForward_; }
    QPushButton* Mark(bool all) const { return all ? markAll_ : clearAll_; }
    int DietColumn() const { return dietColumn_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The dialog sees Enter and Esc before its controls do.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct TabRow {
        QComboBox* xmlType = nullptr;
        QLineEdit* output1 = nullptr;
        QLineEdit* output2 = nullptr;
        QLineEdit* output3 = nullptr;
        int eaterTypeId = 0;
    };
    void Ok_Click();
    void TabStrip1_Click();
    void Cmm1_Click(int i);
    void UpdateHint(QComboBox* list, QLabel* hint, const QString& text);
    void Cmd1_Click(int index);
    void FocusNextField();
    bool HandleKey(QKeyEvent* event);

    CardImportParams& params_;
    std::vector<XmlEaterOutput> xmlOutputs_;
    QLineEdit* name_ = nullptr;
    QLineEdit* number_ = nullptr;
    QLineEdit* recipeNumber_ = nullptr;
    QComboBox* collection_ = nullptr;
    QComboBox* category_ = nullptr;
    QComboBox* culinary_ = nullptr;
    QLabel* collectionHint_ = nullptr;
    QLabel* categoryHint_ = nullptr;
    QLabel* culinaryHint_ = nullptr;
    QTabBar* tabs_ = nullptr;
    std::vector<TabRow> tabRows_;
    std::vector<QCheckBox*> diets_;
    QPushButton* dietBack_ = nullptr;
    QPushButton* dietForward_ = nullptr;
    QPushButton* markAll_ = nullptr;
    QPushButton* clearAll_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
    int dietColumn_ = 0;
};

// An output as typed: the number the text begins with, "," taken for "."; 0 when none, NaN
// when it is past the range of a double.
double ReadTypedOutput(const QString& text);
