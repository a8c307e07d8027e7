#pragma once

#include <QDialog>
#include <cstdint>
#include <optional>

#include "orders/order_run.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QPushButton;

// The choice of the first planned day of an automatic order for one menu type: the menu type's
// days, the recommended one preselected with its note (else the first day). OK without a day
// warns and stays; "Отмена" and the close box choose nothing.
class FrmDay : public QDialog {
    Q_OBJECT

public:
    explicit FrmDay(const OrderDayChoice& choice, QWidget* parent = nullptr);

    std::optional<std::int32_t> chosenDay() const { return chosen_; }

    // Shows the dialog modally and returns the day chosen.
    static std::optional<std::int32_t> Choose(const OrderDayChoice& choice, QWidget* parent);

private:
    void Ok_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QComboBox* Combo1;
    QLabel* Prim;
    QPushButton* Ok;
    QPushButton* Cancel;
    std::optional<std::int32_t> chosen_;
};
