#include "app/frm_splash.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

#include "common/program_values.h"

namespace {

constexpr int kSplashMilliseconds = 2000;

}  // namespace

frmSplash::frmSplash(QWidget* parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    setAttribute(Qt::WA_DeleteOnClose);
    auto* frame = new QFrame(this);
    frame->setFrameShape(QFrame::Box);
    auto* productName = new QLabel(kApplicationTitle, frame);
    QFont titleFont = productName->font();
    titleFont.setPointSize(titleFont.pointSize() * 3);
    titleFont.setBold(true);
    productName->setFont(titleFont);
    productName->setObjectName(QStringLiteral("lblProductName"));
    auto* line = new QFrame(frame);
    line->setFrameShape(QFrame::HLine);
    auto* version = new QLabel(VersionText(), frame);
    version->setObjectName(QStringLiteral("lblVersion"));
    auto* description = new QLabel(DescriptionText(), frame);
    description->setObjectName(QStringLiteral("lblLicenseTo"));
    description->setWordWrap(true);
    auto* company = new QLabel(QStringLiteral("Разработчики программы «Нутрикон»"), frame);
    company->setObjectName(QStringLiteral("lblCompany"));

    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addWidget(productName, 0, Qt::AlignRight);
    frameLayout->addWidget(line);
    frameLayout->addWidget(version, 0, Qt::AlignRight);
    frameLayout->addWidget(description);
    frameLayout->addStretch();
    frameLayout->addWidget(company);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    resize(480, 300);

    QTimer::singleShot(kSplashMilliseconds, this, &QDialog::close);
}

QString frmSplash::VersionText() {
    return QStringLiteral("Версия %1.%2.%3")
        .arg(kProgramMajor)
        .arg(kProgramMinor)
        .arg(kProgramRevision);
}

QString frmSplash::DescriptionText() {
    return QStringLiteral(
        "Программа для организации питания и учета продуктов в дошкольных "
        "образовательных организациях");
}

void frmSplash::keyPressEvent(QKeyEvent* event) {
    event->accept();
    close();
}
