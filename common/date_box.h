#pragma once

#include <QDateEdit>
#include <QString>

// The date box of every window: dd.MM.yyyy with a calendar. A typed date that no calendar has
// (29.02 of a common year, 31.04, 00.01) is neither turned into another date nor replaced by the
// last one: the box keeps the text as typed (date() stays the last real date it held), says so
// by its field's name once the user leaves it, and the windows save nothing while one of their
// boxes holds such a text (RealDatesStand).
class DateBox : public QDateEdit {
    Q_OBJECT

public:
    explicit DateBox(const QString& fieldName, QWidget* parent = nullptr);
    DateBox(const QString& fieldName, const QDate& date, QWidget* parent = nullptr);

    const QString& fieldName() const { return fieldName_; }
    // Whether the box shows a text that names no real date.
    bool holdsImpossibleDate() const;
    // Tells the user that the text is no date, by the field's name, and puts the focus back.
    void refuseTypedText();

    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;

protected:
    QString textFromDateTime(const QDateTime& dateTime) const override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Types a digit into the part (day, month, year) at the cursor, the same whatever date the
    // box holds: the base's own typing moves between the parts only through real dates and
    // reads a digit by the month shown, so a day the month has not turns into another date.
    // Once a part is begun it takes the digits until it is full, then the next part is chosen.
    void typeDigit(QChar digit);
    void refuseWhenFree();

    QString fieldName_;
    // The date the box held when an impossible date was typed over it.
    mutable QDateTime typedOver_;
    // The part being typed here (0 day, 1 month, 2 year; -1 none) and its digits so far.
    int typingPart_ = -1;
    QString typingDigits_;
    // The impossible text last told, so that one text is told once.
    QString toldText_;
};

// The message that refuses `typed` in the field `fieldName`.
QString ImpossibleDateMessage(const QString& fieldName, const QString& typed);

// Whether every enabled date box `window` shows holds a real date; otherwise the first that does
// not is refused (message, focus) and the answer is false. Windows ask it before they save.
bool RealDatesStand(QWidget* window);
