/*
 * Opens one store document in the editor. LoadDocument leads: it reads or makes the header values,
 * builds the controls from the kind's layout, shows the values in them, and then settles the cases
 * that may store something at once, the expired write-off and the copy. `layout_.header`,
 * `controls_` and `tags_` share one index, and `tags_` holds the values that later edits are
 * compared with. `formLoading_` stays true until the controls are filled, so that handlers can
 * tell loading from editing.
 */
#include "store/frm_pfsch.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QToolBar>
#include <QTreeWidget>

#include "calc/document_sum.h"
#include "common/choice_lists.h"
#include "common/combo_box_helpers.h"
#include "common/document_numbering.h"
#include "common/guarded_connect.h"
#include "common/list_view_helpers.h"
#include "common/message_box.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "store/document_copies.h"
#include "store/document_totals.h"
#include "store/expired_write_off_fill.h"
#include "store/header_values.h"
#include "store/save_error.h"

namespace {

QString MissingDocumentMessage(bool copy) {
    return QStringLiteral("Не найдена ") +
           (copy ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
           QStringLiteral(" запись. Обновите окно (F5), выделите другую строку.");
}

}  // namespace

// When the document is not found, LoadDocument returns before BuildWindow and the object has no
// controls; the caller has to ask loaded() first.
frmPFSch::frmPFSch(jet::Database& database, const StoreDocumentRequest& request, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowMinMaxButtonsHint),
      database_(database) {
    setObjectName(QStringLiteral("frmPFSch"));
    loaded_ = LoadDocument(request);
}

// The base class deletes the child widgets after this class's members are gone, so a late signal
// would reach handlers working on destroyed state.
frmPFSch::~frmPFSch() {
    CutSignalsOfChildren(this);
}

// The order matters: the layout decides the controls, the controls must exist before values go
// into them, and the write-off and the copy store the header from those controls.
bool frmPFSch::LoadDocument(const StoreDocumentRequest& request) {
    copy_ = request.copy;
    // Copying document 57 gives `copySourceId_` 57 and `documentId_` 0, while `request.documentId`
    // still names the source to read below.
    copySourceId_ = request.copy ? request.documentId : 0;
    documentId_ = request.copy ? 0 : request.documentId;
    autoExpense_ = request.autoExpense;
    executionChosen_ = request.kind == ref_mode::Expenses && request.executionChosen;
    dayMenuTypeId_ = request.dayMenuTypeId;
    hasUnsavedChanges_ = copy_ || request.documentId == 0;
    SkipAndLogErrors([&] { RemoveRecipeLinesWithoutProduct(database_); });

    const bool dayMenu = request.kind == ref_mode::DayMenus;
    menuTypeStatus_ = dayMenu && request.documentId > 0
                          ? DayMenuTypeStatus(database_, request.documentId)
                          : request.menuTypeStatus;
    currency_ = MainCurrencyShortName(database_);
    // The price basis text is still empty, because BuildWindow makes the list that supplies it. A
    // day menu takes its layout again below; the header fields must stay the same in number and
    // order, as `controls_` is built from this one.
    layout_ = DocumentLayout(request.kind, {currency_, menuTypeStatus_, QString()});
    kindCaption_ = layout_.caption;

    LoadedHeader header;
    if (request.documentId > 0) {
        SkipAndLogErrors(
            [&] { header = LoadStoredHeader(database_, layout_, request.documentId); });
        if (!header.found) {
            ui::MsgBox(MissingDocumentMessage(request.copy), ui::Icon::Warning);
            return false;
        }
    } else {
        header = NewHeader(layout_, {request.autoExpense && request.autoExpenseDate.isValid()
                                         ? request.autoExpenseDate
                                         : QDate::currentDate(),
                                     request.planDayList, menuTypeStatus_});
    }
    expenseOfRequirement_ = request.kind == ref_mode::Expenses &&
                            ExpenseOfRequirement(database_, documentId_);

    BuildWindow();
    if (dayMenu) {
        FillList(cms_, 252);
        const int stored = static_cast<int>(
            LookupValue(database_, QStringLiteral("select * from day_menu where id=?"),
                        {jet::Value(documentId_)}, QStringLiteral("filtr"))
                .toDouble());
        // A stored position outside the list falls back to the first item: with 3 items, 5 gives
        // 0.
        cms_->setCurrentIndex(stored >= 0 && stored < cms_->count() ? stored : 0);
        layout_ = DocumentLayout(request.kind, {currency_, menuTypeStatus_, cms_->currentText()});
    }
    LayOutColumns();
    ShowHeader(header.fields, request.documentId > 0);
    // A copy shows 0 and not its source's sum, for it has no rows of its own yet.
    summa_->setText(TotalLabel(documentId_ > 0 ? header.sum : 0, currency_));
    if (copy_ || documentId_ == 0) {
        FillNextNumber();
    }
    comment_->setText(header.comment);
    commentTag_ = comment_->text();

    if (request.kind == ref_mode::WriteOffs && documentId_ == 0 && !copy_) {
        OfferExpiredWriteOff();
    }
    CompleteCopy();
    // Follows the copy step, which may give the document its id and so change the title.
    ShowTitle();
    if (request.derived && documentId_ > 0 &&
        (request.kind == ref_mode::Orders || request.kind == ref_mode::Receipts)) {
        UpdateDocumentSum(database_, request.kind, documentId_, false);
    }
    formLoading_ = false;
    ApplyToolbarOfKind();
    // Opening a document writes nothing: the stored total is the one its last change left.
    ListRows(KeepTotal::No);
    SizeToColumns();
    return true;
}

// `values` needs an entry for every field of the layout. With `stored`, which is also true for a
// copy, the tags record what is shown; otherwise most stay unset, as BuildHeader left them.
void frmPFSch::ShowHeader(const std::vector<HeaderFieldValue>& values, bool stored) {
    const bool fixedDate =
        layout_.kind == ref_mode::Expenses && (expenseOfRequirement_ || autoExpense_);
    for (std::size_t i = 0; i < layout_.header.size(); ++i) {
        const HeaderField& field = layout_.header[i];
        const HeaderFieldValue& value = values[i];
        QWidget* control = controls_[i];
        if (auto* text = qobject_cast<QLineEdit*>(control)) {
            text->setText(value.text);
            if (stored) {
                tags_[i] = text->text();
            }
        } else if (auto* twoRows = qobject_cast<QPlainTextEdit*>(control)) {
            // The raw list is kept here and in the tag, because for a menu type the control shows
            // text made from the list and not the list itself.
            planDayList_ = value.text;
            twoRows->setPlainText(field.role == HeaderRole::MenuType
                                      ? PlanDayLines(database_, value.text)
                                      : value.text);
            tags_[i] = value.text;
        } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
            // An id wins over a text. One that the list lacks gives −1, which selects nothing; an
            // empty text is not searched for, as it could match an empty item.
            combo->setCurrentIndex(value.choiceId      ? combo->findData(*value.choiceId)
                                   : value.text.isEmpty() ? -1
                                                          : combo->findText(value.text));
            if (stored) {
                tags_[i] = QString::number(combo->currentIndex());
            }
        } else if (auto* check = qobject_cast<QCheckBox*>(control)) {
            check->setChecked(value.checked);
            if (stored) {
                tags_[i] = value.checked ? QStringLiteral("1") : QStringLiteral("0");
            }
        } else if (auto* date = qobject_cast<QDateEdit*>(control)) {
            if (value.date.isValid()) {
                date->setDate(value.date);
                if (stored) {
                    tags_[i] = date->text();
                }
            }
            date->setEnabled(!fixedDate);
        } else if (auto* time = qobject_cast<QTimeEdit*>(control)) {
            if (value.time.isValid()) {
                time->setTime(value.time);
                if (stored) {
                    tags_[i] = time->text();
                }
            }
            time->setEnabled(!fixedDate);
        }
    }
}

void frmPFSch::FillNextNumber() {
    const int i = layout_.FieldOfRole(HeaderRole::Number);
    auto* number = i >= 0 ? qobject_cast<QLineEdit*>(controls_[i]) : nullptr;
    // A new document keeps a number its header already brought, while a copy shows its source's
    // number and must get another: with "15" in the field, the first stays at 15 and the second is
    // renumbered.
    if (number == nullptr || (!number->text().trimmed().isEmpty() && !copy_)) {
        return;
    }
    SkipAndLogErrors([&] {
        number->setText(layout_.kind == ref_mode::DayMenus
                            ? NextDayMenuNumber()
                            : NextDocumentNumber(database_, layout_.kind));
    });
}

// The callback stores the header inside the fill's transaction. The window takes over the saved
// state once the result is Filled, that is after the commit, since until then the id could still
// be undone. `pendingSave_` is dropped on any outcome, so a failed request is not shown later as
// saved.
void frmPFSch::OfferExpiredWriteOff() {
    const ExpiredFill fill =
        FillExpiredWriteOff(database_, [this] { return StoreHeaderInOpenTransaction(); });
    if (fill.result == ExpiredFillResult::Filled && pendingSave_) {
        ShowSavedHeader(*pendingSave_, fill.documentId);
    }
    pendingSave_.reset();
}

// A norm goes its own way and a day menu without rows waits. Other copies are stored now, and the
// question about rows is put only when the source has some; a No still copies the header.
void frmPFSch::CompleteCopy() {
    if (!copy_) {
        return;
    }
    if (layout_.kind == ref_mode::Norms) {
        StoreNormCopyAtOnce();
        return;
    }
    const bool dayMenu = layout_.kind == ref_mode::DayMenus;
    bool hasRows = false;
    SkipAndLogErrors([&] { hasRows = SourceHasRows(database_, layout_, copySourceId_); });
    // A day menu copied with no rows is stored when the user saves it.
    if (dayMenu && !hasRows) {
        return;
    }
    const bool withRows =
        hasRows && ui::MsgBox(CopyRowsQuestion(layout_.kind), ui::Icon::Question,
                              ui::Buttons::YesNo) == ui::Answer::Yes;
    const DocumentCopy copy = CopyDocument(database_, layout_, copySourceId_, withRows,
                                           [this] { return StoreHeaderInOpenTransaction(); });
    // Otherwise the copy is still not stored: it stays a copy the user may save.
    if (copy.result == CopyResult::Copied && pendingSave_) {
        ShowSavedHeader(*pendingSave_, copy.documentId);
    }
    pendingSave_.reset();
}

// Turns the window from a copy into the editor of the norm just stored. When no id comes back or
// the write fails, it remains an unstored copy.
void frmPFSch::StoreNormCopyAtOnce() {
    std::optional<std::int32_t> copyId;
    try {
        copyId = StoreNormCopy(database_, copySourceId_);
    } catch (const jet::Error& error) {
        // The copy stays unstored, for the user to save as a new norm.
        ShowDocumentSaveError(error, true);
        return;
    }
    if (!copyId) {
        return;
    }
    // Pending until OK: closing with No removes it again.
    documentId_ = *copyId;
    copy_ = false;
    copySourceId_ = 0;
    CopyRowFlag = false;
    normCopyPending_ = true;
    CurrentDocumentId = documentId_;
}

// A day menu's layout must have a number field that is a line edit, and the first field of any
// other kind must be a combo or a line edit, since the casts rely on it.
void frmPFSch::ShowTitle() {
    QString title = kindCaption_;
    if (layout_.kind == ref_mode::DayMenus) {
        // An unstored copy shows its own new number, never the number of its source.
        QString number =
            documentId_ > 0
                ? LookupValue(database_,
                              QStringLiteral("select nom & \" от \" & ddate as n from day_menu "
                                             "where id=?"),
                              {jet::Value(documentId_)}, QStringLiteral("n"))
                      .toString()
                : static_cast<QLineEdit*>(controls_[layout_.FieldOfRole(HeaderRole::Number)])
                      ->text();
        // An asterisk in the number is dropped, so "12*" shows as 12 and a star in the title can
        // be read as the unsaved mark.
        title += QStringLiteral(" №") + number.remove(QLatin1Char('*'));
    } else if (documentId_ == 0 || copy_) {
        title += QStringLiteral(": Новое");
    } else {
        // A norm's first field is its type of eaters.
        auto* combo = qobject_cast<QComboBox*>(controls_[0]);
        title += QStringLiteral(": ") + (combo != nullptr
                                             ? combo->currentText()
                                             : static_cast<QLineEdit*>(controls_[0])->text());
    }
    setWindowTitle(starred_ ? title + QStringLiteral(" *") : title);
}

// Fits the shared toolbar to this kind, once `expenseOfRequirement_` is known. The actions are
// used unchecked, so a key here must be one that BuildToolbar has named.
void frmPFSch::ApplyToolbarOfKind() {
    const bool dayMenu = layout_.kind == ref_mode::DayMenus;
    for (const char* key : {"keyUpdateSumma", "keySepUpdate", "keyUp", "keyDown"}) {
        ToolAction(QString::fromLatin1(key))->setVisible(dayMenu);
    }
    updateSumma_->setEnabled(dayMenu);
    ToolAction(QStringLiteral("keySSSS"))->setVisible(dayMenu);
    // A day menu prints from its toolbar; a norm has no printed form.
    print_->setVisible(!dayMenu && layout_.kind != ref_mode::Norms);
    if (expenseOfRequirement_) {
        for (const char* key : {"keyAdd", "keyCopy", "keyDel", "keyAllDay"}) {
            ToolAction(QString::fromLatin1(key))->setVisible(false);
        }
    }
}

// For a day menu this has to follow the second layout, the one made with the price basis text.
void frmPFSch::LayOutColumns() {
    QVariantList captions;
    QVariantList alignments;
    for (const RowColumn& column : layout_.columns) {
        captions << column.caption;
        alignments << static_cast<int>(column.align);
    }
    SetListViewColumns(list_, captions, alignments);
    list_->show();
    // Called by hand to fit the columns at once; with no event to pass, the handler must accept
    // null.
    resizeEvent(nullptr);
}
