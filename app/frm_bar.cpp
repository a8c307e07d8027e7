#include "app/frm_bar.h"

#include <QLabel>
#include <QProgressBar>
#include <QVBoxLayout>

#include "db/new_database.h"

FRMBar::FRMBar(QWidget* parent)
    : QDialog(parent), label_(new QLabel(kFillingLabel, this)), bar_(new QProgressBar(this)) {
    setWindowTitle(QStringLiteral("Заполнение БД"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint);
    label_->setObjectName(QStringLiteral("Label1"));
    bar_->setObjectName(QStringLiteral("ProgressBar1"));
    bar_->setRange(1, 13);
    bar_->setValue(1);
    bar_->setTextVisible(false);
    // The text wraps instead of being cut off when the font is wider than the window.
    label_->setWordWrap(true);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label_);
    layout->addWidget(bar_);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    label_->setFixedWidth(600);
}
