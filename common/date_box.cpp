#include "common/date_box.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTimer>
#include <optional>

#include "common/message_box.h"

namespace {

constexpr int kPartLength[] = {2, 2, 4};  // day, month, year

// The date a whole typed text names, valid or not; none while the text is not whole (a day,
// a month and a four-digit year between points), since then it names no date at all.
std::optional<QDate> WholeTypedDate(const QString& text) {
    static const QRegularExpression pattern(
        QStringLiteral("^\\s*(\\d{1,2})\\.(\\d{1,2})\\.(\\d{4})\\s*$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QDate(match.captured(3).toInt(), match.captured(2).toInt(), match.captured(1).toInt());
}

bool NamesRealDate(const QString& text) {
    const std::optional<QDate> date = WholeTypedDate(text);
    return date && date->isValid();
}

}  // namespace

DateBox::DateBox(const QString& fieldName, QWidget* parent) : DateBox(fieldName, QDate(), parent) {}

DateBox::DateBox(const QString& fieldName, const QDate& date, QWidget* parent)
    : QDateEdit(parent), fieldName_(fieldName) {
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setCalendarPopup(true);
    if (date.isValid()) {
        setDate(date);
    }
    // A text typed anew is told anew, though it be the one told before.
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] { toldText_.clear(); });
}

bool DateBox::holdsImpossibleDate() const {
    return !NamesRealDate(lineEdit()->text());
}

void DateBox::refuseTypedText() {
    toldText_ = lineEdit()->text();
    ui::MsgBox(ImpossibleDateMessage(fieldName_, toldText_), ui::Icon::Warning);
    setFocus(Qt::OtherFocusReason);
    lineEdit()->selectAll();
}

QValidator::State DateBox::validate(QString& input, int& pos) const {
    // The base would make a day past the month's end its last day, or refuse the day 00 and
    // send the digits after it to the month.
    const std::optional<QDate> typed = WholeTypedDate(input);
    if (typed && !typed->isValid()) {
        typedOver_ = dateTime();
        return QValidator::Intermediate;
    }
    return QDateEdit::validate(input, pos);
}

void DateBox::fixup(QString& input) const {
    // The base would make a day past the month's end its last day.
    if (NamesRealDate(input)) {
        QDateEdit::fixup(input);
    }
}

QString DateBox::textFromDateTime(const QDateTime& dateTime) const {
    // The last real date put back (on leaving the box, on moving between its parts, by a
    // window showing its value again) leaves the typed text as it stands.
    if (dateTime == typedOver_ && holdsImpossibleDate()) {
        return lineEdit()->text();
    }
    return QDateEdit::textFromDateTime(dateTime);
}

void DateBox::mousePressEvent(QMouseEvent* event) {
    typingPart_ = -1;
    QDateEdit::mousePressEvent(event);
}

void DateBox::focusOutEvent(QFocusEvent* event) {
    typingPart_ = -1;
    QDateEdit::focusOutEvent(event);
    if (holdsImpossibleDate() && event->reason() != Qt::ActiveWindowFocusReason &&
        event->reason() != Qt::PopupFocusReason) {
        // Told once the focus has moved: a box opened inside the focus change would leave the
        // control clicked half pressed.
        QMetaObject::invokeMethod(this, &DateBox::refuseWhenFree, Qt::QueuedConnection);
    }
}

void DateBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && holdsImpossibleDate()) {
        refuseTypedText();
        event->accept();
        return;
    }
    // A point typed after a part the box has already moved on from ends that part; the base
    // would move on once more.
    const QLineEdit* edit = lineEdit();
    if (event->text() == QStringLiteral(".") && edit->hasSelectedText() &&
        edit->selectionStart() > 0 && edit->text().at(edit->selectionStart() - 1) == u'.') {
        event->accept();
        return;
    }
    const bool digit = event->text().size() == 1 && event->text().front().isDigit();
    if (digit && !isReadOnly()) {
        typeDigit(event->text().front());
        event->accept();
        return;
    }
    typingPart_ = -1;
    QDateEdit::keyPressEvent(event);
}

void DateBox::typeDigit(QChar digit) {
    QLineEdit* edit = lineEdit();
    QStringList parts = edit->text().split(u'.');
    if (parts.size() != 3) {
        parts = {QString(), QString(), QString()};
    }
    const auto startOf = [&parts](int part) {
        return part == 0   ? 0
               : part == 1 ? int(parts[0].size()) + 1
                           : int(parts[0].size() + parts[1].size()) + 2;
    };
    int part = typingPart_;
    QString typed;
    if (part >= 0) {
        typed = typingDigits_ + digit;
    } else {
        const int at = edit->hasSelectedText() ? edit->selectionStart() : edit->cursorPosition();
        part = at < startOf(1) ? 0 : at < startOf(2) ? 1 : 2;
        const bool partSelected = edit->hasSelectedText() &&
                                  edit->selectionStart() == startOf(part) &&
                                  edit->selectedText().size() == parts[part].size();
        typed = partSelected || parts[part].size() >= kPartLength[part] ? QString(digit)
                                                                        : parts[part] + digit;
    }
    // A first digit that no day (4-9) or month (2-9) goes on from is the whole part.
    if (typed.size() == 1 && part < 2 && digit > (part == 0 ? u'3' : u'1')) {
        typed.prepend(u'0');
    }
    parts[part] = typed;
    edit->setText(parts.join(u'.'));
    toldText_.clear();
    // The base may have written a real date its own way ("3" as "03"): positions are read anew.
    parts = edit->text().split(u'.');
    if (typed.size() < kPartLength[part]) {
        typingPart_ = part;
        typingDigits_ = typed;
        edit->setCursorPosition(startOf(part) + int(parts.value(part).size()));
    } else {
        typingPart_ = -1;
        if (part < 2 && parts.size() == 3) {
            edit->setSelection(startOf(part + 1), int(parts[part + 1].size()));
        }
    }
}

void DateBox::refuseWhenFree() {
    if (!holdsImpossibleDate() || lineEdit()->text() == toldText_ || !isVisible()) {
        return;
    }
    // A click that took the focus away is told once the button is released, after the click
    // has done its work (an OK that refuses the save tells it itself).
    if (QGuiApplication::mouseButtons() != Qt::NoButton) {
        QTimer::singleShot(100, this, &DateBox::refuseWhenFree);
        return;
    }
    // A question the window asks (whether to save on closing) is answered first; a save it
    // leads to refuses the text.
    const QWidget* modal = QApplication::activeModalWidget();
    if (modal != nullptr && modal != window()) {
        return;
    }
    refuseTypedText();
}

QString ImpossibleDateMessage(const QString& fieldName, const QString& typed) {
    return QStringLiteral(
               "Поле %1: %2 — такой даты нет. Введите существующую дату в виде "
               "ДД.ММ.ГГГГ.")
        .arg(ui::Quoted(fieldName.isEmpty() ? QStringLiteral("Дата") : fieldName),
             ui::Quoted(ui::Echoed(typed.trimmed())));
}

bool RealDatesStand(QWidget* window) {
    for (DateBox* box : window->findChildren<DateBox*>()) {
        if (box->isEnabled() && box->isVisibleTo(window) && box->holdsImpossibleDate()) {
            box->refuseTypedText();
            return false;
        }
    }
    return true;
}
