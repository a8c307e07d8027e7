#include "common/date_box.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "tests/support/key_click.h"

namespace {

class DateBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* layout = new QVBoxLayout(&window_);
        box_ = new DateBox(QStringLiteral("Дата поставки"), QDate(2026, 12, 15));
        other_ = new QLineEdit;
        layout->addWidget(box_);
        layout->addWidget(other_);
        window_.show();
        QApplication::setActiveWindow(&window_);
        QApplication::processEvents();
    }

    // Types `keys` from the day on, as a user does after clicking the box.
    void Type(const QString& keys) {
        box_->setFocus(Qt::OtherFocusReason);
        box_->setSelectedSection(QDateTimeEdit::DaySection);
        TypeKeys(box_, keys);
    }
    void Leave() {
        other_->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }
    QString Shown() const { return box_->findChild<QLineEdit*>()->text(); }
    QStringList Texts() const { return presenter_.texts(); }

    ui::RecordingPresenter presenter_;
    ui::ScopedPresenter scoped_{presenter_};
    QWidget window_;
    DateBox* box_ = nullptr;
    QLineEdit* other_ = nullptr;
};

// A date no calendar has stays as typed: no other date is shown in its place or saved, the
// user is told once by the field's name and put back into the box, and a window asking
// before a save hears no.
TEST_F(DateBoxTest, AnImpossibleDateStaysAsTypedAndIsRefusedByTheFieldsName) {
    const struct {
        const char* keys;
        const char* shown;
    } cases[] = {
        {"29022027", "29.02.2027"},
        {"29.02.2027", "29.02.2027"},
        {"31042026", "31.04.2026"},
        {"00012026", "00.01.2026"},
    };
    int day = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        const QDate before(2026, 12, day++);
        box_->setDate(before);
        const qsizetype told = Texts().size();
        Type(QString::fromLatin1(c.keys));
        Leave();
        EXPECT_EQ(Shown(), QString::fromLatin1(c.shown));
        ASSERT_EQ(Texts().size(), told + 1);
        EXPECT_EQ(Texts().last(),
                  QStringLiteral("Поле \"Дата поставки\": \"%1\" — такой даты нет. Введите "
                                 "существующую дату в виде ДД.ММ.ГГГГ.")
                      .arg(QString::fromLatin1(c.shown)));
        EXPECT_TRUE(box_->hasFocus());
        // Shown again by its window, the box keeps what was typed.
        box_->setDate(box_->date());
        EXPECT_EQ(Shown(), QString::fromLatin1(c.shown));

        EXPECT_FALSE(RealDatesStand(&window_));
        EXPECT_EQ(Texts().size(), told + 2);
        QApplication::processEvents();
        EXPECT_EQ(Texts().size(), told + 2) << "told once for the leave and once for the save";
    }
}

// A real date is taken as typed, also the 29th of February of a leap year, and an impossible
// one mended in its day is taken then.
TEST_F(DateBoxTest, RealDatesAreTakenAndAMendedOneToo) {
    Type(QStringLiteral("29022028"));
    Leave();
    EXPECT_EQ(box_->date(), QDate(2028, 2, 29));
    EXPECT_TRUE(RealDatesStand(&window_));

    Type(QStringLiteral("31042026"));
    box_->findChild<QLineEdit*>()->setSelection(0, 2);
    TypeKeys(box_, QStringLiteral("30"));
    Leave();
    EXPECT_EQ(Shown(), QStringLiteral("30.04.2026"));
    EXPECT_EQ(box_->date(), QDate(2026, 4, 30));
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join('\n').toStdString();
    EXPECT_TRUE(RealDatesStand(&window_));
}

}  // namespace
