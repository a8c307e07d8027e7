#include "platform/jet/translator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <QStringList>

#include "platform/jet/error.h"
#include "platform/jet/functions.h"
#include "tests/support/test_environment.h"

namespace jet::detail {
namespace {

// Tables as the program's database holds them: text columns with the engine's collation,
// dates as day numbers.
constexpr const char* kSchema = R"(
BEGIN;
CREATE TABLE type_menu (id INTEGER PRIMARY KEY, tname TEXT COLLATE JETTEXT, status INTEGER);
CREATE TABLE type_eating (id INTEGER PRIMARY KEY, ename TEXT COLLATE JETTEXT,
    shname TEXT COLLATE JETTEXT, status INTEGER, Pes INTEGER, id_type_menu INTEGER);
CREATE TABLE eating (id INTEGER PRIMARY KEY, ename TEXT COLLATE JETTEXT, time REAL);
CREATE TABLE rasps_call (id INTEGER PRIMARY KEY, id_eating INTEGER, status INTEGER,
    proz1 INTEGER, proz2 INTEGER);
CREATE TABLE menutr_point1 (idm1 INTEGER, id_type_eating INTEGER);
CREATE TABLE vitamin (id INTEGER PRIMARY KEY, shname TEXT COLLATE JETTEXT, ispCard INTEGER);
CREATE TABLE product_group (id INTEGER PRIMARY KEY, pname TEXT COLLATE JETTEXT);
CREATE TABLE products (id INTEGER PRIMARY KEY, pname TEXT COLLATE JETTEXT,
    pname2 TEXT COLLATE JETTEXT, id_product_group INTEGER, price REAL);
CREATE TABLE card_recipes (id INTEGER PRIMARY KEY, cname TEXT COLLATE JETTEXT,
    number TEXT COLLATE JETTEXT, numrec TEXT COLLATE JETTEXT, id_type_meal INTEGER);
CREATE TABLE output (id INTEGER PRIMARY KEY, id_card_recipe INTEGER, id_type_eating INTEGER,
    output1 REAL);
CREATE TABLE sezon (id INTEGER PRIMARY KEY, id_product INTEGER, day_n INTEGER, mes_n INTEGER,
    day_o INTEGER, mes_o INTEGER);
CREATE TABLE days (id INTEGER PRIMARY KEY, id_type_menu INTEGER, dname TEXT COLLATE JETTEXT);
CREATE TABLE plan_menu (id INTEGER PRIMARY KEY, id_day INTEGER, id_eating INTEGER,
    id_card_recipes INTEGER, id_type_meal INTEGER);
CREATE TABLE receipt (id INTEGER PRIMARY KEY, status INTEGER, rdate REAL,
    [№docum] TEXT COLLATE JETTEXT);
CREATE TABLE storage (id INTEGER PRIMARY KEY, id_product INTEGER, id_receipt INTEGER,
    id_ed_izmer INTEGER, status INTEGER, rddate REAL, quantity REAL);
CREATE TABLE ed_izmer (id INTEGER PRIMARY KEY, ename TEXT COLLATE JETTEXT);
CREATE TABLE cc ([p.id] INTEGER, iscard INTEGER);
CREATE TABLE INF (idlu INTEGER, [5week] INTEGER);

INSERT INTO type_menu VALUES (1, 'Основное', -1), (2, 'Летнее', 0);
INSERT INTO type_eating VALUES (1, 'Ясли', '1-3', -1, 0, 1), (2, 'Сад', '3-7', 0, -1, 1),
    (3, 'Группа', '1.5-3', -1, -1, 2);
INSERT INTO eating VALUES (1, 'Завтрак', 0.3125), (2, 'Обед', NULL), (3, 'ужин', 0.75);
INSERT INTO rasps_call VALUES (1, 1, 0, 25, 30), (2, 2, -1, 35, 40), (3, 3, -1, 20, 25);
INSERT INTO menutr_point1 VALUES (7, 2), (7, 1), (8, 3);
INSERT INTO vitamin VALUES (1, 'C', -1), (2, 'B1', 0), (3, 'A', -1);
INSERT INTO product_group VALUES (1, 'Овощи'), (2, 'Витамины');
INSERT INTO products VALUES (1, '  Морковь ', NULL, 1, 12.5), (2, 'Аскорбинка', NULL, 2, 3),
    (3, 'Свекла', NULL, 9, 8);
INSERT INTO card_recipes VALUES (1, 'борщ', '12', NULL, 3), (2, 'Азу', '7', '2', 3),
    (3, 'ёжики', '9', '1', 3), (4, 'Компот из яблок', '15', NULL, 4);
INSERT INTO output VALUES (1, 5, 1, 150), (2, 5, 2, 200), (3, 5, 2, 250), (4, 6, 1, 100);
INSERT INTO sezon VALUES (1, 5, 5, 8, 15, 10), (2, 6, 1, 0, 1, 1);
INSERT INTO days VALUES (1, 1, 'Понедельник'), (2, 1, 'Вторник'), (3, 1, 'Среда'),
    (4, 2, 'Четверг');
INSERT INTO plan_menu VALUES (1, 1, 1, 1, 3), (2, 1, 1, 1, 3), (3, 1, 2, 2, 3), (4, 1, 1, 1, 3);
INSERT INTO receipt VALUES (1, -1, 45300, 'П-1'), (2, 0, 45350, NULL);
INSERT INTO storage VALUES (1, 1, 1, 1, 0, NULL, 10), (2, 1, 2, 1, -1, 45340, 5),
    (3, 2, 2, 1, -1, NULL, 7), (4, 3, 2, 1, 0, NULL, 1);
INSERT INTO ed_izmer VALUES (1, 'кг');
INSERT INTO cc VALUES (1, 0), (2, 0), (3, -1);
INSERT INTO INF VALUES (1, 1);
COMMIT;
)";

class TranslatorTest : public ProgramFolderTest {
protected:
    void SetUp() override {
        ProgramFolderTest::SetUp();
        const QByteArray path = scratchPath(QStringLiteral("nutk.mdb")).toUtf8();
        ASSERT_EQ(sqlite3_open(path.constData(), &db_), SQLITE_OK);
        RegisterJetFunctions(db_);
        Exec(kSchema);
    }
    void TearDown() override {
        sqlite3_close(db_);
        ProgramFolderTest::TearDown();
    }

    void Exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        ASSERT_EQ(rc, SQLITE_OK) << message << "\n in " << sql;
    }

    // The result of a SQLite text: a line of column names, then one line per row, values
    // separated by "|".
    std::string Run(const std::string& sql, const std::vector<Value>& parameters = {}) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sqlite3_errmsg(db_) << "\n in " << sql.substr(0, 400);
            return std::string();
        }
        for (std::size_t i = 0; i < parameters.size(); ++i) {
            const QByteArray text = parameters[i].toString().toUtf8();
            sqlite3_bind_text(statement, static_cast<int>(i) + 1, text.constData(), -1,
                              SQLITE_TRANSIENT);
        }
        QStringList lines;
        QStringList names;
        for (int i = 0; i < sqlite3_column_count(statement); ++i) {
            names << QString::fromUtf8(sqlite3_column_name(statement, i));
        }
        lines << names.join(u'|');
        int rc = SQLITE_ROW;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            QStringList values;
            for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                values << CellText(statement, i);
            }
            lines << values.join(u'|');
        }
        EXPECT_EQ(rc, SQLITE_DONE) << sqlite3_errmsg(db_) << "\n in " << sql;
        sqlite3_finalize(statement);
        return lines.join(u'\n').toStdString();
    }

    static QString CellText(sqlite3_stmt* statement, int column) {
        switch (sqlite3_column_type(statement, column)) {
            case SQLITE_NULL:
                return QStringLiteral("Null");
            case SQLITE_INTEGER:
                return QString::number(sqlite3_column_int64(statement, column));
            case SQLITE_FLOAT:
                return QString::number(sqlite3_column_double(statement, column), 'g', 12);
            default:
                return QString::fromUtf8(
                    reinterpret_cast<const char*>(sqlite3_column_text(statement, column)));
        }
    }

    // Translates and runs a SELECT or a crosstab.
    std::string Query(const QString& jetSql, const std::vector<Value>& parameters = {}) {
        const Statement statement = Translate(jetSql);
        if (statement.kind != StatementKind::Transform)
            return Run(statement.sql, parameters);
        std::vector<Value> values;
        sqlite3_stmt* read = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, statement.pivot->valuesSql.c_str(), -1, &read, nullptr),
                  SQLITE_OK)
            << sqlite3_errmsg(db_);
        while (read != nullptr && sqlite3_step(read) == SQLITE_ROW) {
            switch (sqlite3_column_type(read, 0)) {
                case SQLITE_NULL:
                    values.emplace_back();
                    break;
                case SQLITE_INTEGER:
                    values.emplace_back(static_cast<std::int64_t>(sqlite3_column_int64(read, 0)));
                    break;
                case SQLITE_FLOAT:
                    values.emplace_back(sqlite3_column_double(read, 0));
                    break;
                default:
                    values.emplace_back(QString::fromUtf8(
                        reinterpret_cast<const char*>(sqlite3_column_text(read, 0))));
            }
        }
        sqlite3_finalize(read);
        return Run(statement.pivot->build(values));
    }

    void Execute(const QString& jetSql) {
        const Statement statement = Translate(jetSql);
        ASSERT_EQ(statement.kind, StatementKind::Action) << jetSql.toStdString();
        Exec(statement.sql);
    }

    sqlite3* db_ = nullptr;
};

struct QueryCase {
    const char* jetSql;
    const char* expected;  // column names, then rows
};

TEST_F(TranslatorTest, SelectsGiveTheEngineResults) {
    const QueryCase cases[] = {
        // [t.status] is the field status of the source t; "Да"/"Нет" are texts, not names.
        {"select t.id, iif([t.status]=-1,\"Да\",iif([t.status]=0,\"Нет\",\"\")) As stat,"
         "\" Основное\" as ttname,iif([t.Pes]=-1,\"Да\",iif([t.Pes]=0,\"Нет\",\"\")) As Pess "
         "from type_eating as t,type_menu as tm where tm.id=t.id_type_menu order by ename;",
         "id|stat|ttname|Pess\n3|Да| Основное|Да\n2|Нет| Основное|Да\n1|Да| Основное|Нет"},
        // Yes/no fields hold -1; True is -1.
        {"select shname,iif(ispCard,\"Да\",\"Нет\") as s from vitamin",
         "shname|s\nC|Да\nB1|Нет\nA|Да"},
        {"select shname from vitamin where ispCard=true;", "shname\nC\nA"},
        // & turns numbers into text; Not of a yes/no field.
        {"select ename,iif(not status,proz1,proz1 & \"-\" & proz2)as prRasp from rasps_call,"
         "eating where eating.id=rasps_call.id_eating order by eating.ename",
         "ename|prRasp\nЗавтрак|25\nОбед|35-40\nужин|20-25"},
        // & takes Null as an empty text; the order is alphabetical and ignores letter case.
        {"select cname  & \" \" & number & \" \" & numrec as card_name from card_recipes "
         "where id_type_meal=3 order by cname;",
         "card_name\nАзу 7 2\nборщ 12 \nёжики 9 1"},
        // "do" is an SQLite keyword; 0 & day_n pads with a zero.
        {" select  id, iif(len(day_n)<2,0 & day_n,day_n) & \".\" & iif(len(mes_n+1) <2,0 & "
         "(mes_n+1) ,(mes_n+1)) as dN,  iif(len(day_o)<2,0 & day_o,day_o) & \".\" & "
         "iif(len(mes_o+1) <2,0 & (mes_o+1) ,(mes_o+1)) as do from sezon where id_product=5   ;",
         "id|dN|do\n1|05.09|15.11"},
        // Date literals, nested left joins, a field named "p.id" of a source.
        {"SELECT s.id_product, max(iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),"
         "rdate)) AS dd FROM ((cc LEFT JOIN storage AS s ON cc.[p.id]=s.id_product) LEFT JOIN "
         "receipt AS r ON r.id=s.id_receipt) LEFT JOIN ed_izmer AS e ON e.id=s.id_ed_izmer "
         "Where IIf(s.Status = -1, s.Status, r.Status) = -1 and iscard<>-1 and "
         "iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate)<=#01/10/2024# "
         "GROUP BY cc.[p.id], s.id_product;",
         "id_product|dd\n1|45300\n2|32874"},
        // A subquery's column is also named by the field it shows: d.[s.id] is d.id.
        {"select d.[s.id], d.id_product from (select distinct s.id, s.id_product from storage as "
         "s left join receipt as r on s.id_receipt=r.id where quantity > 6) as d where "
         "d.[s.id_product] = 1",
         "id|id_product\n1|1"},
        // "; union" between branches, UNION removing repeated rows, ORDER BY over the union.
        {"select \"Все довольствующиеся\" as shname,-1 as id from type_eating  ; union select "
         "\"По типам довольствующихся\" as shname,0 as id from type_eating  ; union SELECT "
         "distinct shname,id from type_eating,menutr_point1 where idm1=7 and "
         "menutr_point1.id_type_eating=type_eating.id  order by id;",
         "shname|id\nВсе довольствующиеся|-1\nПо типам довольствующихся|0\n1-3|1\n3-7|2"},
        // Parts of a union built one by one, each with an ORDER BY of its own before ";": only
        // the last part's ordering applies, to the whole union.
        {"select id,shname from vitamin order by id desc; union all select id,pname from "
         "products where id=2 order by shname;",
         "id|shname\n3|A\n2|B1\n1|C\n2|Аскорбинка"},
        // LIKE with the engine's "*", a subquery giving one value, UNION ALL.
        {"select id,shname from vitamin; union all select id,pname from products where "
         "id_product_group=(select id from product_group where pname like \"*витамин*\")",
         "id|shname\n1|C\n2|B1\n3|A\n2|Аскорбинка"},
        {"SELECT Count(plan_menu.id) AS [Count-id] From plan_menu GROUP BY plan_menu.id_day, "
         "plan_menu.id_eating, plan_menu.id_card_recipes,plan_menu.id_type_meal HAVING "
         "(((Count(plan_menu.id))>1));",
         "Count-id\n3"},
        {"SELECT id from plan_menu where not id in (select min (id) from plan_menu group by "
         "id_day, id_eating,id_card_recipes,id_type_meal );",
         "id\n2\n4"},
        {"select top 2 id from days where id_type_menu=1 ORDER BY id desc", "id\n3\n2"},
        {"select * from (select distinct id_type_menu from days) order by id_type_menu desc",
         "id_type_menu\n2\n1"},
        // Unnamed expressions are Expr1000, Expr1001, ...; / divides as floating point.
        {"select 7 \\ 2, 7 mod 3, 7 / 2, 2 ^ 3, -2 ^ 2, 7 - 2 - 1 from INF",
         "Expr1000|Expr1001|Expr1002|Expr1003|Expr1004|Expr1005\n3|1|3.5|8|-4|4"},
        // Names beginning with a digit or a sign, and T!F.
        {"select 5week, [5week] + 1 as w from INF", "5week|w\n1|2"},
        {"SELECT №docum,id From receipt where not №docum is null", "№docum|id\nП-1|1"},
        {"select t!shname, [t]![id] from type_eating as t where t.id = 2", "shname|id\n3-7|2"},
        // Two fields of one name are named after their sources.
        {"select t.id, e.id, e.ename from type_eating as t inner join eating as e on "
         "e.id = t.id where t.id < 3",
         "t.id|e.id|ename\n1|1|Завтрак\n2|2|Обед"},
        {"select cname from card_recipes where lcase(cname) like \"*компот*\";",
         "cname\nКомпот из яблок"},
        {"select id from storage where rddate between #02/15/2024# and #12/31/2024# or "
         "exists (select * from receipt where receipt.id = storage.id and rdate < #3/1/2024#)",
         "id\n1\n2"},
        {"select d.dname, t.tname from type_menu as t right join days d on d.id_type_menu = t.id "
         "and t.status = -1 where d.id > 2",
         "dname|tname\nСреда|Основное\nЧетверг|Null"},
        {"select ename, iif(time is null,\"\",format(timevalue(time),\"H:mm\"))as time1 from "
         "eating order by id",
         "ename|time1\nЗавтрак|7:30\nОбед|\nужин|18:00"},
        // Comparisons of expressions ignore letter case as the engine's do.
        {"select id from card_recipes where cname & \"\" = \"БОРЩ\" or ucase(cname) < \"Б\"",
         "id\n1\n2"},
    };
    for (const QueryCase& c : cases) {
        EXPECT_EQ(Query(QString::fromUtf8(c.jetSql)), c.expected) << c.jetSql;
    }
}

TEST_F(TranslatorTest, ParametersAreCountedAndBoundInOrder) {
    const QString sql = QStringLiteral("select dname from days where id_type_menu=? and dname<>?");
    EXPECT_EQ(Translate(sql).parameterCount, 2);
    EXPECT_EQ(Query(sql, {Value(1), Value("вторник")}), "dname\nПонедельник\nСреда");
}

TEST_F(TranslatorTest, ConcatenationWritesDateFieldsAsDates) {
    const FieldTypeLookup fieldTypes = [](const QString& table, const QString& field) {
        if (table == "receipt" && field == "rdate")
            return int(dbDate);
        if (table == "storage" && field == "rddate")
            return int(dbDate);
        return 0;
    };
    // In an IIf each branch keeps its own text: a date literal is always a date.
    const QString sql = QStringLiteral(
        "select s.id, r.rdate & \" \" & №docum as a, \"годен до \" & rddate as b, "
        "iif(s.status=-1,iif(not rddate is null,rddate,#01/01/1990#),rdate) & \"-\" as c "
        "from storage as s inner join receipt as r on r.id = s.id_receipt where s.id < 4");
    EXPECT_EQ(Run(Translate(sql, fieldTypes).sql),
              "id|a|b|c\n1|09.01.2024 П-1|годен до |09.01.2024-\n"
              "2|28.02.2024 |годен до 18.02.2024|18.02.2024-\n3|28.02.2024 |годен до |01.01.1990-");
    // Without field types a date field is its day number.
    EXPECT_EQ(Query(sql),
              "id|a|b|c\n1|45300 П-1|годен до |45300-\n2|45350 |годен до 45340|45340-\n"
              "3|45350 |годен до |01.01.1990-");
}

struct ActionCase {
    const char* jetSql;
    const char* check;     // an SQLite text run afterwards
    const char* expected;  // its result
};

TEST_F(TranslatorTest, ActionsChangeTheRowsTheEngineWould) {
    const ActionCase cases[] = {
        {"UPDATE products SET  products.pname2 = Trim([products]![pname]);",
         "SELECT pname2 FROM products ORDER BY id", "pname2\nМорковь\nАскорбинка\nСвекла"},
        {"update type_eating set status = False, Pes = Yes where id_type_menu = 1",
         "SELECT status, Pes FROM type_eating ORDER BY id", "status|Pes\n0|-1\n0|-1\n-1|-1"},
        // Joined updates change the target's rows only where the join reaches them.
        {"UPDATE storage INNER JOIN receipt ON storage.id_receipt = receipt.id SET "
         "storage.quantity = storage.quantity + 1, rddate = receipt.rdate WHERE receipt.status = 0",
         "SELECT id, quantity, rddate FROM storage ORDER BY id",
         "id|quantity|rddate\n1|10|Null\n2|6|45350\n3|8|45350\n4|2|45350"},
        {"update products as p left join product_group as g on g.id = p.id_product_group "
         "set p.pname2 = p.pname & \"/\" & g.pname where p.id > 1",
         "SELECT pname2 FROM products ORDER BY id",
         "pname2\nМорковь\nАскорбинка/Витамины\nСвекла/"},
        {"delete * from days where id_type_menu=2", "SELECT count(*) FROM days", "count(*)\n3"},
        {"DELETE days.* From days;", "SELECT count(*) FROM days", "count(*)\n0"},
        {"DELETE s.* FROM storage AS s INNER JOIN receipt AS r ON r.id = s.id_receipt WHERE "
         "r.status = -1 or s.quantity <= 2",
         "SELECT id FROM storage ORDER BY id", "id\n2\n3"},
        {"insert into days (id_type_menu, dname) values (2, \"Пятница\")",
         "SELECT id_type_menu, dname FROM days", "id_type_menu|dname\n2|Пятница"},
        {"INSERT INTO days ( days.id_type_menu, dname ) SELECT id, tname & \"!\" FROM type_menu",
         "SELECT dname FROM days WHERE id > 1", "dname\nОсновное!\nЛетнее!"},
        {"insert into INF select idlu + 1, 5week from INF", "SELECT * FROM INF",
         "idlu|5week\n1|1\n2|1"},
    };
    for (const ActionCase& c : cases) {
        Execute(QString::fromUtf8(c.jetSql));
        EXPECT_EQ(Run(c.check), c.expected) << c.jetSql;
    }
}

TEST_F(TranslatorTest, SelectIntoNamesTheNewTableAndKeepsTheSelect) {
    const Statement statement =
        Translate(QStringLiteral("select e.* into ref2 from eating as e where e.id < 3"));
    EXPECT_EQ(statement.kind, StatementKind::SelectInto);
    EXPECT_EQ(statement.target, QStringLiteral("ref2"));
    EXPECT_EQ(Run(statement.sql), "id|ename|time\n1|Завтрак|0.3125\n2|Обед|Null");
}

TEST_F(TranslatorTest, CrosstabHasAColumnPerPivotValue) {
    // The pivot values are sorted as the engine sorts text.
    EXPECT_EQ(Query(QStringLiteral(
                  "TRANSFORM First(output1) AS [out] select  output.id_card_recipe from  output, "
                  "type_eating where output.id_type_eating = type_eating.id and "
                  "output.id_card_recipe= 5  and id_type_menu=1 group by  output.id_card_recipe "
                  "PIVOT CStr([type_eating].[shname]);")),
              "id_card_recipe|1-3|3-7\n5|150|200");
    Exec(
        "UPDATE type_eating SET id_type_menu = 1;"
        "INSERT INTO output VALUES (5, 6, 3, 50), (6, 6, 9, 70);");
    // A Null value has the column "<>"; a full stop in a value becomes "_" in its heading.
    EXPECT_EQ(Query(QStringLiteral(
                  "TRANSFORM Sum(output1) SELECT id_card_recipe, Count(*) AS n FROM output LEFT "
                  "JOIN type_eating AS t ON t.id = output.id_type_eating GROUP BY id_card_recipe "
                  "PIVOT t.shname")),
              "id_card_recipe|n|<>|1-3|1_5-3|3-7\n5|3|Null|150|Null|450\n6|3|70|100|50|Null");
    // A cell without rows is empty, also for Count.
    EXPECT_EQ(Query(QStringLiteral("TRANSFORM Count(*) SELECT id_card_recipe FROM output GROUP BY "
                                   "id_card_recipe PIVOT id_type_eating IN (2, 1)")),
              "id_card_recipe|2|1\n5|2|1\n6|Null|1");
}

TEST_F(TranslatorTest, UnionChainsLongerThanSQLiteAllowsKeepTheirMeaning) {
    auto chain = [](int terms, const char* firstOperator, const char* lastOperator) {
        QString sql = QStringLiteral("select idlu mod 7 as k from INF");
        for (int i = 1; i < terms; ++i) {
            const char* op = i == 1 ? firstOperator : (i == terms - 1 ? lastOperator : "union all");
            sql += QStringLiteral(" %1 select %2 from INF").arg(QLatin1String(op)).arg(i % 7);
        }
        return sql;
    };
    auto count = [this](const QString& jetSql) {
        return Run("SELECT count(*), min(k) FROM (" + Translate(jetSql).sql + ")");
    };
    EXPECT_EQ(count(chain(1200, "union all", "union all")), "count(*)|min(k)\n1200|0");
    EXPECT_EQ(count(chain(401, "union all", "union all")), "count(*)|min(k)\n401|0");
    // A final UNION removes the repeats of the whole chain before it...
    EXPECT_EQ(count(chain(1200, "union all", "union")), "count(*)|min(k)\n7|0");
    // ...a first UNION only those of its two branches (1 and 1, but 1 and 3 stay two rows).
    EXPECT_EQ(count(chain(1200, "union", "union all")), "count(*)|min(k)\n1199|0");
    EXPECT_EQ(count(chain(1200, "union", "union all").replace("select 1 ", "select 3 ")),
              "count(*)|min(k)\n1200|0");
}

TEST_F(TranslatorTest, ConcatenationChainsLongerThanSQLiteAllowsKeepTheirMeaning) {
    // Pieces 1, Null, 2.5, Null, 1, Null, 2.5, ...: Null adds nothing, fractions a comma.
    auto chain = [](int pieces, bool withValues) {
        QString sql = QStringLiteral("select ");
        for (int i = 0; i < pieces; ++i) {
            const char* piece = !withValues || i % 2 == 1 ? "Null" : (i % 4 == 0 ? "1" : "2.5");
            sql += (i == 0 ? QString() : QStringLiteral(" & ")) + QLatin1String(piece);
        }
        return sql + QStringLiteral(" as t from INF");
    };
    QString expected;
    for (int i = 0; i < 250; i += 2) {
        expected += i % 4 == 0 ? QStringLiteral("1") : QStringLiteral("2,5");
    }
    EXPECT_EQ(Query(chain(250, true)), "t\n" + expected.toStdString());
    EXPECT_EQ(Query(chain(250, false)), "t\nNull");
    EXPECT_EQ(Query(chain(2, false)), "t\nNull");
}

TEST(TranslatorDefinitionTest, DataDefinitionBecomesStructures) {
    auto describe = [](const char* jetSql) {
        const Statement s = Translate(QString::fromUtf8(jetSql));
        QStringList parts{QString::number(static_cast<int>(s.kind)), s.target};
        for (const FieldDef& f : s.table.fields) {
            parts << QStringLiteral("%1 %2/%3/%4")
                         .arg(f.name)
                         .arg(f.type)
                         .arg(f.size)
                         .arg(f.attributes);
        }
        if (!s.field.name.isEmpty()) {
            parts << QStringLiteral("%1 %2/%3/%4")
                         .arg(s.field.name)
                         .arg(s.field.type)
                         .arg(s.field.size)
                         .arg(s.field.attributes);
        }
        if (!s.index.name.isEmpty()) {
            parts << QStringLiteral("%1 %2 %3%4")
                         .arg(s.index.name, s.index.fields)
                         .arg(s.index.primary ? "primary" : "")
                         .arg(s.index.unique ? "unique" : "");
        }
        return parts.join(u',');
    };
    const std::pair<const char*, const char*> cases[] = {
        {"CREATE TABLE type_meal ([id] COUNTER, [tname] STRING(255));",
         "4,type_meal,id 4/4/17,tname 10/255/2"},
        {"create table t (a TEXT(50), b MEMO, c BIT, d BYTE, e SMALLINT, f INTEGER, g SINGLE, "
         "h DOUBLE, i DATETIME, j CURRENCY, k LONG, l YESNO, m VARCHAR)",
         "4,t,a 10/50/2,b 12/0/2,c 1/1/1,d 2/1/1,e 3/2/1,f 4/4/1,g 6/4/1,h 7/8/1,i 8/8/1,"
         "j 5/8/1,k 4/4/1,l 1/1/1,m 10/255/2"},
        {"CREATE INDEX PrimaryKey ON type_meal (id) WITH PRIMARY;",
         "5,type_meal,PrimaryKey +id primaryunique"},
        {"create unique index idx ON storage (id_product, date DESC)",
         "5,storage,idx +id_product;-date unique"},
        {"ALTER TABLE INF ADD COLUMN 5week SHORT", "6,INF,5week 3/2/1"},
        {"alter table products alter column pname text(100)", "7,products,pname 10/100/2"},
        {"ALTER TABLE products DROP COLUMN pname2;", "8,products,pname2 10/0/0"},
        {"DROP TABLE ccTable", "9,ccTable"},
        {"drop index idx on [storage]", "10,storage,idx  "},
    };
    for (const auto& [jetSql, expected] : cases) {
        EXPECT_EQ(describe(jetSql), QString::fromUtf8(expected)) << jetSql;
    }
}

TEST(TranslatorTypesTest, ColumnTypesShowDatesAndYesNoConstants) {
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"select *, #1/2/2020# as d, Date() + 1, DateAdd(\"d\", 1, x), x from t",
         {kStarColumnType, dbDate, dbDate, dbDate, 0}},
        {"select max(iif(a, rdate, #1/1/1990#)), Nz(DateValue(y), 0), True, a - Now() from t",
         {dbDate, 0, dbBoolean, 0}},
        {"select Nz(DateValue(y), #1/1/1990#), Nz(DateValue(y), Null), Nz(a, 0) from t",
         {dbDate, dbDate, 0}},
        {"select t.*, iif(a, \"\", Now()), (select max(CDate(z)) from u) from t",
         {kStarColumnType, 0, dbDate}},
    };
    for (const auto& [jetSql, expected] : cases) {
        EXPECT_EQ(Translate(QString::fromUtf8(jetSql)).columnTypes, expected) << jetSql;
    }
}

TEST(TranslatorErrorTest, UntranslatableTextsNameThePlace) {
    struct ErrorCase {
        const char* jetSql;
        int number;
        const char* place;
    };
    const ErrorCase cases[] = {
        {"select a from t where (b = 1", kSyntaxError, "в конце текста"},
        {"select a from t where b = = 1", kSyntaxError, "near «= 1» (позиция 27)"},
        {"select \"abc from t", kSyntaxErrorInStatement, "near «\"abc from t» (позиция 8)"},
        {"select #13/45/2020# from t", kSyntaxError, "near «#13/45/2020# from t»"},
        {"selec * from t", kSyntaxErrorInStatement, "near «selec * from t» (позиция 1)"},
        {"select a from where", kSyntaxErrorInStatement, "near «where»"},
        {"select a from t; select b from u", kSyntaxErrorInStatement, "near «select b from u»"},
        {"select top 5 percent a from t", kSyntaxErrorInStatement, "near «percent a from t»"},
        {"update a inner join b on a.id = b.id set a.x = 1, b.y = 2", kSyntaxErrorInStatement,
         "near «b.y = 2» (позиция 51)"},
        {"create table t (a VARIANT)", kSyntaxErrorInStatement, "near «VARIANT)»"},
        {"select [a from t", kSyntaxErrorInStatement, "near «[a from t»"},
        {"select a b c from t", kSyntaxErrorInStatement, "near «b c from t»"},
    };
    for (const ErrorCase& c : cases) {
        try {
            Translate(QString::fromUtf8(c.jetSql));
            ADD_FAILURE() << "no error for " << c.jetSql;
        } catch (const Error& error) {
            EXPECT_EQ(error.number(), c.number) << c.jetSql;
            EXPECT_TRUE(error.description().contains(QString::fromUtf8(c.place)))
                << c.jetSql << ": " << error.description().toStdString();
            EXPECT_TRUE(error.description().startsWith(QStringLiteral("Синтаксическая ошибка")));
        }
    }
}

}  // namespace
}  // namespace jet::detail
