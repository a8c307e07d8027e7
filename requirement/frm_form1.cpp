#include "requirement/frm_form1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/action_log.h"
#include "common/app_database.h"
#include "common/guarded_connect.h"
#include "common/named_widget.h"
#include "common/program_switches.h"
#include "common/query_helpers.h"
#include "common/shared_state.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"
#include "platform/jet/value.h"
#include "requirement/replace_partial.h"
#include "requirement/replace_quantities.h"

namespace {

QLabel* Caption(const char* text) {
    return new QLabel(QString::fromUtf8(text));
}

QLabel* Value(const char* name, const char* text) {
    return Named(new QLabel(QString::fromUtf8(text)), name);
}

QString Lookup(const QString& sql, std::int32_t id, const char* field) {
    return LookupValue(AppDatabase(), sql, {jet::Value(id)}, QString::fromUtf8(field)).toString();
}

}  // namespace

ReplacementDialogResult ShowForm1(QWidget* parent, const ReplacementDialogRequest& request) {
    Form1 dialog(request, parent);
    dialog.exec();
    return dialog.Outcome();
}

Form1::Form1(const ReplacementDialogRequest& request, QWidget* parent)
    : QDialog(parent),
      Frame1(Named(new QGroupBox, "Frame1")),
      Label2(Value("Label2", "-")),
      Label6(Value("Label6", "Прием пищи:")),
      Label11(Value("Label11", "-")),
      Label1(Value("Label1", "-")),
      Label12(Value("Label12", "-")),
      Label13(Value("Label13", "0")),
      Label9(Value("Label9", "0")),
      Label8(Value("Label8", "Необходимое количество (брутто)")),
      Label10(Value("Label10", "0")),
      Label32(Value("Label32", "Необходимое количество (нетто)")),
      Label33(Value("Label33", "0")),
      Frame2(Named(new QGroupBox(QStringLiteral("Параметры замены:")), "Frame2")),
      Option1(
          Named(new QRadioButton(QStringLiteral("Заменить по рецептуре (варианты)")), "Option1")),
      Option2(
          Named(new QRadioButton(QStringLiteral("Заменить по справочнику \"Замена продуктов\"")),
                "Option2")),
      Option3(Named(new QRadioButton(QStringLiteral("Заменить по остаткам на складе")), "Option3")),
      Check1(Named(new QCheckBox(QStringLiteral("Частичная замена")), "Check1")),
      Frame3(Named(new QGroupBox, "Frame3")),
      Combo1(Named(new QComboBox, "Combo1")),
      Text1(Named(new QLineEdit, "Text1")),
      Text4(Named(new QLineEdit, "Text4")),
      Label22(Value("Label22", "Количество на всех")),
      Text3(Named(new QLineEdit, "Text3")),
      Label25(Value("Label25", "Количество на всех")),
      Text5(Named(new QLineEdit, "Text5")),
      Label18(Value("Label18", "0")),
      Label19(Value("Label19", "Количество основного продукта на всех")),
      Label27(Value("Label27", "Брутто")),
      Text2(Named(new QLineEdit, "Text2")),
      Label28(Value("Label28", "Нетто")),
      Text6(Named(new QLineEdit, "Text6")),
      Label20(Value("Label20", "Количество продукта-заменителя на всех")),
      Label29(Value("Label29", "Брутто")),
      Label21(Value("Label21", "0")),
      Label31(Value("Label31", "Нетто")),
      Label30(Value("Label30", "0")),
      Ok(Named(new QPushButton(QStringLiteral("OK")), "Ok")),
      Cancel(Named(new QPushButton(QStringLiteral("Отмена")), "Cancel")),
      HelpButton(Named(new QPushButton(QStringLiteral("Помощь")), "Комманда2")),
      request_(request) {
    setObjectName(QStringLiteral("Form1"));

    auto* lineGrid = new QGridLayout(Frame1);
    const std::pair<const char*, QLabel*> lineRows[] = {
        {"Продукт: ", Label2},
        {nullptr, Label11},
        {"Блюдо:", Label1},
        {"Тип довольствующихся:", Label12},
        {"Количество довольствующихся:", Label13},
        {"Остаток на складе:", Label9},
        {nullptr, Label10},
        {nullptr, Label33},
    };
    QLabel* const ownCaptions[] = {Label6, Label8, Label32};
    int ownCaption = 0;
    for (int row = 0; row < int(std::size(lineRows)); ++row) {
        QLabel* caption =
            lineRows[row].first ? Caption(lineRows[row].first) : ownCaptions[ownCaption++];
        lineGrid->addWidget(caption, row, 0);
        lineGrid->addWidget(lineRows[row].second, row, 1);
    }

    for (QRadioButton* option : {Option1, Option2, Option3}) {
        // The dialog decides which source is in force; a click never leaves none.
        option->setAutoExclusive(false);
    }
    auto* substituteGrid = new QGridLayout(Frame3);
    substituteGrid->addWidget(Caption("Продукт-заменитель"), 0, 0);
    substituteGrid->addWidget(Combo1, 0, 1, 1, 3);
    substituteGrid->addWidget(Caption("Брутто:"), 1, 1);
    substituteGrid->addWidget(Caption("Нетто:"), 1, 3);
    substituteGrid->addWidget(Caption("Количество на одного, г"), 2, 0);
    substituteGrid->addWidget(Text1, 2, 1);
    substituteGrid->addWidget(Caption("Количество на одного, г"), 2, 2);
    substituteGrid->addWidget(Text4, 2, 3);
    substituteGrid->addWidget(Label22, 3, 0);
    substituteGrid->addWidget(Text3, 3, 1);
    substituteGrid->addWidget(Label25, 3, 2);
    substituteGrid->addWidget(Text5, 3, 3);
    substituteGrid->addWidget(Caption("Остаток на складе"), 4, 0);
    substituteGrid->addWidget(Label18, 4, 1);
    substituteGrid->addWidget(Label19, 5, 0, 1, 4);
    substituteGrid->addWidget(Label27, 6, 0);
    substituteGrid->addWidget(Text2, 6, 1);
    substituteGrid->addWidget(Label28, 6, 2);
    substituteGrid->addWidget(Text6, 6, 3);
    substituteGrid->addWidget(Label20, 7, 0, 1, 4);
    substituteGrid->addWidget(Label29, 8, 0);
    substituteGrid->addWidget(Label21, 8, 1);
    substituteGrid->addWidget(Label31, 8, 2);
    substituteGrid->addWidget(Label30, 8, 3);

    auto* parameters = new QVBoxLayout(Frame2);
    for (QWidget* widget : {static_cast<QWidget*>(Option1), static_cast<QWidget*>(Option2),
                            static_cast<QWidget*>(Option3), static_cast<QWidget*>(Check1),
                            static_cast<QWidget*>(Frame3)}) {
        parameters->addWidget(widget);
    }
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* button : {Ok, Cancel, HelpButton}) {
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(Frame2);
    layout->addLayout(buttons);

    ConnectGuarded(Option1, &QRadioButton::clicked, this, &Form1::Option1_Click);
    ConnectGuarded(Option2, &QRadioButton::clicked, this, &Form1::Option2_Click);
    ConnectGuarded(Option3, &QRadioButton::clicked, this, &Form1::Option3_Click);
    ConnectGuarded(Combo1, &QComboBox::activated, this, &Form1::Combo1_Click);
    ConnectGuarded(Check1, &QCheckBox::clicked, this, &Form1::Check1_Click);
    ConnectGuarded(Ok, &QPushButton::clicked, this, &Form1::Ok_Click);
    ConnectGuarded(Cancel, &QPushButton::clicked, this, &Form1::Cancel_Click);
    ConnectGuarded(HelpButton, &QPushButton::clicked, this, &Form1::ShowManual);
    for (QLineEdit* box : {Text2, Text6, Text3, Text5}) {
        box->installEventFilter(this);
    }

    Form_Load();
}

void Form1::Form_Load() {
    mainQuantityRecalc_ = false;
    LogAction(QStringLiteral("Открыли окно замены в МТ"));
    jet::Database& database = AppDatabase();
    SkipAndLogErrors([&] {
        Label2->setText(Lookup(QStringLiteral("select pname from products where id=?"),
                               line_.productId, "pname"));
        setWindowTitle(QStringLiteral("Замена продукта ") + Label2->text());
        const QString unit = ProductUnitName(database, line_.productId);
        Label8->setText(Label8->text() + QStringLiteral(", ") + unit + QStringLiteral(":"));
        Label32->setText(Label32->text() + QStringLiteral(", ") + unit + QStringLiteral(":"));
        Label27->setText(Label27->text() + QStringLiteral(", ") + unit);
        Label28->setText(Label28->text() + QStringLiteral(", ") + unit);
        if (line_.byDishCategory) {
            Label6->setText(QStringLiteral("Категория блюда:"));
            Label11->setText(Lookup(QStringLiteral("select tname from type_meal where id=?"),
                                    line_.mealId, "tname"));
        } else {
            Label6->setText(QStringLiteral("Прием пищи:"));
            Label11->setText(Lookup(QStringLiteral("select ename from eating where id=?"),
                                    line_.mealId, "ename"));
        }
        Label1->setText(Lookup(QStringLiteral("select cname from card_recipes where id=?"),
                               line_.cardId, "cname"));
        Label12->setText(line_.eaterTypeId != 0
                             ? Lookup(QStringLiteral("select shname from type_eating where id=?"),
                                      line_.eaterTypeId, "shname")
                             : QStringLiteral("Все довольствующиеся"));
    });
    Label13->setText(QString::number(request_.eaterCount));
    Label9->setText(StoreAccountingOn() ? request_.storeBalanceText : QStringLiteral("0"));
    if (const std::optional<double> need = lineNeed(false)) {
        request_.needBruttoText = QuantityText(*need);
        request_.needNettoText = QuantityText(lineNeed(true).value_or(0));
    }
    Label10->setText(request_.needBruttoText);
    Label33->setText(request_.needNettoText);
    const QString need = request_.needBruttoText.trimmed();
    needUnit_ = need.contains(QLatin1Char(' '))
                       ? need.mid(need.lastIndexOf(QLatin1Char(' ')) + 1)
                       : QStringLiteral("г");
    OfferSources();
    SetPartialControls(false);
}

void Form1::OfferSources() {
    for (const ReplaceSource source :
         {ReplaceSource::RecipeVariants, ReplaceSource::ReplacementBook, ReplaceSource::Stock}) {
        bool offered = false;
        SkipAndLogErrors([&] {
            offered = ReplaceSourceOffered(AppDatabase(), source, line_.productId, line_.cardId,
                                           line_.storeId);
        });
        QRadioButton* option = optionOf(source);
        option->setEnabled(offered);
        const bool selected =
            offered && !Option1->isChecked() && !Option2->isChecked() && !Option3->isChecked();
        optionTags_[int(source)] = selected;
        option->setChecked(selected);
        if (selected) {
            FillCandidates(source);
        }
    }
}

void Form1::Option1_Click() {
    FillCandidates(ReplaceSource::RecipeVariants);
}

void Form1::Option2_Click() {
    FillCandidates(ReplaceSource::ReplacementBook);
}

void Form1::Option3_Click() {
    FillCandidates(ReplaceSource::Stock);
}

void Form1::FillCandidates(ReplaceSource source) {
    QRadioButton* option = optionOf(source);
    option->setChecked(true);
    // Choosing the variants or the book is a change in itself; the stock, which the dialog
    // may offer on its own, only when the user turns to it from another source.
    if (source != ReplaceSource::Stock || !optionTags_[int(source)]) {
        MarkModified();
    }
    std::vector<ReplaceCandidate> candidates;
    SkipAndLogErrors([&] {
        candidates =
            ReplaceCandidates(AppDatabase(), source, line_.productId, line_.cardId, line_.storeId);
    });
    Combo1->clear();
    for (const ReplaceCandidate& candidate : candidates) {
        Combo1->addItem(candidate.name, candidate.productId);
    }
    comboTag_ = 0;
    if (!candidates.empty()) {
        Combo1->setCurrentIndex(0);
        Combo1_Click();
    }
    for (const ReplaceSource other :
         {ReplaceSource::RecipeVariants, ReplaceSource::ReplacementBook, ReplaceSource::Stock}) {
        if (other != source) {
            optionOf(other)->setChecked(false);
            optionTags_[int(other)] = false;
        }
    }
}

void Form1::Combo1_Click() {
    if (Combo1->currentIndex() != comboTag_) {
        MarkModified();
    }
    ShowSubstitute();
}

void Form1::ShowSubstitute() {
    const std::int32_t substitute = selectedSubstitute();
    if (substitute == 0) {
        return;
    }
    jet::Database& database = AppDatabase();
    SkipAndLogErrors([&] {
        const ReplaceSource source = sourceInForce();
        const std::optional<SubstituteAmounts> amounts =
            SubstituteQuantities(database, line_, source, substitute);
        if (amounts) {
            Text1->setText(QuantityText(amounts->perEaterBrutto));
            Text4->setText(QuantityText(amounts->perEaterNetto));
            Text3->setText(amounts->allBrutto ? QuantityText(*amounts->allBrutto) : QString());
            Text5->setText(amounts->allNetto ? QuantityText(*amounts->allNetto) : QString());
            if (source == ReplaceSource::RecipeVariants) {
                tag3_ = Text3->text();
                tag5_ = Text5->text();
            }
        }
    });
    SkipAndLogErrors([&] {
        const QString unit = QStringLiteral(", ") + ProductUnitName(database, substitute);
        Label29->setText(QStringLiteral("Брутто") + unit);
        Label31->setText(QStringLiteral("Нетто") + unit);
        Label22->setText(QStringLiteral("Количество на всех") + unit);
        Label25->setText(QStringLiteral("Количество на всех") + unit);
    });
    SkipAndLogErrors([&] {
        const std::optional<double> balance = SubstituteBalance(database, line_, substitute);
        Label18->setText(balance ? QuantityText(*balance) : QString());
    });
}

void Form1::MarkModified() {
    if (markedModified_ && ProductReplaced) {
        return;
    }
    setWindowTitle(windowTitle() + QStringLiteral(" *"));
    markedModified_ = true;
    ProductReplaced = true;
}

QRadioButton* Form1::optionOf(ReplaceSource source) const {
    switch (source) {
        case ReplaceSource::RecipeVariants:
            return Option1;
        case ReplaceSource::ReplacementBook:
            return Option2;
        case ReplaceSource::Stock:
            break;
    }
    return Option3;
}

std::int32_t Form1::selectedSubstitute() const {
    return Combo1->currentIndex() >= 0 ? Combo1->currentData().toInt() : 0;
}

ReplaceSource Form1::sourceInForce() const {
    return Option1->isChecked()   ? ReplaceSource::RecipeVariants
           : Option2->isChecked() ? ReplaceSource::ReplacementBook
                                  : ReplaceSource::Stock;
}
