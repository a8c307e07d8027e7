#pragma once

#include <QDialog>

class QLabel;
class QProgressBar;

// The progress window "Заполнение БД" shown without waiting while a new database is filled:
// one line of text above a bar running from 1 to 13.
class FRMBar : public QDialog {
    Q_OBJECT

public:
    explicit FRMBar(QWidget* parent = nullptr);

    QLabel* Label1() const { return label_; }
    QProgressBar* ProgressBar1() const { return bar_; }

private:
    QLabel* label_;
    QProgressBar* bar_;
};
