#include "app/frm_about.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSysInfo>
#include <QVBoxLayout>

#include "common/guarded_connect.h"
#include "common/message_box.h"
#include "common/program_values.h"

frmAbout::frmAbout(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setWindowTitle(QStringLiteral("О программе"));
    auto* picture = new QLabel;
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(QIcon::fromTheme(QStringLiteral("accessories-dictionary")).pixmap(48, 48));
    auto* title = new QLabel(kApplicationTitle);
    title->setObjectName(QStringLiteral("lblTitle"));
    QFont font = title->font();
    font.setPointSize(10);
    title->setFont(font);
    auto* version = new QLabel(QStringLiteral("Версия ") + ProgramVersionText());
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* description = new QLabel(QStringLiteral(
        "Программа для организации питания и учета продуктов в дошкольных образовательных "
        "организациях"));
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setWordWrap(true);

    auto* buttons = new QDialogButtonBox;
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    QPushButton* sysInfo =
        buttons->addButton(QStringLiteral("&Сведения о системе..."), QDialogButtonBox::ActionRole);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    ConnectGuarded(ok, &QPushButton::clicked, this, &QDialog::accept);
    ConnectGuarded(sysInfo, &QPushButton::clicked, this, &frmAbout::ShowSystemInfo);

    auto* text = new QVBoxLayout;
    text->addWidget(title);
    text->addWidget(version);
    text->addWidget(description);
    auto* top = new QHBoxLayout;
    top->addWidget(picture, 0, Qt::AlignTop);
    top->addLayout(text, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
}

void frmAbout::ShowSystemInfo() {
    ui::MsgBox(SystemInformationText(), ui::Icon::Information, ui::Buttons::Ok,
               QStringLiteral("Сведения о системе"));
}

QString SystemInformationText() {
    return QStringLiteral(
               "%1, версия %2\nБиблиотека Qt: версия %3\nОперационная система: %4\n"
               "Версия ядра: %5, архитектура %6")
        .arg(kApplicationTitle, ProgramVersionText(), QString::fromLatin1(qVersion()),
             QSysInfo::prettyProductName(), QSysInfo::kernelVersion(),
             QSysInfo::currentCpuArchitecture());
}
