/*
 * Connects the analyses to the input dialog: it installs a callback that offers the menu types in
 * a list and returns the choice, then registers the analysis windows. The dialog reports back
 * through shared variables rather than a return value.
 */
#include "app/analysis_chooser.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>

#include "analysis/analysis_commands.h"
#include "analysis/frm_rashod.h"
#include "app/frm_input.h"
#include "common/program_variables.h"
#include "common/shared_state.h"

void InstallPlanMenuAnalyses() {
    SetAnalysisMenuTypeChooser([](const std::vector<ChoiceListItem>& offered, int preselected) {
        RefKind = 1;
        frmInput dialog(QApplication::activeWindow());
        for (const ChoiceListItem& item : offered) {
            dialog.Cm1->addItem(item.text, item.id);
        }
        dialog.Cm1->setCurrentIndex(preselected);
        dialog.setWindowTitle(QStringLiteral("Анализ плана-меню"));
        dialog.Frame2->setTitle(QStringLiteral("Выберите план-меню"));
        dialog.Frame2->setVisible(true);
        dialog.Frame1->setVisible(false);
        dialog.bPrint->setText(QStringLiteral("OK"));
        // Cleared just before the dialog runs, so a -1 left by an earlier dialog is not taken for
        // a confirmation.
        DialogConfirmed = 0;
        dialog.exec();
        return MenuTypeChoice{DialogConfirmed == -1, InputChoiceId};
    });
    RegisterAnalysisWindows();
}
