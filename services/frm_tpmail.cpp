/*
 * Collects a support letter in a fixed-size dialog, checks it and sends it by mail. The
 * constructor fills the form from the remembered fields and installs one event filter on every
 * child, which handles Enter, Ctrl+Enter and Esc. Attachments live in two parallel places, the
 * file name shown in Text3 and the full path in attachmentPaths_, and both change together.
 * Ok_Click runs the checks, takes one snapshot of the form, sends it and closes the dialog only
 * when the letter has gone.
 */
#include "services/frm_tpmail.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/action_log.h"
#include "common/application_title.h"
#include "common/guarded_connect.h"
#include "common/key_press.h"
#include "common/list_column_layout.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "platform/settings/program_folder.h"
#include "platform/settings/settings.h"
#include "services/service_settings.h"

namespace {

constexpr int kSendTimeoutSeconds = 120;

// Either caption can stand in Label5. RequiredFieldMissing quotes the label's current text, so its
// message names the kind of contact selected at that moment.
const QString kMailLabel = QStringLiteral("! Эл. почта для обратной связи");
const QString kPhoneLabel = QStringLiteral("! Телефон для обратной связи");

// Command1_Click stores the folder of the last chosen file under this key; the program folder is
// passed as the default.
QString AttachmentFolder() {
    return settings::ReadSettingText(QString::fromLatin1(settings::kUserSection),
                                     QStringLiteral("frmMAILFile"), settings::ProgramFolder());
}

// Only the space character is removed: "   " is blank, while a text holding just a line break is
// not.
bool Blank(const QString& text) {
    return QString(text).remove(u' ').isEmpty();
}

QLabel* FieldLabel(const QString& caption, const char* name) {
    auto* label = new QLabel(caption);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// Gives the pointer back with its own type, so a widget can be created, named and assigned in one
// expression.
template <typename Field>
Field* Named(Field* field, const QString& name) {
    field->setObjectName(name);
    return field;
}

}  // namespace

// One object serves the whole program, made on the first call. ChooseFile starts out empty, and
// until it is set the "..." buttons do nothing.
LetterWindowSeams& LetterSeams() {
    static LetterWindowSeams seams;
    return seams;
}

frmTPmail::frmTPmail(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmTPmail"));
    setWindowTitle(QStringLiteral("Письмо в техническую поддержку"));
    // setWindowFlags replaces the whole set, so the title bar and the close button have to be
    // named along with the fixed-size hint.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint);
    if (parent != nullptr) {
        setWindowIcon(parent->windowIcon());
    }
    // Read once, before the widgets are made. byPhone decides both the checked option and the
    // caption of Label5, so the two agree from the start; the subject is not among the restored
    // fields and begins as the program's title.
    const services::SupportLetterFields kept = services::RememberedLetterFields();

    Label1 = FieldLabel(QStringLiteral("! Тема сообщения"), "Label1");
    Text1 = Named(new QLineEdit(kApplicationTitle), QStringLiteral("Text1"));
    Label4 = FieldLabel(QStringLiteral("! Ваши фамилия, имя, отчество"), "Label4");
    Text4 = Named(new QLineEdit(kept.name), QStringLiteral("Text4"));
    Option1[0] = Named(new QRadioButton(QStringLiteral("Получить ответ по эл. почте")),
                       QStringLiteral("Option1_0"));
    Option1[1] = Named(new QRadioButton(QStringLiteral("Получить ответ по телефону")),
                       QStringLiteral("Option1_1"));
    Option1[kept.byPhone ? 1 : 0]->setChecked(true);
    Label5 = FieldLabel(kept.byPhone ? kPhoneLabel : kMailLabel, "Label5");
    Text5 = Named(new QLineEdit(kept.contact), QStringLiteral("Text5"));
    Label6 = FieldLabel(QStringLiteral("! Логин для входа на сайт ") + services::SupportSite(),
                        "Label6");
    Text6 = Named(new QLineEdit(kept.login), QStringLiteral("Text6"));
    Label2 = FieldLabel(QStringLiteral("! Текст сообщения"), "Label2");
    Text2 = Named(new QPlainTextEdit, QStringLiteral("Text2"));
    Text2->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Text2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    auto* form = new QGridLayout;
    int line = 0;
    for (const auto& [label, field] :
         {std::pair<QLabel*, QWidget*>{Label1, Text1}, {Label4, Text4}}) {
        form->addWidget(label, line, 0);
        form->addWidget(field, line++, 1);
    }
    auto* options = new QHBoxLayout;
    options->addWidget(Option1[0]);
    options->addWidget(Option1[1]);
    form->addLayout(options, line++, 1);
    for (const auto& [label, field] :
         {std::pair<QLabel*, QWidget*>{Label5, Text5}, {Label6, Text6}, {Label2, Text2}}) {
        form->addWidget(label, line, 0, Qt::AlignTop);
        form->addWidget(field, line++, 1);
    }
    // Rows 0 to 5 are filled by now and line is 6, so line - 1 is row 5, the message, which takes
    // the spare height.
    form->setRowStretch(line - 1, 1);
    form->addWidget(FieldLabel(QStringLiteral("Файлы вложения"), "Label3"), line++, 0, 1, 2);
    for (int row = 0; row < 3; ++row) {
        Text3[row] = Named(new QLineEdit, QStringLiteral("Text3_%1").arg(row));
        Text3[row]->setReadOnly(true);
        auto* pick =
            Named(new QPushButton(QStringLiteral("...")), QStringLiteral("Command1_%1").arg(row));
        auto* clear = Named(new QPushButton(QIcon::fromTheme(QStringLiteral("edit-clear")), {}),
                            QStringLiteral("Command2_%1").arg(row));
        clear->setToolTip(QStringLiteral("Очистить поле"));
        for (QPushButton* button : {pick, clear}) {
            button->setAutoDefault(false);
        }
        // row is captured by value, since the loop variable is gone by the time a button is
        // clicked.
        ConnectGuarded(pick, &QPushButton::clicked, this, [this, row] { Command1_Click(row); });
        ConnectGuarded(clear, &QPushButton::clicked, this, [this, row] { Command2_Click(row); });
        auto* attachment = new QHBoxLayout;
        attachment->addWidget(Text3[row], 1);
        attachment->addWidget(pick);
        attachment->addWidget(clear);
        form->addLayout(attachment, line++, 0, 1, 2);
    }
    auto* frame =
        Named(new QGroupBox(QStringLiteral("Заполните форму обращения")), QStringLiteral("Frame2"));
    frame->setLayout(form);

    Ok = Named(new QPushButton(QStringLiteral("OK")), QStringLiteral("Ok"));
    Cancel = Named(new QPushButton(QStringLiteral("Отмена")), QStringLiteral("Cancel"));
    // A push button inside a QDialog is auto-default unless told otherwise, and Enter could then
    // press it; here Enter is left to the event filter.
    for (QPushButton* button : {Ok, Cancel}) {
        button->setAutoDefault(false);
    }
    ConnectGuarded(Ok, &QPushButton::clicked, this, &frmTPmail::Ok_Click);
    ConnectGuarded(Cancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QRadioButton* option : Option1) {
        ConnectGuarded(option, &QRadioButton::clicked, this, &frmTPmail::Option1_Click);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addWidget(Cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame, 1);
    layout->addLayout(buttons);

    // The order in which Enter moves the focus. The attachment rows are not in it, so Enter goes
    // from the message straight to Ok.
    enterChain_ = {Text1, Text4, Option1[0], Option1[1], Text5, Text6, Text2, Ok, Cancel};
    // This has to follow the layout calls: they make the widgets descendants of the dialog, and
    // findChildren sees only those. A widget added later would need the filter installed
    // separately.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }
    const int dpi = logicalDpiX();
    const QSize designed(TwipsToPixels(6960, dpi), TwipsToPixels(7710, dpi));
    // expandedTo takes the larger value for width and height separately. At 96 dpi the design is
    // 464 by 514 pixels; a size hint of 500 by 480 would give 500 by 514, so larger fonts do not
    // cut the form off.
    setFixedSize(designed.expandedTo(sizeHint()));
}

// The focus goes to the message at each show, past the fields that are filled in beforehand.
void frmTPmail::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Text2->setFocus();
}

// Sees the key presses of the child widgets before they do. Returning true ends the key there, so
// neither the widget nor the dialog handles it again; whatever is not recognised goes on to the
// base class.
bool frmTPmail::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress) {
        return QDialog::eventFilter(watched, event);
    }
    const auto* key = static_cast<QKeyEvent*>(event);
    const bool enter = IsEnterKey(key);
    const Qt::KeyboardModifiers modifiers = CommandModifiers(key);
    if (enter && modifiers == Qt::NoModifier) {
        // indexOf gives -1 for a widget outside the chain, such as a "..." button, and Cancel at
        // index 8 has no successor. In both cases the focus stays, yet the key is still consumed,
        // so plain Enter in a child widget moves the focus and presses nothing.
        const qsizetype at = enterChain_.indexOf(qobject_cast<QWidget*>(watched));
        if (at >= 0 && at + 1 < enterChain_.size()) {
            enterChain_[at + 1]->setFocus();
        }
        return true;
    }
    // Ctrl+Enter presses OK, except in the message text, where it stays.
    if (enter && modifiers == Qt::ControlModifier) {
        if (watched != Text2) {
            Ok_Click();
        }
        return true;
    }
    if (key->key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        reject();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Only the caption changes; the contact already typed in Text5 stays and is checked against the
// newly chosen kind on OK.
void frmTPmail::Option1_Click() {
    Label5->setText(Option1[0]->isChecked() ? kMailLabel : kPhoneLabel);
}

void frmTPmail::Command1_Click(int row) {
    if (!LetterSeams().ChooseFile) {
        return;
    }
    // No value and an empty path differ: no value leaves the row as it was, while a path that is
    // empty after trimming clears it.
    const std::optional<QString> chosen = LetterSeams().ChooseFile(this, AttachmentFolder());
    if (!chosen) {
        return;
    }
    const QString path = chosen->trimmed();
    if (path.isEmpty()) {
        Text3[row]->clear();
        attachmentPaths_[row].clear();
        return;
    }
    // For "/docs/act.pdf" the setting receives "/docs", the row shows "act.pdf" and
    // attachmentPaths_ keeps the full path for sending.
    settings::WriteSetting(QString::fromLatin1(settings::kUserSection),
                           QStringLiteral("frmMAILFile"), QFileInfo(path).absolutePath());
    Text3[row]->setText(QFileInfo(path).fileName());
    attachmentPaths_[row] = path;
}

void frmTPmail::Command2_Click(int row) {
    // An empty row has nothing to lose, so no question is asked. Otherwise the second button, No,
    // is the default and a stray Enter keeps the file.
    if (Text3[row]->text().isEmpty()) {
        return;
    }
    if (ui::MsgBox(QStringLiteral("Очистить поле?"), ui::Icon::Question, ui::Buttons::YesNo, {},
                   ui::DefaultButton::Second) == ui::Answer::Yes) {
        Text3[row]->clear();
        attachmentPaths_[row].clear();
    }
}

// A snapshot of the form exactly as typed, with no trimming. The attachments are not part of it;
// Ok_Click takes them from attachmentPaths_.
services::SupportLetterFields frmTPmail::Fields() const {
    services::SupportLetterFields fields;
    fields.subject = Text1->text();
    fields.name = Text4->text();
    fields.byPhone = Option1[1]->isChecked();
    fields.contact = Text5->text();
    fields.login = Text6->text();
    fields.message = Text2->toPlainText();
    return fields;
}

bool frmTPmail::RequiredFieldMissing() {
    // Listed in the order of the form, so the user is sent to the topmost blank field, one message
    // at a time.
    const std::pair<QLabel*, QWidget*> required[] = {
        {Label1, Text1}, {Label4, Text4}, {Label5, Text5}, {Label6, Text6}, {Label2, Text2}};
    for (const auto& [label, field] : required) {
        // Text2 is the only entry that is not a QLineEdit, which is what makes the static_cast
        // valid; an entry of another type would need its own branch.
        const QString text =
            field == Text2 ? Text2->toPlainText() : static_cast<QLineEdit*>(field)->text();
        if (Blank(text)) {
            ui::MsgBox(QStringLiteral("Необходимо обязательно заполнить поле \"") + label->text() +
                           QStringLiteral("\"."),
                       ui::Icon::Warning);
            field->setFocus();
            return true;
        }
    }
    return false;
}

bool frmTPmail::ContactRefused() {
    // The selected option decides which test Text5 gets. For e-mail the verdict is taken from
    // reason, where an empty text means accepted, and a refusal is shown together with that
    // reason.
    if (Option1[0]->isChecked()) {
        QString reason;
        services::IsValidEmailAddress(Text5->text(), &reason);
        if (!reason.isEmpty()) {
            ui::MsgBox(QStringLiteral("Сообщение не отправлено. Введенная электронная почта "
                                      "некорректна. ") +
                           reason,
                       ui::Icon::Warning);
            Text5->setFocus();
            return true;
        }
        return false;
    }
    if (!services::IsValidPhoneNumber(Text5->text())) {
        ui::MsgBox(QStringLiteral("Сообщение не отправлено. Введенный номер телефона "
                                  "некорректен. "),
                   ui::Icon::Warning);
        Text5->setFocus();
        return true;
    }
    return false;
}

// Each check that fails returns with the dialog open and the input intact. Nothing is logged or
// sent until the blank fields, the files, the contact and the mail route have all passed.
void frmTPmail::Ok_Click() {
    if (RequiredFieldMissing()) {
        return;
    }
    bool missingFile = false;
    // Unused rows hold an empty path and are skipped. A file may have been moved or deleted since
    // it was picked, so its presence is tested again at this point.
    for (const QString& path : attachmentPaths_) {
        missingFile = missingFile || (!path.isEmpty() && !QFileInfo(path).isFile());
    }
    if (missingFile &&
        ui::MsgBox(QStringLiteral("Некоторых приложенных файлов не обнаружено на вашем "
                                  "компьютере. Продолжить отправку без них?"),
                   ui::Icon::Warning, ui::Buttons::YesNo) != ui::Answer::Yes) {
        return;
    }
    if (ContactRefused()) {
        return;
    }
    const std::optional<services::SupportMailRoute> route =
        services::SupportMailRouteFromSettings();
    if (!route) {
        return;
    }
    LogAction(QStringLiteral("Отправка письма в ТП"));
    // The same snapshot feeds the letter and, after sending, RememberLetterFields, so what is
    // remembered is what was sent.
    const services::SupportLetterFields fields = Fields();
    net::Letter letter;
    letter.from = route->from;
    letter.to = route->to;
    letter.subject = fields.subject;
    letter.body = services::SupportLetterBody(fields);
    letter.attachments = services::SupportLetterAttachments(attachmentPaths_);

    // Both buttons are off for the length of the SendMail call and come back whatever its result,
    // so a failed letter can be tried again.
    Ok->setEnabled(false);
    Cancel->setEnabled(false);
    CurrentMainWindowPort().SetStatusText(
        QStringLiteral("Подождите, идет отправка письма в техническую поддержку"));
    const net::MailResult result = net::SendMail(route->server, letter, kSendTimeoutSeconds);
    Ok->setEnabled(true);
    Cancel->setEnabled(true);
    // Done for a failed letter as well, so the name, contact and login need not be typed again
    // next time.
    services::RememberLetterFields(fields);

    const services::LetterOutcomeText outcome = services::DescribeLetterResult(result);
    // The message box waits for the user, so statusFirst decides whether the status line changes
    // before the box appears or after it is closed. Exactly one of the two branches sets it.
    if (outcome.statusFirst) {
        CurrentMainWindowPort().SetStatusText(outcome.status);
    }
    ui::MsgBox(outcome.message, outcome.sent ? ui::Icon::Information : ui::Icon::Warning);
    if (!outcome.statusFirst) {
        CurrentMainWindowPort().SetStatusText(outcome.status);
    }
    if (outcome.sent) {
        accept();
    }
}
