#pragma once

#include <QDialog>

class QLabel;

// The splash window: the program's name, version and description. It closes itself on any key
// or 2 seconds after it was made, whether shown modally or without waiting.
class frmSplash : public QDialog {
    Q_OBJECT

public:
    explicit frmSplash(QWidget* parent = nullptr);

    // "Версия 13.0.8".
    static QString VersionText();
    static QString DescriptionText();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
