#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

#include "common/figure_bounds.h"

class QComboBox;
class QKeyEvent;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;

// The field rows of a card editor, built from a typed table: one right-aligned label and one
// control per field, in one column, in table order. The form only builds, shows and reports;
// what a change, an Enter or a leave means is the card's business.

namespace cards {

// Card geometry is given in twips; a pixel is this many twips.
inline constexpr int kTwipsPerPixel = 15;

enum class FieldKind {
    Text = 0,      // one-line text box
    List = 1,      // editable combo box filled from a choice list
    LongText = 4,  // text box of several lines; takes two rows
    Heading = 10,  // a bold caption over the rows that follow, no control
};

// Enter or Return with no Shift, Ctrl or Alt: the key that moves a card on to its next field.
bool IsPlainEnter(const QKeyEvent* key);

struct FormField {
    QString caption;
    FieldKind kind = FieldKind::Text;
    QString column;            // the column the field shows and saves; "" for a heading
    int listKindOrLength = 0;  // a list's kind for FillList, a text box's maximum length (0 none)
    int checkLevel = 0;        // 0 none, 1 required, 2 required and unique
    int format = 0;            // 0 text, 1 a number, 2 a number not below zero
    bool locked = false;       // read-only control
    int width = 2;             // control width in units of kFieldWidthUnit
    // The kind of figure a number field holds, whose range the save keeps it in; none for a
    // field of another kind.
    std::optional<FigureKind> figure = std::nullopt;
};

// Label column and control width unit of the field rows, in twips.
inline constexpr int kFieldLabelWidth = 2275;
inline constexpr int kFieldWidthUnit = 2200;

class FieldForm : public QWidget {
    Q_OBJECT
public:
    explicit FieldForm(std::vector<FormField> formFields, QWidget* parent = nullptr);

    int count() const { return static_cast<int>(formFields_.size()); }
    const FormField& formField(int field) const;
    // Rows the fields take: one each, two for a long text.
    int rowCount() const { return rows_; }

    // The field's control and label; null when the field has none of that kind.
    QWidget* control(int field) const;
    QLineEdit* textBox(int field) const;
    QComboBox* comboBox(int field) const;
    QPlainTextEdit* longTextBox(int field) const;
    QLabel* label(int field) const;
    // The index of the field whose control (or a child of it) is `widget`; -1 for none.
    int fieldOf(const QWidget* widget) const;

    // Fills every list field with its list kind, emptied first and with nothing chosen.
    void fillLists();

    // The text the field shows (a list's current text); "" for a heading.
    QString text(int field) const;
    void setText(int field, const QString& text);
    // A list's chosen position (-1 none) and the item data of the chosen item (0 none).
    int listIndex(int field) const;
    std::int32_t itemId(int field) const;
    // Chooses the first item of a list whose item data is `id`; returns its position, or -1
    // and leaves the choice as it was when no item has that id.
    int selectItemById(int field, std::int32_t id);
    // Chooses position `index` of a list (-1 chooses nothing and empties the text).
    void setListIndex(int field, int index);

    // What the field held when it was loaded: a text box's text, a list's position.
    QString tag(int field) const;
    void setTag(int field, const QString& tag);

    // Focuses the field's control when it is shown and enabled; false otherwise.
    bool focusField(int field);

signals:
    // A text box's text changed, by the user or by the program.
    void textChanged(int field);
    // A list's chosen position changed, by the user or by the program.
    void listClicked(int field);
    // The user typed into a list's text (after the typed text was completed).
    void listTyped(int field);
    // Enter without Shift, Ctrl or Alt; the key goes no further.
    void enterPressed(int field);
    // The field's control gained the focus; its text is selected afterwards.
    void entered(int field);
    // The field's control lost the focus to another control of the application.
    void left(int field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label = nullptr;
        QWidget* control = nullptr;
        QString tag;
    };
    void Build();

    std::vector<FormField> formFields_;
    std::vector<Row> controls_;
    QGridLayout* grid_ = nullptr;
    int rows_ = 0;
};

}  // namespace cards
