/*
 * Shows the update page as a dialog: HTML on top, a read-only note below it, two buttons at the
 * bottom. The answer leaves through the shared DialogConfirmed rather than through the result of
 * exec(): each button's handler writes it and then closes the dialog, and Esc goes through the
 * second button to write the same value. A caller therefore sets DialogConfirmed before exec() and
 * reads it afterwards.
 */
#include "services/frm_obnova.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "common/application_title.h"
#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/program_variables.h"

FrmObnova::FrmObnova(const QString& page, QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("FrmObnova"));
    setWindowTitle(QStringLiteral("Информация об обновлениях"));
    if (parent != nullptr) {
        setWindowIcon(parent->windowIcon());
    }
    const int dpi = logicalDpiX();
    // A twip is 1/1440 inch, so 8000 twips come to about 533 pixels at 96 dpi.
    setFixedWidth(TwipsToPixels(8000, dpi));

    WebBrowser1 = new QTextBrowser;
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    // The page's links are unwrapped; nothing in it leads anywhere.
    WebBrowser1->setOpenLinks(false);
    WebBrowser1->setHtml(page);

    Text2 = new QPlainTextEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Text2->setFixedHeight(TwipsToPixels(855, dpi));
    Text2->setPlainText(QStringLiteral("Обратите внимание!\r\nДля обновления программа \"") +
                        kApplicationTitle +
                        QStringLiteral("\" обязательно должна быть запущена от имени "
                                       "администратора (для операционных систем Windows "
                                       "7/8/8.1/10)"));

    Ok = new QPushButton(QStringLiteral("Обновить"));
    Ok->setObjectName(QStringLiteral("Ok"));
    Ok->setDefault(true);
    Cancel = new QPushButton(QStringLiteral("Закрыть"));
    Cancel->setObjectName(QStringLiteral("Cancel"));
    for (QPushButton* button : {Ok, Cancel}) {
        button->setFixedSize(TwipsToPixels(1215, dpi), TwipsToPixels(315, dpi));
    }
    ConnectGuarded(Ok, &QPushButton::clicked, this, [this] {
        DialogConfirmed = -1;
        accept();
    });
    ConnectGuarded(Cancel, &QPushButton::clicked, this, [this] {
        DialogConfirmed = 0;
        reject();
    });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Ok);
    buttons->addSpacing(TwipsToPixels(100, dpi));
    buttons->addWidget(Cancel);
    buttons->addSpacing(TwipsToPixels(150, dpi));
    auto* layout = new QVBoxLayout(this);
    // The page alone has a stretch factor, so added height goes to it while the note keeps its
    // fixed height.
    layout->addWidget(WebBrowser1, 1);
    layout->addWidget(Text2);
    layout->addLayout(buttons);
    resize(width(), TwipsToPixels(6000, dpi));
}

void FrmObnova::keyPressEvent(QKeyEvent* event) {
    // Esc answers as "Закрыть"; only the close box leaves the answer as it was.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // click() runs the button's handler, which sets DialogConfirmed to 0; the base class would
        // answer Esc with a bare reject() and leave the variable untouched.
        Cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}
