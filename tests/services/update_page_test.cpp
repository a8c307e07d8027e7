/*
 * Tests the building of the update page from a list of changes: cutting it at the running
 * version's entry, decoding entities and unwrapping links. The tests compare only what lies
 * between the page's fixed opening and closing tags.
 */
#include "services/update_page.h"

#include "tests/support/test_environment.h"

namespace {

// "<HTML><body>" has 12 characters and "</body></HTML>" has 14, so the rest is the page's content.
QString Body(const QString& page) {
    EXPECT_TRUE(page.startsWith(QStringLiteral("<HTML><body>")));
    EXPECT_TRUE(page.endsWith(QStringLiteral("</body></HTML>")));
    return page.mid(12, page.size() - 12 - 14);
}

TEST(UpdatePageTest, ListIsCutAtTheRunningVersionsEntry) {
    const QString list = QStringLiteral("<br><b>2.1.5</b> новое<br><b>2.1.4</b> старое");
    struct Case {
        QString changes;
        const char* version;
        QString expected;
    };
    // The cut falls at the line break before the version's entry, so that "<br>" goes as well. A
    // version not in the list, such as 2.1.3, leaves the list whole.
    const Case cases[] = {
        {list, "2.1.4", QStringLiteral("<br><b>2.1.5</b> новое")},
        {list, "2.1.3", list},
        // The whole number only: not inside 2.1.45 nor 12.1.4.
        {QStringLiteral("<br><b>2.1.45</b> a<br><b>12.1.4</b> b<br><b>2.1.4</b> c"), "2.1.4",
         QStringLiteral("<br><b>2.1.45</b> a<br><b>12.1.4</b> b")},
        // Named within its first three characters, or without a line break before it.
        {QStringLiteral("<b>2.1.4</b> x"), "2.1.4", QStringLiteral("<b>2.1.4</b> x")},
        {QStringLiteral("<p><b>2.1.4</b> x"), "2.1.4", QStringLiteral("<p><b>2.1.4</b> x")},
        {QStringLiteral("v 2.1.4."), "2.1.4", QStringLiteral("v 2.1.4.")},
        // Entities: &amp; first, so &amp;lt; becomes a bare <.
        {QStringLiteral("&amp;lt; &lt;i&gt;x&lt;/i&gt; &amp;amp;"), "9.9.9",
         QStringLiteral("< <i>x</i> &amp;")},
        {QStringLiteral("<br>Смотреть все изменения >>"), "9.9.9", QStringLiteral("<br>")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Body(services::BuildUpdatePage(c.changes, QString::fromLatin1(c.version))),
                  c.expected)
            << c.changes.toStdString();
    }
}

TEST(UpdatePageTest, AnchorsLeaveTheirInnerText) {
    struct Case {
        QString changes;
        QString expected;
    };
    // Tags inside an anchor are kept. Entities are decoded before anchors are removed, so a link
    // written with &lt; and &gt; is unwrapped too. The phrase about viewing all changes disappears
    // together with its link, leaving nothing.
    const Case cases[] = {
        {QStringLiteral("см. <a href=\"x\">подробнее</a>."), QStringLiteral("см. подробнее.")},
        {QStringLiteral("<a\nhref=\"x\"\ntarget=\"_blank\">схема</a><a>b</a>"),
         QStringLiteral("схемаb")},
        {QStringLiteral("<a href=\"x\"><b>жирно</b></a>"), QStringLiteral("<b>жирно</b>")},
        // Other tags beginning with "a", and an anchor never closed, stay as written.
        {QStringLiteral("<abbr>т.</abbr> <a href=y>без конца"),
         QStringLiteral("<abbr>т.</abbr> <a href=y>без конца")},
        {QStringLiteral("&lt;a href=1&gt;один&lt;/a&gt;"), QStringLiteral("один")},
        {QStringLiteral("<a href=\"all\">Смотреть все изменения >></a>"), QString()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Body(services::BuildUpdatePage(c.changes, QStringLiteral("9.9.9"))), c.expected)
            << c.changes.toStdString();
    }
}

TEST(UpdatePageTest, TenThousandLinksAreUnwrapped) {
    QString list;
    QString expected;
    // Both %1 marks in the link take the same number, so entry 7 becomes "<br>пункт 7" in the
    // expected text.
    for (int i = 0; i < 10000; ++i) {
        list += QStringLiteral("<br><a href=\"https://example.org/%1\">пункт %1</a>").arg(i);
        expected += QStringLiteral("<br>пункт %1").arg(i);
    }
    // Version 9.9.9 occurs nowhere in the list, so nothing is cut and all ten thousand entries
    // have to come back.
    EXPECT_EQ(Body(services::BuildUpdatePage(list, QStringLiteral("9.9.9"))), expected);
}

}  // namespace
