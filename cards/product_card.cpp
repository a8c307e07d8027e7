#include "cards/product_card.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include "cards/card_close_question.h"
#include "cards/product_fields.h"
#include "cards/product_store.h"
#include "common/app_database.h"
#include "common/combo_box_helpers.h"
#include "common/figure_text.h"
#include "common/guarded_connect.h"
#include "common/help_openers.h"
#include "common/key_press.h"
#include "common/main_window_port.h"
#include "common/message_box.h"
#include "common/program_variables.h"
#include "common/query_helpers.h"
#include "common/ref_mode.h"
#include "common/required_field_messages.h"
#include "common/save_error_message.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "common/table_registry.h"
#include "common/window_opener.h"
#include "common/window_title.h"

using namespace cards;

namespace {

const QString kNumberMessage = QStringLiteral(
    "Введите целое или дробное число. Здесь можно вводить только цифры, а целая часть от дробной "
    "отделяется запятой!");
const QString kNegativeMessage = QStringLiteral("Вы ввели отрицательное значение!");

QString NotFoundMessage(bool copy) {
    return QStringLiteral("Не найдена ") +
           (copy ? QStringLiteral("копируемая") : QStringLiteral("редактируемая")) +
           QStringLiteral(" запись. Обновите окно (F5), выделите другую строку.");
}

QString CardCaption() {
    const QString caption = ProgramTables().windowCaption[kProductCardMode];
    return caption.isEmpty() ? QStringLiteral("Продукт") : caption;
}

}  // namespace

FrmProd::FrmProd(jet::Database& database) : database_(database) {}

FrmProd* FrmProd::Create(jet::Database& database) {
    auto* card = new FrmProd(database);
    if (!card->Load()) {
        delete card;
        return nullptr;
    }
    return card;
}

bool FrmProd::Load() {
    productId_ = ProductCardId;
    groupId_ = ProductCardGroupId;
    copy_ = CopyRowFlag && productId_ > 0;
    if (productId_ == 0 || copy_) {
        setWindowTitle(TitleWithModifiedMark(CardCaption() + QStringLiteral(": Новый продукт")));
    } else {
        setWindowTitle(TitleWithModifiedMark(CardCaption() + QStringLiteral(": ") +
                                             ProductTitleName(database_, productId_)));
    }
    loading_ = true;
    DialogConfirmed = 0;
    modified_ = copy_;

    formFields_ = ProductFormFields(MainCurrencyShortName(database_));
    try {
        entries_ = NutrientEntries(database_, false);
    } catch (const jet::Error& error) {
        // Without the vitamin table the card still edits the product's own columns; no
        // vitamin row is touched.
        LogSkippedError(error);
        entries_ = {
            {QStringLiteral("Белки, г"), QStringLiteral("protein"), 0, 1},
            {QStringLiteral("Жиры, г"), QStringLiteral("fat"), 0, 1},
            {QStringLiteral("Углеводы, г"), QStringLiteral("carbohyd"), 0, 1},
            {QStringLiteral("Калорий, ккал"), QStringLiteral("calories"), 0, 0},
        };
    }
    std::optional<StoredProduct> stored;
    if (productId_ >= 1) {
        try {
            stored = ReadProduct(database_, productId_, formFields_, entries_);
        } catch (const jet::Error& error) {
            LogSkippedError(error);
        }
        if (!stored) {
            ui::MsgBox(NotFoundMessage(copy_), ui::Icon::Warning);
            return false;
        }
    }
    BuildWindow();

    // Field rows: a new card shows the preselected group and "0" in its number boxes.
    form_->fillLists();
    const int groupPosition = form_->selectItemById(kProductGroup, groupId_);
    if (groupPosition >= 0) {
        form_->setTag(kProductGroup, QString::number(groupPosition));
    }
    for (int i = 0; i < form_->count(); ++i) {
        const FormField& formField = formFields_[static_cast<std::size_t>(i)];
        if (formField.kind == FieldKind::Text) {
            const QString text = stored ? stored->texts[static_cast<std::size_t>(i)]
                                        : (formField.format > 0 ? QStringLiteral("0") : QString());
            form_->setText(i, text);
            if (stored) {
                form_->setTag(i, text);
            }
        } else if (stored) {
            form_->setTag(i, QStringLiteral("-1"));
            const std::int32_t id = stored->listIds[static_cast<std::size_t>(i)];
            if (id > 0) {
                const int position = form_->selectItemById(i, id);
                if (position >= 0) {
                    form_->setTag(i, QString::number(position));
                }
            }
        }
    }
    for (int i = 0; i < panel_->count(); ++i) {
        const QString text = stored ? stored->nutrients[static_cast<std::size_t>(i)]
                                    : QStringLiteral("0");
        panel_->setText(i, text);
        panel_->setTag(i, text);
    }

    loading_ = false;
    Form_Activate();
    if (form_->text(kProductGroup).isEmpty()) {
        form_->control(kProductGroup)->setFocus();
    } else {
        form_->control(kProductName)->setFocus();
    }
    return true;
}

void FrmProd::BuildWindow() {
    form_ = new FieldForm(formFields_);
    panel_ = new NutrientPanel(entries_, kProductPanelPageSize);
    // The page buttons are for the mouse; Tab goes from the last box on to OK.
    panel_->previousButton()->setFocusPolicy(Qt::NoFocus);
    panel_->nextButton()->setFocusPolicy(Qt::NoFocus);

    fieldFrame_ = new QGroupBox;
    auto* fieldLayout = new QVBoxLayout(fieldFrame_);
    fieldLayout->addWidget(form_);
    compositionFrame_ = new QGroupBox(QStringLiteral("Химический состав на 100 г:"));
    auto* compositionLayout = new QVBoxLayout(compositionFrame_);
    compositionLayout->addWidget(panel_);

    // Frames as high as their rows: the ten field rows, or a page of nutrients and the page
    // buttons when the panel pages.
    const int rows = panel_->pagingShown() ? kProductPanelPageSize + 1 : form_->count();
    const int frameHeight = (360 * rows + 340) / kTwipsPerPixel;
    fieldFrame_->setMinimumSize((2 * kFieldWidthUnit + 2500 + 240) / kTwipsPerPixel, frameHeight);
    compositionFrame_->setMinimumSize(
        (1500 + kNutrientBoxWidth * 3 / 2) / kTwipsPerPixel, frameHeight);

    ok_ = new QPushButton(QStringLiteral("OK"));
    cancel_ = new QPushButton(QStringLiteral("Отмена"));
    help_ = new QPushButton(QStringLiteral("Помощь"));
    for (QPushButton* button : {ok_, cancel_, help_}) {
        button->setMinimumWidth(1215 / kTwipsPerPixel);
        // Enter on a focused button presses it.
        button->setAutoDefault(true);
    }
    ConnectGuarded(ok_, &QPushButton::clicked, this, [this] { Ok_Click(); });
    ConnectGuarded(cancel_, &QPushButton::clicked, this, [this] { close(); });
    ConnectGuarded(help_, &QPushButton::clicked, this, [] { OpenUserManual(); });

    auto* right = new QVBoxLayout;
    right->addWidget(compositionFrame_, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel_);
    buttons->addWidget(help_);
    right->addLayout(buttons);
    auto* left = new QVBoxLayout;
    left->addWidget(fieldFrame_, 1);
    left->addStretch(0);
    auto* top = new QHBoxLayout(this);
    top->addLayout(left, 2);
    top->addLayout(right, 1);
    setTabOrder(panel_->count() > 0 ? static_cast<QWidget*>(panel_->box(panel_->count() - 1))
                                    : form_->control(form_->count() - 1),
                ok_);
    setTabOrder(ok_, cancel_);
    setTabOrder(cancel_, help_);

    ConnectGuarded(form_, &FieldForm::textChanged, this,
                   [this](int i) { OnFieldChanged(i, false); });
    ConnectGuarded(form_, &FieldForm::listClicked, this,
                   [this](int i) { OnFieldChanged(i, false); });
    ConnectGuarded(form_, &FieldForm::listTyped, this, [this](int i) { OnFieldChanged(i, true); });
    ConnectGuarded(form_, &FieldForm::enterPressed, this,
                   [this](int i) { FocusNextField(i, false); });
    ConnectGuarded(form_, &FieldForm::entered, this, [this](int i) { OnFieldEntered(i); });
    ConnectGuarded(form_, &FieldForm::left, this, [this](int i) { OnFieldLeft(i); });
    ConnectGuarded(panel_, &NutrientPanel::textChanged, this, [this](int i) {
        if (!loading_ && panel_->text(i) != panel_->tag(i)) {
            MarkModified();
        }
    });
    ConnectGuarded(panel_, &NutrientPanel::enterPressed, this, [this](int i) {
        if (i == panel_->count() - 1) {
            ok_->setFocus();
        } else {
            FocusNextField(i, true);
        }
    });
    ConnectGuarded(panel_, &NutrientPanel::left, this, [this](int i) { OnNutrientLeft(i); });

    // The card sees every key before the focused control does.
    for (QWidget* child : findChildren<QWidget*>()) {
        child->installEventFilter(this);
    }

    adjustSize();
    if (QScreen* screen = QApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.x() + (area.width() - width()) / 2, area.y() + (area.height() - height()) / 2);
    }
}

void FrmProd::Form_Activate() {
    CurrentMainWindowPort().SetStatusText(QString());
    if (RecalculatedComposition.empty()) {
        return;
    }
    // Values left by a composition recalculation are shown without marking the card.
    loading_ = true;
    for (std::size_t k = 0; k < RecalculatedComposition.size(); ++k) {
        panel_->setText(static_cast<int>(k), FigureText(RecalculatedComposition[k]));
    }
    RecalculatedComposition.clear();
    loading_ = false;
}

void FrmProd::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && !loading_) {
        Form_Activate();
    }
}

void FrmProd::MarkModified() {
    modified_ = true;
    setWindowModified(true);
}

void FrmProd::OnFieldChanged(int field, bool typed) {
    if (loading_) {
        return;
    }
    const bool changed = typed ||
                         (formFields_[static_cast<std::size_t>(field)].kind == FieldKind::List
                              ? QString::number(form_->listIndex(field)) != form_->tag(field)
                              : form_->text(field) != form_->tag(field));
    if (changed) {
        MarkModified();
    }
}

void FrmProd::FocusNextField(int index, bool inPanel) {
    const int target = index + 1;
    if (!inPanel) {
        if (target < form_->count()) {
            form_->focusField(target);
        } else if (panel_->count() > 0) {
            panel_->focusBox(panel_->firstShownBox());
        } else {
            ok_->setFocus();
        }
        return;
    }
    if (target < panel_->count()) {
        panel_->focusBox(target);
    } else {
        ok_->setFocus();
    }
}

void FrmProd::OnFieldEntered(int field) {
    if (field != kProductVat) {
        return;
    }
    const QString text = form_->text(field).trimmed();
    if (!text.isEmpty() && text != QStringLiteral("0")) {
        return;
    }
    try {
        if (const std::optional<QString> rate = InstitutionVatRate(database_)) {
            form_->setText(field, *rate);
        }
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
}

void FrmProd::RefocusLater(QWidget* control) {
    // The focus is moving when a field is left: it is taken back once the move is over.
    QPointer<QWidget> guard(control);
    QTimer::singleShot(0, this, [guard] {
        if (!guard) {
            return;
        }
        guard->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(guard.data())) {
            edit->selectAll();
        }
    });
}

void FrmProd::OnFieldLeft(int field) {
    const FormField& formField = formFields_[static_cast<std::size_t>(field)];
    QLineEdit* edit = form_->textBox(field);
    if (edit == nullptr) {
        return;
    }
    QString text = edit->text();
    if (text.isEmpty() && formField.checkLevel == 0) {
        return;
    }
    // Only numbers take a decimal comma; a name or a code keeps what was typed.
    if (formField.format > 0 && text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        edit->setText(text);
    }
    if (formField.format != 2) {
        return;
    }
    const std::optional<double> number = CardNumberValue(text);
    if (!number) {
        ui::MsgBox(LeftFieldMessage(formField.caption, kNumberMessage), ui::Icon::Warning);
        RefocusLater(edit);
    } else if (*number < 0) {
        ui::MsgBox(LeftFieldMessage(formField.caption, kNegativeMessage), ui::Icon::Information);
    }
}

void FrmProd::OnNutrientLeft(int index) {
    QLineEdit* edit = panel_->box(index);
    QString text = edit->text();
    if (text.contains(QLatin1Char('.'))) {
        text.replace(QLatin1Char('.'), QLatin1Char(','));
        edit->setText(text);
    }
    if (!CardNumberValue(text)) {
        ui::MsgBox(LeftFieldMessage(panel_->entry(index).caption, kNumberMessage),
                   ui::Icon::Warning);
        RefocusLater(edit);
    }
}

bool FrmProd::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && HandleCardKey(static_cast<QKeyEvent*>(event))) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void FrmProd::keyPressEvent(QKeyEvent* event) {
    if (!HandleCardKey(event)) {
        QWidget::keyPressEvent(event);
    }
}

bool FrmProd::HandleCardKey(QKeyEvent* event) {
    // Esc does nothing: the card closes through OK, Cancel or its close box.
    if (event->key() == Qt::Key_Escape) {
        return true;
    }
    const bool enter = IsEnterKey(event);
    const Qt::KeyboardModifiers mods = CommandModifiers(event);
    if (enter && mods == Qt::ControlModifier) {
        SaveWithCtrlEnter();
        return true;
    }
    return false;
}

void FrmProd::SaveWithCtrlEnter() {
    // A text typed into a list is applied first, as leaving the list would.
    const int field = form_->fieldOf(QApplication::focusWidget());
    if (QComboBox* combo = form_->comboBox(field)) {
        ComboSelectByText(combo, 0);
    }
    Ok_Click();
}

bool FrmProd::Save() {
    closingAfterSave_ = false;
    // A new card is always checked and written: an empty one is refused by its first check.
    const bool writeRow = modified_ || productId_ == 0;
    ProductCardValues values;
    for (int i = 0; i < form_->count(); ++i) {
        values.fields.push_back(
            {form_->text(i), form_->listIndex(i) >= 0, form_->itemId(i)});
    }
    for (int i = 0; i < panel_->count(); ++i) {
        values.nutrients.push_back(panel_->text(i));
    }
    if (writeRow) {
        std::optional<CardRefusal> refusal;
        try {
            refusal = CheckProductCard(database_, formFields_, entries_, values, productId_, copy_);
        } catch (const jet::Error& error) {
            ui::MsgBox(SaveErrorMessage(error, QStringLiteral("справочнике")), ui::Icon::Warning);
            return false;
        }
        if (refusal) {
            ui::MsgBox(refusal->message, ui::Icon::Warning);
            if (refusal->nutrient) {
                panel_->focusBox(refusal->index);
            } else {
                form_->focusField(refusal->index);
            }
            return false;
        }
        // The mark stays until the save is through.
        MarkModified();
    }
    std::int32_t savedId = 0;
    try {
        savedId = SaveProduct(database_, formFields_, entries_, values, productId_, copy_, writeRow);
    } catch (const jet::Error& error) {
        ui::MsgBox(SaveErrorMessage(error, QStringLiteral("справочнике")), ui::Icon::Warning);
        return false;
    }
    productId_ = savedId;
    copy_ = false;
    if (writeRow) {
        groupId_ = form_->itemId(kProductGroup);
        ProductCardGroupId = groupId_;
    }
    bool hasNorms = true;
    try {
        hasNorms = ProductHasNorms(database_, productId_);
    } catch (const jet::Error& error) {
        LogSkippedError(error);
    }
    if (!hasNorms &&
        ui::MsgBox(QStringLiteral("Рекомендуется добавить продукт в справочник \"Нормы питания\" по "
                                  "всем типам довольствующихся для корректного выполнения "
                                  "различных отчетов, например \"Анализа плана меню на "
                                  "соответствие нормам питания\". Открыть справочник \"Нормы "
                                  "питания\"?"),
                   ui::Icon::Question, ui::Buttons::YesNo) == ui::Answer::Yes) {
        RefKind = ref_mode::Norms;
        OpenTableWindow();
    }
    modified_ = false;
    setWindowModified(false);
    DialogConfirmed = -1;
    SelectSavedDishCategory = false;
    SelectSavedDishRow = false;
    closingAfterSave_ = true;
    return true;
}

bool FrmProd::Ok_Click() {
    if (!Save()) {
        return false;
    }
    close();
    return true;
}

void FrmProd::closeEvent(QCloseEvent* event) {
    ProductCardId = productId_;
    if (isWindowModified()) {
        const ui::Answer answer = AskSaveBeforeClosing();
        if (answer == ui::Answer::Cancel) {
            event->ignore();
            return;
        }
        if (answer == ui::Answer::Yes) {
            if (!Save()) {
                event->ignore();
                return;
            }
            ProductCardId = productId_;
        }
    }
    event->accept();
}

void RegisterProductCard() {
    RegisterWindowClass(kProductCardMode,
                        []() -> QWidget* { return FrmProd::Create(AppDatabase()); });
}
