#pragma once

#include <QDialog>

class QCheckBox;
class QDateEdit;

// The parameters of the export to the accounting system: the period and the kinds of
// documents, remembered in the settings. OK stores them and sets DialogConfirmed to -1;
// Отмена and the close box store nothing. Without store accounting only menu-requirements can
// be chosen.
class Frm1c : public QDialog {
    Q_OBJECT

public:
    // `storeAccounting`: the INF switch VestSkl.
    Frm1c(bool storeAccounting, QWidget* parent = nullptr);

private:
    void Ok_Click();

    QDateEdit* DTPicker1;
    QDateEdit* DTPicker2;
    QCheckBox* Ch1[6];
};
