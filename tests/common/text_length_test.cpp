#include "common/text_length.h"

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>

#include "common/message_box.h"
#include "tests/support/key_click.h"

namespace {

// A text past the field's length is refused whole with a word, never cut: typed, pasted or
// inserted. A longer text the program puts in shows whole and may only be shortened.
TEST(TextLengthTest, ALongerTextIsRefusedWithAWordAndAStoredOneKeptWhole) {
    ui::RecordingPresenter presenter;
    ui::ScopedPresenter scoped(presenter);
    QWidget window;
    auto* edit = new QLineEdit;
    (new QVBoxLayout(&window))->addWidget(edit);
    LimitTextLength(edit, 5, QStringLiteral("Наименование"));
    window.show();
    QApplication::setActiveWindow(&window);
    edit->setFocus();

    TypeKeys(edit, QStringLiteral("abcdef"));
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
    ASSERT_EQ(presenter.texts().size(), 1);
    EXPECT_EQ(presenter.texts().last(),
              QStringLiteral("Поле \"Наименование\" вмещает не больше 5 символов, а введенный "
                             "текст длиннее: 6 символов. Текст не принят."));

    edit->selectAll();
    edit->insert(QString(100000, u'x'));  // as a paste does
    QApplication::processEvents();
    EXPECT_EQ(edit->text(), QStringLiteral("abcde"));
    ASSERT_EQ(presenter.texts().size(), 2);
    EXPECT_EQ(presenter.texts().last(),
              TooLongTextMessage(QStringLiteral("Наименование"), 5, 100000));

    const QString stored = QString(300, u'я');
    edit->setText(stored);
    EXPECT_EQ(edit->text(), stored);
    edit->end(false);
    KeyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text().size(), 299);
    TypeKeys(edit, QStringLiteral("z"));
    QApplication::processEvents();
    EXPECT_EQ(edit->text().size(), 299);
    edit->selectAll();
    TypeKeys(edit, QStringLiteral("z"));
    EXPECT_EQ(edit->text(), QStringLiteral("z"));
}

}  // namespace
