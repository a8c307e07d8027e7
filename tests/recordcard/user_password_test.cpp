#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>

#include "platform/crypto/password_hash.h"
#include "recordcard/card_editing.h"
#include "recordcard/card_values.h"
#include "recordcard/record_card.h"
#include "recordcard/record_card_dialog.h"
#include "recordcard/record_save.h"
#include "tests/recordcard/card_fixture.h"

namespace {

// The user card's rows: name, role, password, its confirmation, note.
constexpr int kPassword = 2;
constexpr int kConfirmation = 3;
constexpr int kNote = 4;

const QString kMismatch = QStringLiteral(
    "Пароль и подтверждение пароля не совпадают. Введите пароль в поле \"Подтверждение "
    "пароля\" еще раз.");

class UserPasswordTest : public CardTest {
protected:
    void SetUp() override {
        CardTest::SetUp();
        SetRecordCardSaver({});
        Run({"insert into USERS (IDU, NAIM, ROLE, PSSW) values (10, 'Кладовщик', 1, ?)"});
    }
    void TearDown() override {
        SetRecordCardSaver({});
        CardTest::TearDown();
    }
    static void Run(std::initializer_list<QString> statements) {
        for (const QString& sql : statements) {
            db().Execute(sql, {jet::Value(crypto::HashPassword(QStringLiteral("старый")))});
        }
    }
    static QString Stored(int id = 10) {
        return Value(QStringLiteral("select PSSW from USERS where IDU=%1").arg(id), "PSSW")
            .toString();
    }
    static void Type(RecordCardState& state, int i, const QString& text) {
        state.fields[static_cast<std::size_t>(i)].text = text;
        MarkModified(state);
    }
};

// What the two boxes hold decides what is stored: a matching pair its hash, an empty pair the
// password as it was, a mismatch nothing at all.
TEST_F(UserPasswordTest, TheCardStoresOnlyTheHashOfAMatchingPair) {
    const QString before = Stored();
    struct Case {
        const char* password;
        const char* confirmation;
        SaveResult result;
        const char* matches;  // the password the stored value accepts afterwards
    };
    const Case cases[] = {
        {"новый", "новый1", SaveResult::Stopped, "старый"},
        {"", "новый", SaveResult::Stopped, "старый"},
        {"", "", SaveResult::Closed, "старый"},
        {" новый ", "новый", SaveResult::Closed, "новый"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password + std::string("/") + c.confirmation);
        const qsizetype shown = presenter().texts().size();
        RecordCardState user = Load(36, 10);
        EXPECT_TRUE(F(user, kPassword).text.isEmpty()) << "the stored form is never shown";
        Type(user, kNote, QStringLiteral("заметка"));
        Type(user, kPassword, QString::fromUtf8(c.password));
        Type(user, kConfirmation, QString::fromUtf8(c.confirmation));
        EXPECT_EQ(SaveRecordCard(db(), user).result, c.result);
        const QString stored = Stored();
        EXPECT_TRUE(crypto::IsPasswordHash(stored));
        EXPECT_TRUE(crypto::PasswordMatches(stored, QString::fromUtf8(c.matches)));
        if (c.result == SaveResult::Stopped) {
            EXPECT_EQ(presenter().texts().mid(shown), QStringList{kMismatch});
            EXPECT_EQ(stored, before) << "a refused card changes nothing";
            EXPECT_TRUE(Value("select MEMO from USERS where IDU=10", "MEMO").isNull());
        }
    }

    // A new user without a password has none; with one, only its hash.
    RecordCardState added = Load(36);
    Type(added, 0, QStringLiteral("Повар"));
    CardField& role = added.fields[1];
    ASSERT_TRUE(SelectListById(role, 2, false));
    role.text = role.items[static_cast<std::size_t>(role.listIndex)].text;
    Type(added, kPassword, QStringLiteral("пароль повара"));
    Type(added, kConfirmation, QStringLiteral("пароль повара"));
    EXPECT_EQ(SaveRecordCard(db(), added).result, SaveResult::Closed)
        << presenter().texts().join('\n').toStdString();
    const QString cook = Value("select PSSW from USERS where NAIM='Повар'", "PSSW").toString();
    EXPECT_FALSE(cook.contains(QStringLiteral("повара")));
    EXPECT_TRUE(crypto::PasswordMatches(cook, QStringLiteral("пароль повара")));
}

// The window gives both rows masked boxes that start empty; a card closed unchanged keeps the
// stored hash as it is.
TEST_F(UserPasswordTest, TheWindowMasksBothBoxesAndAnUnchangedCardKeepsTheHash) {
    const QString before = Stored();
    RefKind = 36;
    CurrentRecordId = 10;
    CopyRowFlag = false;
    frmSD1 card(db());
    ASSERT_TRUE(card.loaded());
    card.show();
    QApplication::processEvents();
    for (const int row : {kPassword, kConfirmation}) {
        auto* box = qobject_cast<QLineEdit*>(card.FieldControl(row));
        ASSERT_NE(box, nullptr) << row;
        EXPECT_EQ(box->echoMode(), QLineEdit::Password);
        EXPECT_TRUE(box->text().isEmpty());
    }
    card.Ok_Click();
    EXPECT_EQ(Stored(), before);

    RefKind = 36;
    CurrentRecordId = 10;
    frmSD1 again(db());
    again.show();
    QApplication::processEvents();
    qobject_cast<QLineEdit*>(again.FieldControl(kPassword))->setText(QStringLiteral("первый"));
    qobject_cast<QLineEdit*>(again.FieldControl(kConfirmation))->setText(QStringLiteral("второй"));
    again.Ok_Click();
    EXPECT_EQ(presenter().texts().last(), kMismatch);
    EXPECT_EQ(Stored(), before);
    qobject_cast<QLineEdit*>(again.FieldControl(kConfirmation))->setText(QStringLiteral("первый"));
    again.Ok_Click();
    EXPECT_TRUE(crypto::PasswordMatches(Stored(), QStringLiteral("первый")));
}

}  // namespace
