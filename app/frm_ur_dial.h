#pragma once

#include <QDialog>
#include <QList>
#include <QVariant>

class QCheckBox;
class QGroupBox;
class QPushButton;

// The universal choice dialog "Печатная форма": the user ticks which items of a list to use;
// the ticks are remembered per list in the settings (section User) as one digit per item,
// "1" ticked and "0" not. The caller calls univers, runs the dialog and reads
// DialogConfirmed and the stored digits.
class frmUrDial : public QDialog {
    Q_OBJECT

public:
    explicit frmUrDial(QWidget* parent = nullptr);

    // Offers elements 1 .. size - 2 - minus of `sc`; the item at 1-based position `nper` is
    // replaced by `naim`, or with `rper` by all elements of the list `sc[nper]` (their tags
    // from `sC1[nper]`). `sC1` parallels `sc` with the tags; `optt` keys the stored choice.
    void univers(const QVariantList& sc, const QVariant& sC1, const QString& optt, int nper,
                 const QVariant& naim, int minus, bool rper);

    const QList<QVariant>& captions() const { return captions_; }
    int page() const { return page_; }
    QList<QCheckBox*> boxes() const { return boxes_; }

    void Form_Load();
    void Cmd1_Click(int index);
    void OKButton_Click();

protected:
    // The dialog loads when it is first shown, after the caller's univers.
    void showEvent(QShowEvent* event) override;

private:
    void ShowPage();

    bool loaded_ = false;
    QList<QVariant> captions_;
    QList<QVariant> tags_;
    QString key_;
    int page_ = 0;
    QGroupBox* Frame1_;
    QList<QCheckBox*> boxes_;
};
