#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <vector>

#include "platform/jet/database.h"

class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

// The chemical composition of a card: one labelled box per nutrient, in pages of a fixed
// number of rows, only one page shown at a time. The four basic nutrients come first, then the
// vitamins. The panel builds, pages and reports; loading, checking and saving values is the
// card's business.

namespace cards {

struct NutrientEntry {
    QString caption;
    QString column;               // the card's column of a basic nutrient; "" for a vitamin
    std::int32_t vitaminId = 0;   // the vitamin of the entry; 0 for a basic nutrient
    int checkLevel = 0;           // 1 required, 0 no check
};

// Proteins, fats, carbohydrates (required) and calories, then one entry per vitamin (every
// vitamin, or those shown on cards) by its short name, ordered by id. Throws jet::Error when
// the vitamin table cannot be read.
std::vector<NutrientEntry> NutrientEntries(jet::Database& database, bool cardVitaminsOnly);

// Label column and box width of the panel, in twips.
inline constexpr int kNutrientLabelWidth = 1275;
inline constexpr int kNutrientBoxWidth = 1200;

class NutrientPanel : public QWidget {
    Q_OBJECT
public:
    NutrientPanel(std::vector<NutrientEntry> entries, int pageSize, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(entries_.size()); }
    const NutrientEntry& entry(int index) const;
    QLineEdit* box(int index) const;
    QLabel* label(int index) const;
    // The entry whose box (or a child of it) is `widget`; -1 for none.
    int entryOf(const QWidget* widget) const;

    int pageSize() const { return pageSize_; }
    int page() const { return page_; }
    int pageOf(int index) const { return index / pageSize_; }
    // The last page that holds an entry (0 without entries).
    int lastPage() const;
    // The page buttons show once the entries, with the empty row after the last, need more
    // than one page.
    bool pagingShown() const;
    QPushButton* previousButton() const { return previous_; }
    QPushButton* nextButton() const { return next_; }
    // Shows page `page`, kept between 0 and lastPage().
    void showPage(int page);
    void nextPage() { showPage(page_ + 1); }
    void previousPage() { showPage(page_ - 1); }
    // Rows the panel takes: the rows of a page in use, one more for the page buttons.
    int rowCount() const;

    QString text(int index) const;
    void setText(int index, const QString& text);
    // The text the box was loaded with.
    QString tag(int index) const;
    void setTag(int index, const QString& tag);

    // Shows the page of the entry and focuses its box; false when it cannot take the focus.
    bool focusBox(int index);
    // The first box on the page shown; -1 without entries.
    int firstShownBox() const;

signals:
    void textChanged(int index);
    // Enter without Shift, Ctrl or Alt; the key goes no further.
    void enterPressed(int index);
    // The box gained the focus; its text is selected afterwards.
    void entered(int index);
    // The box lost the focus to another control of the application.
    void left(int index);
    void pageShown(int page);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QLineEdit* box = nullptr;
        QString tag;
    };
    void Build();

    std::vector<NutrientEntry> entries_;
    std::vector<Row> rows_;
    int pageSize_ = 12;
    int page_ = 0;
    QPushButton* previous_ = nullptr;
    QPushButton* next_ = nullptr;
};

}  // namespace cards
