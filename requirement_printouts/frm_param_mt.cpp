/*
 * Runs a modal dialog that loads the stored print parameters into its controls and stores them
 * again only on OK. The constructor builds the widgets, connects them and then fills them, so the
 * controls themselves hold the edited state until the dialog closes. A click on the second check
 * box goes through Check1_Click, which forces and locks two others. The arrows rewrite the size
 * texts through StepFontSize. Ok_Click gathers the controls into one PrintParams, stores it and
 * accepts, and ConfirmPrintParams reduces the outcome to a bool.
 */
#include "requirement_printouts/frm_param_mt.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "requirement_printouts/print_settings.h"

namespace {

// The order is the index into Check1_, and loading and Ok_Click tie each index to a setting (0 to
// dub, 4 to sortShif), so moving a caption means moving those lines too.
const char* const kOptionCaptions[] = {
    "Дублировать шапку таблицы на каждой странице",
    "Выводить название продуктов в шапке таблицы",
    "Группировать по блюдам, затем по типам довольствующихся",
    "Минимизировать графы",
    "Сортировать продукты по шифру",
};

QPushButton* Button(const QString& name, const QString& caption, QWidget* parent) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    // Qt turns autoDefault on for buttons in a dialog, and a focused button would then click
    // itself on Enter before the dialog's keyPressEvent saw the key.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

QToolButton* Arrow(Qt::ArrowType arrow, const QString& name, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setArrowType(arrow);
    button->setFixedHeight(12);
    return button;
}

}  // namespace

FrmParamMT::FrmParamMT(bool compact, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      compact_(compact) {
    setObjectName(QStringLiteral("FrmParamMT"));
    setWindowTitle(QStringLiteral("Параметры печати меню-требования"));

    auto* frame = new QGroupBox(QStringLiteral("Настройки"), this);
    auto* options = new QVBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // The Qt parent owns the widget; the member pointer only borrows it and is valid as long
        // as the dialog lives.
        Check1_[i] = new QCheckBox(QString::fromUtf8(kOptionCaptions[i]), frame);
        Check1_[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        options->addWidget(Check1_[i]);
    }
    auto* sizes = new QGridLayout;
    for (int i = 0; i < 3; ++i) {
        auto* label = new QLabel(QString::fromUtf8(kFontSizeCaptions[i]), frame);
        label->setWordWrap(true);
        Text1_[i] = new QLineEdit(frame);
        Text1_[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        // Typing is shut out, so the user changes a size only by the arrows, one StepFontSize
        // result at a time.
        Text1_[i]->setReadOnly(true);
        Text1_[i]->setFixedWidth(48);
        Up_[i] = Arrow(Qt::UpArrow, QStringLiteral("UpDn1_%1_up").arg(i), frame);
        Down_[i] = Arrow(Qt::DownArrow, QStringLiteral("UpDn1_%1_down").arg(i), frame);
        auto* arrows = new QVBoxLayout;
        arrows->setSpacing(0);
        arrows->addWidget(Up_[i]);
        arrows->addWidget(Down_[i]);
        sizes->addWidget(label, i, 0);
        sizes->addWidget(Text1_[i], i, 1);
        sizes->addLayout(arrows, i, 2);
        // The lambda outlives the loop, so it copies i; up is copied by an initializer because
        // C++17 does not let a lambda capture a structured binding by its plain name.
        for (const auto& [button, up] : {std::pair{Up_[i], true}, std::pair{Down_[i], false}}) {
            ConnectGuarded(button, &QToolButton::clicked, this, [this, i, up = up] {
                Text1_[i]->setText(StepFontSize(Text1_[i]->text(), up));
            });
        }
    }
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->addLayout(options);
    frameLayout->addLayout(sizes);

    QPushButton* ok = Button(QStringLiteral("Ok"), QStringLiteral("OK"), this);
    QPushButton* cancel = Button(QStringLiteral("Cancel"), QStringLiteral("Отмена"), this);
    QPushButton* help = Button(QStringLiteral("Комманда2"), QStringLiteral("Помощь"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(frame);
    layout->addLayout(buttons);
    // Holds the dialog at its layout's size hint, so the compact form shrinks once its check boxes
    // are hidden.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ConnectGuarded(ok, &QPushButton::clicked, this, &FrmParamMT::Ok_Click);
    ConnectGuarded(cancel, &QPushButton::clicked, this, [this] { reject(); });
    ConnectGuarded(help, &QPushButton::clicked, this, [] { OpenUserManual(); });
    // clicked comes from the user's action and not from setChecked, which is why the loading below
    // calls Check1_Click itself.
    ConnectGuarded(Check1_[1], &QCheckBox::clicked, this, [this] { Check1_Click(1); });

    // The compact form hides all but the heading option.
    for (int i = 1; i < 5; ++i) {
        Check1_[i]->setVisible(!compact_);
    }
    const PrintParams params = StoredPrintParams(compact_);
    // Any nonzero flag shows as checked, and Ok_Click hands back 1 for it, so a stored 5 would be
    // passed on as 1.
    Check1_[0]->setChecked(params.dub != 0);
    Check1_[1]->setChecked(params.prodMT != 0);
    Check1_Click(1);
    Check1_[2]->setChecked(params.groupMT != 0);
    Check1_[3]->setChecked(params.minGr != 0);
    Check1_[4]->setChecked(params.sortShif != 0);
    Text1_[0]->setText(params.schrif);
    Text1_[1]->setText(params.schrif1);
    Text1_[2]->setText(params.schrif2);
    // Space presses the focused button, so OK can still be reached from the keyboard although
    // Enter is swallowed.
    ok->setFocus();
}

void FrmParamMT::Check1_Click(int index) {
    if (index != 1) {
        return;
    }
    // The products' names in the heading need the minimal columns and leave no room for a
    // heading on every page.
    const bool names = Check1_[1]->isChecked();
    // The forcing is one-way: clearing the names option unlocks both boxes but does not bring back
    // their earlier marks, so the minimal columns stay on and the repeated heading stays off until
    // the user changes them.
    if (names) {
        Check1_[3]->setChecked(true);
        Check1_[0]->setChecked(false);
    }
    Check1_[3]->setEnabled(!names);
    Check1_[0]->setEnabled(!names);
}

// Hidden and disabled boxes are read like the rest; compact_ goes along to tell StorePrintParams
// which form the values come from.
void FrmParamMT::Ok_Click() {
    PrintParams params;
    params.dub = Check1_[0]->isChecked() ? 1 : 0;
    params.prodMT = Check1_[1]->isChecked() ? 1 : 0;
    params.groupMT = Check1_[2]->isChecked() ? 1 : 0;
    params.minGr = Check1_[3]->isChecked() ? 1 : 0;
    params.sortShif = Check1_[4]->isChecked() ? 1 : 0;
    params.schrif = Text1_[0]->text();
    params.schrif1 = Text1_[1]->text();
    params.schrif2 = Text1_[2]->text();
    // A store that cannot be written still confirms: the printout goes on with what it reads.
    StorePrintParams(params, compact_);
    accept();
}

// QDialog would reject on Escape and press a default button on Enter. Accepting the event here
// ends it, so it does not travel on to the parent; other keys keep QDialog's handling.
void FrmParamMT::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

// exec blocks until the dialog closes, and OK calls StorePrintParams before accepting, so on true
// the caller may read the settings straight away.
bool ConfirmPrintParams(QWidget* parent, bool compact) {
    FrmParamMT dialog(compact, parent);
    return dialog.exec() == QDialog::Accepted;
}
