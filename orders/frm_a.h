#pragma once

#include <QDialog>
#include <optional>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The number of eaters of one type of eaters for the order settings ("Количество"). OK takes
// the whole part of the number typed, from 1 to 32767, and refuses anything else with a
// warning, staying open. Enter in the text moves to OK, Ctrl+Enter confirms from anywhere, Esc
// cancels.
class FrmA : public QDialog {
    Q_OBJECT

public:
    FrmA(const QString& eaterTypeName, int count, QWidget* parent = nullptr);

    std::optional<int> count() const { return count_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Ok_Click();

    QGroupBox* Frame1;
    QLabel* Label1;
    QLineEdit* Text1;
    QPushButton* Ok;
    QPushButton* Cancel;
    std::optional<int> count_;
};
