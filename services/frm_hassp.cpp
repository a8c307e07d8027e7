#include "services/frm_hassp.h"

#include <QDate>
#include <QGridLayout>
#include <QPushButton>

#include "common/app_database.h"
#include "common/guarded_connect.h"
#include "common/list_column_layout.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/window_opener.h"
#include "services/haccp_documents.h"

frmHASSP::frmHASSP(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmHASSP"));
    setWindowTitle(QStringLiteral("Документы по ХАССП"));
    const int dpi = logicalDpiX();
    auto* grid = new QGridLayout(this);
    int position = 0;
    for (const services::HaccpButton& entry : services::HaccpButtons()) {
        auto* button = new QPushButton(QString::fromUtf8(entry.caption));
        button->setObjectName(QStringLiteral("Command1_%1").arg(entry.index));
        button->setAutoDefault(false);
        // At least the original size; wider where the caption needs it, as a button cannot
        // wrap its caption onto a second line.
        button->setMinimumSize(TwipsToPixels(1695, dpi), TwipsToPixels(555, dpi));
        ConnectGuarded(button, &QPushButton::clicked, this,
                       [this, index = entry.index] { Command1_Click(index); });
        // Down each column first, as the tab order goes.
        grid->addWidget(button, position % 3, position / 3);
        ++position;
    }
}

void frmHASSP::Command1_Click(int index) {
    if (index == services::kHaccpEquipmentIndex) {
        RefKind = ref_mode::RoomEquipment;
        OpenTableWindow(false);
        close();
        return;
    }
    services::MakeHaccpDocuments(AppDatabase(), index, QDate::currentDate());
}
