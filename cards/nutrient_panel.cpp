#include "cards/nutrient_panel.h"

#include <QEvent>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

#include "cards/field_form.h"
#include "common/guarded_connect.h"

namespace cards {

std::vector<NutrientEntry> NutrientEntries(jet::Database& database, bool cardVitaminsOnly) {
    std::vector<NutrientEntry> entries = {
        {QStringLiteral("Белки, г"), QStringLiteral("protein"), 0, 1},
        {QStringLiteral("Жиры, г"), QStringLiteral("fat"), 0, 1},
        {QStringLiteral("Углеводы, г"), QStringLiteral("carbohyd"), 0, 1},
        {QStringLiteral("Калорий, ккал"), QStringLiteral("calories"), 0, 0},
    };
    jet::Recordset rs = database.OpenRecordset(
        cardVitaminsOnly ? QStringLiteral("select id, shname from vitamin where ispCard=true order by id;")
                         : QStringLiteral("select id, shname from vitamin order by id;"),
        jet::RecordsetType::Snapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        entries.push_back({rs.value(QStringLiteral("shname")).toString(), QString(),
                           rs.value(QStringLiteral("id")).toInt(), 0});
    }
    return entries;
}

NutrientPanel::NutrientPanel(std::vector<NutrientEntry> entries, int pageSize, QWidget* parent)
    : QWidget(parent), entries_(std::move(entries)), pageSize_(std::max(pageSize, 1)) {
    Build();
}

void NutrientPanel::Build() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(4);
    const int labelWidth = kNutrientLabelWidth / kTwipsPerPixel;
    const int boxWidth = kNutrientBoxWidth / kTwipsPerPixel;
    rows_.assign(entries_.size(), Row{});
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const int index = static_cast<int>(i);
        auto* label = new QLabel(entries_[i].caption, this);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setWordWrap(true);
        label->setFixedWidth(labelWidth);
        auto* box = new QLineEdit(this);
        box->setFixedWidth(boxWidth);
        label->setBuddy(box);
        box->installEventFilter(this);
        ConnectGuarded(box, &QLineEdit::textChanged, this,
                       [this, index] { emit textChanged(index); });
        // Every page uses the same rows; only the page shown is visible.
        const int row = index % pageSize_;
        grid->addWidget(label, row, 0);
        grid->addWidget(box, row, 1);
        rows_[i] = Row{label, box, {}};
    }
    previous_ = new QPushButton(QStringLiteral("<"), this);
    next_ = new QPushButton(QStringLiteral(">"), this);
    for (QPushButton* button : {previous_, next_}) {
        button->setFixedSize(375 / kTwipsPerPixel, 375 / kTwipsPerPixel);
        button->setAutoDefault(false);
        button->setVisible(pagingShown());
    }
    ConnectGuarded(previous_, &QPushButton::clicked, this, [this] { previousPage(); });
    ConnectGuarded(next_, &QPushButton::clicked, this, [this] { nextPage(); });
    const int buttonRow = std::min(count(), pageSize_);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->addWidget(previous_);
    buttons->addStretch(1);
    buttons->addWidget(next_);
    grid->addLayout(buttons, buttonRow, 1);
    grid->setRowStretch(buttonRow + 1, 1);
    grid->setColumnStretch(2, 1);
    showPage(0);
}

const NutrientEntry& NutrientPanel::entry(int index) const {
    return entries_.at(static_cast<std::size_t>(index));
}

QLineEdit* NutrientPanel::box(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return rows_[static_cast<std::size_t>(index)].box;
}

QLabel* NutrientPanel::label(int index) const {
    if (index < 0 || index >= count()) {
        return nullptr;
    }
    return rows_[static_cast<std::size_t>(index)].label;
}

int NutrientPanel::entryOf(const QWidget* widget) const {
    for (; widget != nullptr; widget = widget->parentWidget()) {
        for (int i = 0; i < count(); ++i) {
            if (rows_[static_cast<std::size_t>(i)].box == widget) {
                return i;
            }
        }
    }
    return -1;
}

int NutrientPanel::lastPage() const {
    return count() == 0 ? 0 : (count() - 1) / pageSize_;
}

bool NutrientPanel::pagingShown() const {
    return count() >= pageSize_;
}

void NutrientPanel::showPage(int page) {
    page_ = std::clamp(page, 0, lastPage());
    for (int i = 0; i < count(); ++i) {
        const bool shown = pageOf(i) == page_;
        const Row& row = rows_[static_cast<std::size_t>(i)];
        row.label->setVisible(shown);
        row.box->setVisible(shown);
    }
    emit pageShown(page_);
}

int NutrientPanel::rowCount() const {
    // The empty row after the last entry counts while it falls on the first page.
    return std::min(count() + 1, pageSize_) + (pagingShown() ? 1 : 0);
}

QString NutrientPanel::text(int index) const {
    const QLineEdit* edit = box(index);
    return edit != nullptr ? edit->text() : QString();
}

void NutrientPanel::setText(int index, const QString& text) {
    if (QLineEdit* edit = box(index)) {
        edit->setText(text);
    }
}

QString NutrientPanel::tag(int index) const {
    if (index < 0 || index >= count()) {
        return {};
    }
    return rows_[static_cast<std::size_t>(index)].tag;
}

void NutrientPanel::setTag(int index, const QString& tag) {
    if (index >= 0 && index < count()) {
        rows_[static_cast<std::size_t>(index)].tag = tag;
    }
}

bool NutrientPanel::focusBox(int index) {
    QLineEdit* edit = box(index);
    if (edit == nullptr || !edit->isEnabled()) {
        return false;
    }
    if (pageOf(index) != page_) {
        showPage(pageOf(index));
    }
    edit->setFocus(Qt::TabFocusReason);
    return true;
}

int NutrientPanel::firstShownBox() const {
    return count() == 0 ? -1 : page_ * pageSize_;
}

bool NutrientPanel::eventFilter(QObject* watched, QEvent* event) {
    const int index = entryOf(qobject_cast<QWidget*>(watched));
    if (index < 0) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
        case QEvent::KeyPress:
            if (IsPlainEnter(static_cast<QKeyEvent*>(event))) {
                emit enterPressed(index);
                return true;
            }
            break;
        case QEvent::FocusIn:
            emit entered(index);
            box(index)->selectAll();
            break;
        case QEvent::FocusOut: {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
                emit left(index);
            }
            break;
        }
        default:
            break;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace cards
