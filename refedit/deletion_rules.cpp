/*
 * Holds the deletion rules: for each mode, what forbids a deletion, what the user is asked and
 * which statements then run. BuildRules maps a mode to its list of steps, and RuleFor builds that
 * map on first use and returns pointers into it. The order of steps matters, because look-ups
 * leave values for named parameters and texts for {placeholders} in the RuleContext, and later
 * steps read them. Rules are shared by all rows, so whatever depends on a row has to pass through
 * that context. NameSubItem and NameCaption are separate lookups by mode.
 */
#include "refedit/deletion_rules.h"

#include <QSet>

#include "calc/document_sum.h"
#include "common/ref_mode.h"
#include "platform/jet/recordset.h"

namespace refedit {
namespace {

using Kind = Step::Kind;
using namespace steps;

// The cards that hold the dish as a nested dish: "№number[/numrec] cname", each on a line of
// its own, eleven at most and then "...".
void NestedCardList(RuleContext& context) {
    // In recipes, id_product holds the id of a card when iscard is set, which is why the card's
    // own id is bound to it here.
    jet::Recordset rows = Read(
        context,
        QStringLiteral("select c.number, c.numrec, c.cname from card_recipes as c, recipes as r "
                       "where r.id_product=? and r.iscard<>0 and c.id=r.id_card_recipes"),
        {jet::Value(context.row.id)});
    // Duplicates are recognised by the finished text, so a card that contains the dish on two
    // lines is listed once.
    QStringList seen;
    QString list;
    for (; !rows.EOF_(); rows.MoveNext()) {
        const jet::Value numrec = rows.value(QStringLiteral("numrec"));
        // Number 12 with numrec 3 and name Борщ gives "№12/3 Борщ"; with a null numrec it gives
        // "№12 Борщ".
        const QString text = QStringLiteral("№") + rows.value(QStringLiteral("number")).toString() +
                             (numrec.isNull() ? QString() : QStringLiteral("/") + numrec.toString()) +
                             QStringLiteral(" ") + rows.value(QStringLiteral("cname")).toString();
        if (seen.contains(text)) {
            continue;
        }
        // Checked after the duplicate test, so the dots appear only when there really is a twelfth
        // different card.
        if (seen.size() == 11) {
            list += QStringLiteral("\n...");
            break;
        }
        seen << text;
        // The break comes before each entry, so the list starts on a new line below the question's
        // opening words.
        list += QStringLiteral("\n") + text;
    }
    // Stored under the key that the question in CardRule names as {cards}; with another key the
    // placeholder would be shown literally.
    context.texts.insert(QStringLiteral("cards"), list);
}

// Used for both dishes and technology cards. Use in a plan, a day menu or a requirement forbids
// the deletion, while use as a nested dish only needs the user's agreement.
Rule CardRule() {
    // The rule is built once, so the row's name stays a placeholder here and FillText puts it in
    // when the message is shown.
    const QString head = QStringLiteral("Невозможно удалить технологическую карту \"{name}\", так как она используется в ");
    // NestedCardList has to stand before the question that shows its list. The delete first takes
    // the dish out of other cards' recipes, then removes this card's own lines, outputs, record
    // and vitamins. The two statements on recipes differ: one matches the card as an ingredient,
    // the other as the owner of the lines.
    return {
        Refuse(CountOf(QStringLiteral("plan_menu"), QStringLiteral("id_card_recipes=?")),
               head + QStringLiteral("плане-меню. Сначала удалите строки с картой из плана-меню.")),
        Refuse(CountOf(QStringLiteral("day_menu_point"), QStringLiteral("id_card_recipe=?")),
               head + QStringLiteral("меню на день. Сначала удалите все строки с картой из меню на день.")),
        Refuse(CountOf(QStringLiteral("menutr_point"), QStringLiteral("id_card=?")),
               head + QStringLiteral("меню-требовании. Сначала удалите все строки с картой из "
                                     "меню-требования.")),
        LookUp(NestedCardList),
        AskYesNo(CountOf(QStringLiteral("recipes"), QStringLiteral("id_product=? and iscard<>0")),
                 QStringLiteral("Технологическая карта \"{name}\" используется в качестве "
                                "вложенного блюда в: {cards}.\nУдалить вложенное блюдо из всех "
                                "рецептур, где оно используется?")),
        Delete({Sql(QStringLiteral("delete from recipes where id_product=? and iscard<>0")),
                Del(QStringLiteral("recipes"), QStringLiteral("id_card_recipes")),
                Del(QStringLiteral("output"), QStringLiteral("id_card_recipe")),
                Del(QStringLiteral("card_recipes"), QStringLiteral("id")),
                Del(QStringLiteral("card_vitamin"), QStringLiteral("id_card_recipes"))}),
    };
}

// Nothing here refuses the row. A type with menus brings two questions, one without menus only the
// second, and after that everything that hangs on the type goes with it.
Rule EaterTypeRule() {
    Step menus = AskOkCancel(
        CountOf(QStringLiteral("quantity_eating"), QStringLiteral("id_type_eating=?")),
        QStringLiteral("Для типа довольствующихся {name} составлены меню на день. Удалить тип "
                       "вместе с меню? Внимание! Восстановить данные будет невозможно!"));
    menus.icon = ui::Icon::Question;
    // Declining ends the whole walk, so the rows after this one are not tried either.
    menus.decline = Decline::StopLoop;
    // Agreeing takes one off the selected count, the number WalkRows compares with 1 before it
    // offers to go on with the other rows.
    menus.acceptLowersSelected = true;
    // There is no count, so the condition holds without a query.
    Step withNorms = AskYesNo(
        std::nullopt, QStringLiteral("Удалить тип довольствующихся вместе с выходами и нормами?"));
    withNorms.icon = ui::Icon::Question;
    withNorms.defaultButton = ui::DefaultButton::First;
    // The statements on NORMS_POINT and fnorms_vit find their rows through norms and fnorms, so
    // they must run before those tables are cleared; afterwards the subqueries would find nothing
    // and the detail rows would stay behind. The type itself goes last.
    return {
        menus,
        withNorms,
        Delete({Sql(QStringLiteral("delete from NORMS_POINT where id_norms in (select id from "
                                   "norms where id_type_eating=?)")),
                Del(QStringLiteral("norms"), QStringLiteral("id_type_eating")),
                Del(QStringLiteral("output"), QStringLiteral("id_type_eating")),
                Sql(QStringLiteral("delete from fnorms_vit where idf in (select idf from fnorms "
                                   "where ID_type_eating=?)")),
                Del(QStringLiteral("fnorms"), QStringLiteral("ID_type_eating")),
                Del(QStringLiteral("quantity_eating"), QStringLiteral("id_type_eating")),
                Del(QStringLiteral("type_eating"), QStringLiteral("id"))}),
    };
}

// Deletes one line of a recipe. A line with an empty id cell is refused without a query, and a
// line that others name in id_MAINCARD is refused until those variants are gone.
Rule RecipeLineRule() {
    return {
        RefuseWhen([](const RuleContext& c) { return c.row.idCellEmpty; },
                   QStringLiteral("Невозможно удалить продукт/блюдо \"{name}\", так как он/оно "
                                  "является ингредиентом вложенного блюда. Удалите вложенное "
                                  "блюдо.")),
        Refuse(CountOf(QStringLiteral("recipes"), QStringLiteral("id_MAINCARD=?")),
               QStringLiteral("Невозможно удалить основной продукт/блюдо \"{name}\", так как для "
                              "него добавлены варианты. Сначала удалите варианты.")),
        LookUp([](RuleContext& c) {
            // Has to run before the delete, because the join reaches the card through the line
            // itself. WalkRows reads cardId and cardName once the line is gone.
            jet::Recordset card = Read(
                c, QStringLiteral("select c.id, c.cname from card_recipes as c, recipes as r "
                                  "where r.id=? and c.id=r.id_card_recipes"),
                {jet::Value(c.row.id)});
            // If no card is found, both entries stay unset and WalkRows falls back to id 0 and an
            // empty name.
            if (!card.EOF_()) {
                c.values[QStringLiteral("cardId")] = card.value(QStringLiteral("id"));
                c.texts.insert(QStringLiteral("cardName"),
                               card.value(QStringLiteral("cname")).toString());
            }
        }),
        Delete({Del(QStringLiteral("recipes"), QStringLiteral("id"))}),
    };
}

// Deletes one output of a dish. The checks need the dish, the type of eaters and its menu type,
// none of which is the row's own id, so a look-up comes first.
Rule OutputRule() {
    const QString head = QStringLiteral("Невозможно удалить выход \"{name}\", так как блюдо используется в ");
    Step warning = AskYesNo(
        std::nullopt, QStringLiteral("Внимание! Для корректной работы в технологических картах "
                                     "должны быть введены выходы для каждого типа "
                                     "довольствующихся. Удалить выход?"));
    warning.icon = ui::Icon::Question;
    warning.defaultButton = ui::DefaultButton::First;
    // A No ends the run without its end part, not just this row.
    warning.decline = Decline::Abandon;
    // Asked until a row has been deleted. If the first row is agreed to and deleted, the second
    // goes without a question; if the first is refused by a check, the second still brings the
    // question.
    warning.when = AskWhen::UntilDeleted;
    // The names follow the order of the '?' in the two queries that use them: the dish first, then
    // the menu type. Swapping them would compare the wrong ids without any error.
    const QStringList cardAndMenuType{QStringLiteral("card"), QStringLiteral("menuType")};
    // Plan and day menus are matched by dish and menu type, requirement lines by dish and type of
    // eaters. The warning follows these checks, so the user is asked only about an output that
    // nothing holds back.
    return {
        LookUp([](RuleContext& c) {
            // The left join keeps the output even when its type of eaters no longer exists; the
            // menu type is then null.
            jet::Recordset output = Read(
                c, QStringLiteral("select o.id_card_recipe, o.id_type_eating, t.id_type_menu from "
                                  "output as o left join type_eating as t on t.id=o.id_type_eating "
                                  "where o.id=?"),
                {jet::Value(c.row.id)});
            // If the output is gone, the names stay unset and Parameters binds default-constructed
            // values for them.
            if (!output.EOF_()) {
                c.values[QStringLiteral("card")] = output.value(QStringLiteral("id_card_recipe"));
                c.values[QStringLiteral("type")] = output.value(QStringLiteral("id_type_eating"));
                c.values[QStringLiteral("menuType")] = output.value(QStringLiteral("id_type_menu"));
            }
        }),
        Refuse(CountOf(QStringLiteral("plan_menu as p, days as d"),
                       QStringLiteral("p.id_card_recipes=? and d.id=p.id_day and d.id_type_menu=?"),
                       cardAndMenuType),
               head + QStringLiteral("плане-меню.")),
        Refuse(CountOf(QStringLiteral("day_menu_point as p, day_menu as m"),
                       QStringLiteral("p.id_card_recipe=? and m.id=p.id_day_menu and "
                                      "m.id_type_menu=?"),
                       cardAndMenuType),
               head + QStringLiteral("меню на день.")),
        Refuse(CountOf(QStringLiteral("menutr_point"), QStringLiteral("id_card=? and id_type_eating=?"),
                       {QStringLiteral("card"), QStringLiteral("type")}),
               head + QStringLiteral("меню на день.")),
        warning,
        Delete({Del(QStringLiteral("output"), QStringLiteral("id"))}),
    };
}

// Four tables refer to a meal through id_eating, and each has its own refusal, so the user learns
// where to clear the entries. The first one that still has a row decides the message.
Rule MealRule() {
    const QString head = QStringLiteral("Невозможно удалить прием пищи \"{name}\", так как он используется в ");
    return Simple(
        {Refuse(CountOf(QStringLiteral("plan_menu"), QStringLiteral("id_eating=?")),
                head + QStringLiteral("плане-меню. Сначала удалите все записи в плане-меню для "
                                      "этого приема пищи.")),
         Refuse(CountOf(QStringLiteral("day_menu_point"), QStringLiteral("id_eating=?")),
                head + QStringLiteral("дневном меню. Сначала удалите записи в меню на день для "
                                      "этого приема пищи.")),
         Refuse(CountOf(QStringLiteral("RASPS_CALL"), QStringLiteral("id_eating=?")),
                head + QStringLiteral("справочнике \"Распределение пищевых веществ и энергии\". "
                                      "Сначала удалите записи в справочнике для этого приема "
                                      "пищи.")),
         Refuse(CountOf(QStringLiteral("SOBBLUD"), QStringLiteral("id_eating=?")),
                head + QStringLiteral("справочнике \"Суммарные объемы блюд\". Сначала удалите "
                                      "записи в справочнике для этого приема пищи."))},
        QStringLiteral("eating"), QStringLiteral("id"));
}

// TotalRow and ProductRow are exact opposites, so for a given row just one pair of question and
// delete in NormRule applies.
bool TotalRow(const RuleContext& c) {
    return c.row.totalRow;
}
bool ProductRow(const RuleContext& c) {
    return !c.row.totalRow;
}

// One rule serves two kinds of list row: a total row stands for a whole product group, any other
// row for a single norm.
Rule NormRule() {
    // Binds gname first and id_type_eating second, matching the '?' order in both group
    // statements.
    const QStringList groupAndType{QStringLiteral("group"), QStringLiteral("type")};
    Step wholeGroup = AskYesNo(std::nullopt, QStringLiteral("Удалить нормы для всей группы "
                                                            "продуктов {group}? Продуктов в "
                                                            "группе: {n}"));
    // Setting the test on the question as well as on its delete keeps the two together; with the
    // test on one of them only, a row could be asked about one thing and lose another.
    wholeGroup.test = TotalRow;
    wholeGroup.decline = Decline::Abandon;
    // Both questions of this rule use the same run-wide flag. After a Yes to a total row, a
    // product row further down is deleted without being asked about, and the other way round.
    wholeGroup.when = AskWhen::UntilConfirmed;
    Step oneProduct = AskYesNo(
        std::nullopt,
        QStringLiteral("Удалить продукт \"{product}\" из группы продуктов \"{group}\"?"));
    oneProduct.test = ProductRow;
    oneProduct.decline = Decline::Abandon;
    oneProduct.when = AskWhen::UntilConfirmed;
    // The group is deleted by its name and type of eaters, not by the row's id. NORMS_POINT goes
    // first because its rows are found through norms.
    Step groupDelete =
        Delete({Sql(QStringLiteral("delete from NORMS_POINT where id_norms in (select id from "
                                   "norms where gname=? and id_type_eating=?)"),
                    groupAndType),
                Sql(QStringLiteral("delete from norms where gname=? and id_type_eating=?"),
                    groupAndType)});
    groupDelete.test = TotalRow;
    // Here the row's id is the norm's id, so both tables are matched directly and no subquery is
    // needed.
    Step normDelete = Delete({Del(QStringLiteral("NORMS_POINT"), QStringLiteral("id_norms")),
                              Del(QStringLiteral("norms"), QStringLiteral("id"))});
    normDelete.test = ProductRow;
    // The look-up comes first because both questions and the group delete use what it stores. A
    // carried-out delete ends the rule, so a total row stops at groupDelete, while a product row
    // passes over the first pair by its test.
    return {
        LookUp([](RuleContext& c) {
            // Stored as a value for the SQL and, two lines down, as a text for the questions:
            // Parameters reads only values and FillText only texts.
            c.values[QStringLiteral("group")] = jet::Value(c.row.group);
            c.values[QStringLiteral("type")] = jet::Value(c.eaterType);
            c.texts.insert(QStringLiteral("group"), c.row.group);
            if (c.row.totalRow) {
                jet::Recordset n = Read(
                    c, QStringLiteral("select count(*) from norms where gname=? and id_type_eating=?"),
                    {jet::Value(c.row.group), jet::Value(c.eaterType)});
                // A count(*) without grouping returns exactly one row, so no check for an empty
                // result is needed.
                c.texts.insert(QStringLiteral("n"), n.value(0).toString());
            } else {
                jet::Recordset product = Read(
                    c, QStringLiteral("select p.pname from products as p, norms as n where n.id=? "
                                      "and p.id=n.id_product"),
                    {jet::Value(c.row.id)});
                // The entry is made even when the product is missing, so the question shows empty
                // quotes in place of the raw {product}.
                c.texts.insert(QStringLiteral("product"),
                               product.EOF_() ? QString()
                                              : product.value(QStringLiteral("pname")).toString());
            }
        }),
        wholeGroup,
        groupDelete,
        oneProduct,
        normDelete,
    };
}

// A day menu from which a requirement was made cannot go; otherwise it is deleted with its lines
// and their quantities, without a question.
Rule DayMenuRule() {
    // The quantities are found through day_menu_point, so those lines must be the last to go. The
    // header may go first, because neither later statement reads it.
    return {
        Refuse(CountOf(QStringLiteral("menutm"), QStringLiteral("id_day_menu=?")),
               QStringLiteral("Невозможно удалить документ меню на день №\"{name}\", так как на "
                              "него составлено меню-требование.")),
        Delete({Del(QStringLiteral("day_menu"), QStringLiteral("id")),
                Sql(QStringLiteral("delete from quantity_eating where id_day_menu_point in "
                                   "(select ID from day_menu_point where id_day_menu=?)")),
                Del(QStringLiteral("day_menu_point"), QStringLiteral("id_day_menu"))}),
    };
}

// Recipes, receipts and orders forbid deleting a product. Entries in the reference books only
// bring a question and then go together with it.
Rule ProductRule() {
    const QString refused = QStringLiteral("Невозможно удалить продукт \"{name}\", так как он используется в справочнике ");
    const QString filled = QStringLiteral("Для продукта \"{name}\" заполнен справочник ");
    const QString all = QStringLiteral(". Удалить продукт со всеми данными?");
    // The captures by reference are used only while the rule is being built; the finished step
    // holds its own texts.
    auto question = [&](const QString& table, const QString& where, const QString& book) {
        Step step = AskYesNo(CountOf(table, where), filled + book + all);
        // Of the three questions a row brings at most one. A product with both norms and
        // replacements is asked about norms, and the question on replacements is then passed over,
        // since the wording already speaks of all data.
        step.firstQuestionOnly = true;
        return step;
    };
    // NORMS_POINT is cleared before norms, through which its rows are found. A replacement goes
    // whether the product is the one replaced or the one that replaces it, as both '?' take the
    // row's id. Seasonal losses go along without a question, and the product itself goes last.
    return {
        Refuse(CountOf(QStringLiteral("recipes"), QStringLiteral("id_product=?")),
               refused + QStringLiteral("рецептур.")),
        Refuse(CountOf(QStringLiteral("storage"), QStringLiteral("id_product=?")),
               refused + QStringLiteral("поступлений.")),
        Refuse(CountOf(QStringLiteral("order_point"), QStringLiteral("id_product=?")),
               refused + QStringLiteral("заказов.")),
        question(QStringLiteral("norms"), QStringLiteral("id_product=?"),
                 QStringLiteral("\"Нормы питания\"")),
        question(QStringLiteral("replace"), QStringLiteral("id_product=? or id_product_replace=?"),
                 QStringLiteral("\"Замен\"")),
        question(QStringLiteral("vitamin_quantity"), QStringLiteral("id_product=?"),
                 QStringLiteral("\"Содержание витаминов\"")),
        Delete({Sql(QStringLiteral("delete from NORMS_POINT where id_norms in (select id from "
                                   "norms where id_product=?)")),
                Del(QStringLiteral("norms"), QStringLiteral("id_product")),
                Sql(QStringLiteral("delete from replace where id_product=? or id_product_replace=?")),
                Del(QStringLiteral("vitamin_quantity"), QStringLiteral("id_product")),
                Del(QStringLiteral("SEZON"), QStringLiteral("id_product")),
                Del(QStringLiteral("products"), QStringLiteral("id"))}),
    };
}

Rule VitaminRule() {
    const QString head = QStringLiteral("Невозможно удалить витамин/минерал \"{name}\", так как он используется в ");
    // The vitamins with ids 1 to 5 are built in and refused by id alone, before a query runs.
    return Simple(
        {RefuseWhen([](const RuleContext& c) { return IdIn(c, {1, 2, 3, 4, 5}); },
                    QStringLiteral("Невозможно удалить базовый витамин/минерал \"{name}!")),
         Refuse(CountOf(QStringLiteral("vitamin_quantity"), QStringLiteral("id_vitamin=?")),
                head + QStringLiteral("справочнике \"Содержание витаминов\".")),
         Refuse(CountOf(QStringLiteral("vitamin_report"), QStringLiteral("id_vitamin=?")),
                head + QStringLiteral("журнале витаминизации. Сначала удалите все записи из "
                                      "журнала витаминизации для данного витамина."))},
        QStringLiteral("vitamin"), QStringLiteral("id"));
}

// Collects the documents (kind, id) named by `sql` bound to the row's id.
void CollectDocuments(RuleContext& c, int kind, const QString& sql) {
    // The set lives for one call, so it removes duplicates within one kind only. Three expense
    // lines in documents 4, 4 and 9 add two entries, and a write-off that also has id 4 still gets
    // its own.
    QSet<std::int32_t> seen;
    // The first column must be the document's id, and the query may have only one '?', since a
    // single value is bound.
    for (jet::Recordset rows = Read(c, sql, {jet::Value(c.row.id)}); !rows.EOF_(); rows.MoveNext()) {
        const jet::Value id = rows.value(0);
        // A line that belongs to no document has a null here and adds nothing.
        if (!id.isNull() && !seen.contains(id.toInt())) {
            seen.insert(id.toInt());
            c.documents.emplace_back(kind, id.toInt());
        }
    }
}

// Deletes a stock lot together with the expense and write-off lines drawn from it, then has the
// sums of the documents concerned written anew.
Rule LotRule() {
    Step question = AskOkCancel(
        std::nullopt, QStringLiteral("Удалить продукт {name} вместе со строками приходов, "
                                     "расходов и списания? Внимание! После удаления данные "
                                     "восстановить будет невозможно. Продолжить?"));
    // The lines that point to the lot go before the lot itself, and all three tables are matched
    // directly by the row's id.
    Step deletes = Delete({Del(QStringLiteral("spisanie_point"), QStringLiteral("id_storage")),
                           Del(QStringLiteral("expense"), QStringLiteral("id_storage")),
                           Del(QStringLiteral("storage"), QStringLiteral("id"))});
    // Runs inside the transaction of the deletes, once the lines are gone, so the sums no longer
    // include them. If writing a sum fails with a database error, the deletes are undone too and
    // the row is refused.
    deletes.after = [](RuleContext& c) {
        for (const auto& [kind, id] : c.documents) {
            WriteDocumentSum(c.database, kind, id);
        }
    };
    // The look-up must stand before the deletes, because the rows that name the documents are
    // about to vanish. It stands after the question, so a declined row costs no queries.
    return {
        question,
        LookUp([](RuleContext& c) {
            // The kind stored with each id is the mode of the document, and WriteDocumentSum gets
            // the two as a pair; a kind that does not fit the query would point it at another
            // document.
            CollectDocuments(c, ref_mode::Receipts,
                             QStringLiteral("select id_receipt from storage where id=?"));
            CollectDocuments(c, ref_mode::Expenses,
                             QStringLiteral("select id_expence_docum from expense where id_storage=?"));
            CollectDocuments(c, ref_mode::WriteOffs,
                             QStringLiteral("select id_spisanie from spisanie_point where id_storage=?"));
        }),
        deletes,
    };
}

// Set up during static initialization, and the rules copy it when RuleFor is first called. That
// call must therefore not come from another static initializer, which might run earlier.
const QString kWithLines = QStringLiteral("Удалить документ №{name} вместе со строками?");

// A store document with its lines: the question when it has lines, then the lines and the
// document go.
Rule DocumentRule(const QString& lines, const QString& link, const QString& header) {
    // The same link column serves the count and the delete, so the lines asked about are the lines
    // deleted. For write-offs the condition reads "id_spisanie=?". A document without lines has a
    // count of 0 and goes without a question.
    return {
        AskOkCancel(CountOf(lines, link + QStringLiteral("=?")), kWithLines),
        Delete({Del(lines, link), Del(header, QStringLiteral("id"))}),
    };
}

Rule ExpenseRule() {
    // The first count looks at the document itself: it finds one row when the status is not 0,
    // which marks it as approved. Resetting id_ex belongs to the same delete step, so a
    // requirement is released only if the document really goes.
    return {
        Refuse(CountOf(QStringLiteral("expence_docum"), QStringLiteral("id=? and status<>0")),
               QStringLiteral("Невозможно удалить утвержденный документ, сначала сделайте "
                              "документ черновиком, только потом выполните операцию заново.")),
        AskOkCancel(CountOf(QStringLiteral("expense"), QStringLiteral("id_expence_docum=?")),
                    kWithLines),
        // A requirement made from the document no longer names it.
        Delete({Del(QStringLiteral("expense"), QStringLiteral("id_expence_docum")),
                Del(QStringLiteral("expence_docum"), QStringLiteral("id")),
                Sql(QStringLiteral("update MENUTR set id_ex=0 where id_ex=?"))}),
    };
}

// Extends the common document rule with two refusals: a receipt stays as long as one of its lots
// has been used.
Rule ReceiptRule() {
    const QString used = QStringLiteral("Невозможно удалить документ №{name}, так как его строки "
                                        "используются в документах расхода или списания. Сначала "
                                        "удалите эти строки.");
    // Expense and write-off lines name a lot, not a receipt, so both counts have to go through
    // storage to reach the document.
    Rule rule{
        Refuse(CountOf(QStringLiteral("expense as e, storage as s"),
                       QStringLiteral("s.id_receipt=? and e.id_storage=s.id")),
               used),
        Refuse(CountOf(QStringLiteral("spisanie_point as p, storage as s"),
                       QStringLiteral("s.id_receipt=? and p.id_storage=s.id")),
               used),
    };
    // The returned rule is a temporary that lives until the loop ends, and nothing else refers to
    // it, so its steps can be moved out. They are appended after the refusals, so the question
    // comes only for a receipt that may go.
    for (Step& step : DocumentRule(QStringLiteral("storage"), QStringLiteral("id_receipt"),
                                   QStringLiteral("receipt"))) {
        rule.push_back(std::move(step));
    }
    return rule;
}

// Whether users may be deleted depends on who is logged in, not on the row, so the verdict is the
// same for each selected user.
Rule UserRule() {
    Step stop;
    // Stop and not Refuse: the next row would fail for the same reason, so one message ends the
    // walk.
    stop.kind = Kind::Stop;
    stop.test = [](const RuleContext& c) {
        // at() throws std::out_of_range when the entry is missing, and RunRule catches only
        // jet::Error. The look-up that sets "allowed" must therefore stay in front of this step.
        return !c.values.at(QStringLiteral("allowed")).toBool();
    };
    stop.text = QStringLiteral("Невозможно удалить пользователя \"{name}\". Недостаточно прав.");
    return {
        // No user named: nobody to ask. A named user deletes users only as an administrator.
        LookUp([](RuleContext& c) {
            bool allowed = c.login.isEmpty();
            if (!allowed) {
                jet::Recordset user = Read(c, QStringLiteral("select ROLE from USERS where NAIM=?"),
                                           {jet::Value(c.login)});
                // Role 0 is the administrator. A login that is not found or has a null role is not
                // allowed, and the null test comes first so that such a role is never converted to
                // a number.
                allowed = !user.EOF_() && !user.value(0).isNull() && user.value(0).toInt() == 0;
            }
            c.values[QStringLiteral("allowed")] = jet::Value(allowed);
        }),
        stop,
        Delete({Del(QStringLiteral("USERS"), QStringLiteral("IDU"))}),
    };
}

// Fills the map from mode to rule. A mode without an entry can still be walked: WalkRows then gets
// a null rule and passes over its rows.
std::map<int, Rule> BuildRules() {
    using namespace ref_mode;
    // Joins the two parts into one refusal: what cannot be deleted, in the accusative, and the
    // reason. Placeholders in either part survive and are filled later.
    const auto used = [](const QString& what, const QString& where) {
        return QStringLiteral("Невозможно удалить ") + what + QStringLiteral(", так как ") + where;
    };
    std::map<int, Rule> rules;
    rules[DishCategories] = Simple(
        {Refuse(CountOf(QStringLiteral("card_recipes"), QStringLiteral("id_type_meal=?")),
                used(QStringLiteral("категорию блюд \"{name}\""),
                     QStringLiteral("она используется в справочнике технологических карт.")))},
        QStringLiteral("type_meal"), QStringLiteral("id"));
    rules[CulinaryKinds] = Simple(
        {RefuseWhen([](const RuleContext& c) {
             // This built-in kind is recognised by its name and not by an id, so "Без обработки"
             // matches in any letter case, but an entry that has been renamed no longer does.
             return c.row.name.toLower() == QStringLiteral("без обработки");
         },
                    used(QStringLiteral("вид кулинарной обработки \"{name}\""),
                         QStringLiteral("он является базовым."))),
         Refuse(CountOf(QStringLiteral("card_recipes"), QStringLiteral("id_type_culinary=?")),
                used(QStringLiteral("вид кулинарной обработки \"{name}\""),
                     QStringLiteral("он используется в справочнике технологических карт.")))},
        QStringLiteral("type_culinary"), QStringLiteral("id"));
    // Each of the two modes gets its own copy of the rule, so a change made to one entry here
    // would not reach the other.
    rules[Dishes] = CardRule();
    rules[TechCards] = CardRule();
    rules[EaterTypes] = EaterTypeRule();
    rules[Recipes] = RecipeLineRule();
    rules[Outputs] = OutputRule();
    rules[Meals] = MealRule();
    rules[Norms] = NormRule();
    rules[ProductGroups] = Simple(
        {Refuse(CountOf(QStringLiteral("products"), QStringLiteral("id_product_group=?")),
                used(QStringLiteral("группу продуктов \"{name}\""),
                     QStringLiteral("она используется в справочнике продуктов.")))},
        QStringLiteral("product_group"), QStringLiteral("id"));
    rules[DayMenus] = DayMenuRule();
    rules[Products] = ProductRule();
    rules[Vitamins] = VitaminRule();
    // An empty list of checks means that nothing refuses the row and no question is asked.
    rules[VitaminContents] = Simple({}, QStringLiteral("vitamin_quantity"), QStringLiteral("id"));
    rules[Replacements] = Simple({}, QStringLiteral("replace"), QStringLiteral("id"));
    rules[VitaminJournal] = Simple({}, QStringLiteral("vitamin_report"), QStringLiteral("id"));
    rules[Stock] = LotRule();
    rules[Expenses] = ExpenseRule();
    rules[Receipts] = ReceiptRule();
    rules[WriteOffs] = DocumentRule(QStringLiteral("spisanie_point"), QStringLiteral("id_spisanie"),
                                    QStringLiteral("spisanie"));
    rules[Orders] = DocumentRule(QStringLiteral("order_point"), QStringLiteral("id_orders"),
                                 QStringLiteral("orders"));
    const QString supplier = QStringLiteral("поставщика \"{name}\"");
    // Orders are checked before receipts, so a supplier with both is first reported for the
    // orders; the receipts come up on the next attempt.
    rules[Suppliers] = Simple(
        {Refuse(CountOf(QStringLiteral("orders"), QStringLiteral("id_supplier=?")),
                used(supplier, QStringLiteral("у него имеются заказы. Сначала удалите все записи "
                                              "в таблице \"Заказы\" для данного поставщика."))),
         Refuse(CountOf(QStringLiteral("receipt"), QStringLiteral("id_supplier=?")),
                used(supplier, QStringLiteral("от него имеются поставки. Сначала удалите все "
                                              "записи в таблице \"Поступления\" для данного "
                                              "поставщика.")))},
        QStringLiteral("supplier"), QStringLiteral("id"));
    const QString unit = QStringLiteral("единицу измерения \"{name}\"");
    // Units 1 and 2 are built in. The other units are checked against products and stock lots,
    // which both refer to them through id_ed_izmer.
    rules[Units] = Simple(
        {RefuseWhen([](const RuleContext& c) { return IdIn(c, {1, 2}); },
                    used(unit, QStringLiteral("она является базовой."))),
         Refuse(CountOf(QStringLiteral("products"), QStringLiteral("id_ed_izmer=?")),
                used(unit, QStringLiteral("она используется в справочнике продуктов."))),
         Refuse(CountOf(QStringLiteral("storage"), QStringLiteral("id_ed_izmer=?")),
                used(unit, QStringLiteral("она используется на складе.")))},
        QStringLiteral("ed_izmer"), QStringLiteral("id"));
    rules[PlanDays] = Simple(
        {Refuse(CountOf(QStringLiteral("plan_menu"), QStringLiteral("id_day=?")),
                used(QStringLiteral("плановый день \"{name}\""),
                     QStringLiteral("для него составлено плановое меню.")))},
        QStringLiteral("days"), QStringLiteral("id"));
    const QString menuType = QStringLiteral("тип меню \"{name}\"");
    // Plan days, day menus and types of eaters all refer to a menu type, and any one of them keeps
    // it.
    rules[MenuTypes] = Simple(
        {Refuse(CountOf(QStringLiteral("days"), QStringLiteral("id_type_menu=?")),
                used(menuType, QStringLiteral("для него введены плановые дни."))),
         Refuse(CountOf(QStringLiteral("day_menu"), QStringLiteral("id_type_menu=?")),
                used(menuType, QStringLiteral("для него составлено меню на день."))),
         Refuse(CountOf(QStringLiteral("type_eating"), QStringLiteral("id_type_menu=?")),
                used(menuType, QStringLiteral("для него определен(ы) тип(ы) довольствующихся.")))},
        QStringLiteral("type_menu"), QStringLiteral("id"));
    rules[Users] = UserRule();
    const QString store = QStringLiteral("склад \"{name}\"");
    // The store's key has the same name, IDSS, in its own table and in the two that refer to it.
    rules[Stores] = Simple(
        {Refuse(CountOf(QStringLiteral("storage"), QStringLiteral("IDSS=?")),
                used(store, QStringLiteral("он используется в документах прихода. Сначала "
                                           "удалите строки из документов."))),
         Refuse(CountOf(QStringLiteral("order_point"), QStringLiteral("IDSS=?")),
                used(store, QStringLiteral("он используется в документах заказа. Сначала удалите "
                                           "строки из документов.")))},
        QStringLiteral("STORAGES"), QStringLiteral("IDSS"));
    // Both tables are matched by the row's id directly, so their order does not matter here,
    // unlike in EaterTypeRule, where the details are found through a subquery.
    rules[PhysiologicalNorms] = {Delete({Del(QStringLiteral("FNORMS"), QStringLiteral("IDF")),
                                         Del(QStringLiteral("FNORMS_VIT"), QStringLiteral("idf"))})};
    const QString currency = QStringLiteral("валюту \"{name}\"");
    // The second count looks at the currency's own row: status -1 marks the main currency.
    // Currency 1 is refused even when another one is the main currency.
    rules[Currencies] = Simple(
        {RefuseWhen([](const RuleContext& c) { return IdIn(c, {1}); },
                    used(currency, QStringLiteral("она является базовой."))),
         Refuse(CountOf(QStringLiteral("VALUTA"), QStringLiteral("IDVAL=? and status=-1")),
                used(currency, QStringLiteral("она является основной.")))},
        QStringLiteral("VALUTA"), QStringLiteral("IDVAL"));
    rules[RecipeCollections] = Simple(
        {Refuse(CountOf(QStringLiteral("card_recipes"), QStringLiteral("id_receptur=?")),
                used(QStringLiteral("сборник \"{name}\""),
                     QStringLiteral("он используется в справочнике технологических карт.")))},
        QStringLiteral("RECEPTUR"), QStringLiteral("ID"));
    // The first count checks the requirement's own status, where -1 means approved. The second
    // finds an expense document only if it still exists, so an id_ex that no longer leads to one
    // does not block the deletion. All three tables are matched by IDM directly.
    rules[Requirements] = {
        Refuse(CountOf(QStringLiteral("MENUTR"), QStringLiteral("IDM=? and status=-1")),
               QStringLiteral("Невозможно удалить меню-требование, так как оно утверждено.")),
        Refuse(CountOf(QStringLiteral("expence_docum"),
                       QStringLiteral("id in (select id_ex from MENUTR where IDM=?)")),
               QStringLiteral("Невозможно удалить меню-требование, так как на данный документ "
                              "составлен расходный документ. Сначала удалите расход.")),
        Delete({Del(QStringLiteral("MENUTM"), QStringLiteral("IDM")),
                Del(QStringLiteral("MENUTR_POINT"), QStringLiteral("IDM")),
                Del(QStringLiteral("MENUTR"), QStringLiteral("IDM"))}),
    };
    rules[PlanCosts] = Simple({}, QStringLiteral("PLSTOIM"), QStringLiteral("IDPLS"));
    rules[DishVolumes] = Simple({}, QStringLiteral("SOBBLUD"), QStringLiteral("idSO"));
    rules[SeasonLosses] = Simple({}, QStringLiteral("SEZON"), QStringLiteral("idSEZ"));
    rules[EnergyDistribution] = Simple({}, QStringLiteral("RASPS_CALL"), QStringLiteral("IDRC"));
    // Begins with the quoted name, so each of the two rules below only puts its own noun in front.
    const QString fatUse = QStringLiteral("\"{name}\", так как он указан в учете использованных жиров.");
    rules[FryingFats] = Simple(
        {Refuse(CountOf(QStringLiteral("UCHZHIR"), QStringLiteral("id_zhir=?")),
                QStringLiteral("Невозможно удалить вид фритюрного жира") + fatUse)},
        QStringLiteral("VIDZHIR"), QStringLiteral("IDzhir"));
    rules[FryingEquipment] = Simple(
        {Refuse(CountOf(QStringLiteral("UCHZHIR"), QStringLiteral("id_zhar=?")),
                QStringLiteral("Невозможно удалить тип жарочного оборудования") + fatUse)},
        QStringLiteral("TIPZHAR"), QStringLiteral("IDzhar"));
    // One sentence serves rooms and equipment, because both Russian nouns are neuter and agree
    // with "оно".
    const QString equipmentList = QStringLiteral("оно используется в перечне тех. оборудования.");
    rules[Rooms] = Simple({Refuse(CountOf(QStringLiteral("ROOM_JUR"), QStringLiteral("idRoom=?")),
                                  used(QStringLiteral("помещение \"{name}\""), equipmentList))},
                          QStringLiteral("ROOM"), QStringLiteral("idRoom"));
    // These rows are what keeps a room or a piece of equipment from being deleted, so they have to
    // go first.
    rules[RoomEquipment] = Simple({}, QStringLiteral("ROOM_JUR"), QStringLiteral("IDRJ"));
    rules[Equipment] = Simple({Refuse(CountOf(QStringLiteral("ROOM_JUR"), QStringLiteral("idObor=?")),
                                      used(QStringLiteral("оборудование \"{name}\""), equipmentList))},
                              QStringLiteral("OBORUDOV"), QStringLiteral("idObor"));
    rules[FryingFatUse] = Simple({}, QStringLiteral("UCHZHIR"), QStringLiteral("IDuchzh"));
    return rules;
}

}  // namespace

const Rule* RuleFor(int mode) {
    // Built on the first call and constant from then on, so the returned pointers stay valid until
    // the program ends. A null result means the mode has no rule, which callers must check.
    static const std::map<int, Rule> rules = BuildRules();
    const auto found = rules.find(mode);
    return found == rules.end() ? nullptr : &found->second;
}

// The default 0 has a second use: NameCaption takes any higher number to mean that the place is
// already fixed and no caption is needed.
int NameSubItem(int mode) {
    switch (mode) {
        case ref_mode::Expenses:
        case ref_mode::Receipts:
        case ref_mode::WriteOffs:
            return 3;
        case ref_mode::Orders:
            return 4;
        case ref_mode::FryingFats:
        case ref_mode::FryingEquipment:
            return 1;
        default:
            return 0;
    }
}

QString NameCaption(int mode) {
    switch (mode) {
        case ref_mode::Recipes:
        case ref_mode::Stock:
            return QStringLiteral("Продукт");
        case ref_mode::Outputs:
            return QStringLiteral("Тип довольствующихся");
        case ref_mode::Norms:
            return QStringLiteral("Группа продуктов");
        case ref_mode::DayMenus:
            return QStringLiteral("Номер документа");
        case ref_mode::PlanDays:
            return QStringLiteral("День");
        case ref_mode::Users:
            return QStringLiteral("Пользователь");
        default:
            // Orders gives 4 above and so an empty caption here, while Meals gives 0 and so
            // "Наименование". A mode newly given a number above therefore loses the default
            // caption.
            return NameSubItem(mode) > 0 ? QString() : QStringLiteral("Наименование");
    }
}

}  // namespace refedit
