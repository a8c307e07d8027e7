// make_reference_packages SOURCE_FOLDER ARCHIVE
//
// Makes the reference archive a new database is filled from out of the CSV sources in
// SOURCE_FOLDER: the products package, the sanitary-norm package and the recipe collection
// with its plan menu, zipped into ARCHIVE. Every name a row refers to (a product, a product
// group, a meal, a card, a type of eaters) must exist in the sources, every product needs its
// group and rounding rule, and every meal of the scheme its dish-volume range; the first fault
// ends the run with exit status 1 and the file and line that name it.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "packages/norm_group_names.h"
#include "platform/archive/zip_entries.h"
#include "platform/locale/numeric_locale.h"

namespace {

struct SourceError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

[[noreturn]] void Fail(const QString& text) {
    throw SourceError(text.toStdString());
}

// One CSV file: a header row, then rows; fields may be double-quoted with "" inside.
class Table {
public:
    Table(const QString& folder, const QString& name) : name_(name) {
        QFile file(QDir(folder).filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            Fail(name + QStringLiteral(": cannot be read"));
        }
        const QString text = QString::fromUtf8(file.readAll());
        std::vector<QStringList> records = Parse(text);
        if (records.empty()) {
            Fail(name + QStringLiteral(": no header"));
        }
        header_ = records.front();
        records.erase(records.begin());
        rows_ = std::move(records);
    }

    int size() const { return static_cast<int>(rows_.size()); }
    QString at(int row, const QString& column) const {
        const qsizetype index = header_.indexOf(column);
        if (index < 0) {
            Fail(name_ + QStringLiteral(": no column ") + column);
        }
        const QStringList& fields = rows_[static_cast<std::size_t>(row)];
        return index < fields.size() ? fields[index] : QString();
    }
    // "file line N" of a data row, for messages.
    QString where(int row) const { return name_ + QStringLiteral(" line %1").arg(row + 2); }

private:
    static std::vector<QStringList> Parse(const QString& text) {
        std::vector<QStringList> records;
        QStringList record;
        QString field;
        bool quoted = false;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (quoted) {
                if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                    field += u'"';
                    ++i;
                } else if (c == u'"') {
                    quoted = false;
                } else {
                    field += c;
                }
            } else if (c == u'"') {
                quoted = true;
            } else if (c == u',') {
                record << field;
                field.clear();
            } else if (c == u'\n') {
                record << field;
                field.clear();
                if (!(record.size() == 1 && record.front().isEmpty())) {
                    records.push_back(record);
                }
                record.clear();
            } else if (c != u'\r') {
                field += c;
            }
        }
        if (!field.isEmpty() || !record.isEmpty()) {
            record << field;
            records.push_back(record);
        }
        return records;
    }

    QString name_;
    QStringList header_;
    std::vector<QStringList> rows_;
};

void Add(pugi::xml_node parent, const char* name, const QString& text) {
    parent.append_child(name).text().set(text.toUtf8().constData());
}

QString Number(const QString& text) {
    return text.trimmed().isEmpty() ? QStringLiteral("0") : text.trimmed();
}

pugi::xml_node NewPackage(pugi::xml_document& document) {
    pugi::xml_node declaration = document.append_child(pugi::node_declaration);
    declaration.append_attribute("version") = "1.0";
    declaration.append_attribute("encoding") = "UTF-8";
    return document.append_child("entities");
}

QByteArray Serialize(const pugi::xml_document& document) {
    std::ostringstream out;
    document.save(out, "  ", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

class Sources {
public:
    explicit Sources(const QString& folder)
        : products(folder, QStringLiteral("products.csv")),
          losses(folder, QStringLiteral("seasonal_losses.csv")),
          replacements(folder, QStringLiteral("replacements.csv")),
          recipes(folder, QStringLiteral("recipes.csv")),
          lines(folder, QStringLiteral("recipe_lines.csv")),
          outputs(folder, QStringLiteral("outputs.csv")),
          menu(folder, QStringLiteral("menu_cycle.csv")),
          itemNames(folder, QStringLiteral("recipe_item_to_pname.csv")),
          needs(folder, QStringLiteral("sanpin3590_app10_t1_daily_needs.csv")),
          foodSets(folder, QStringLiteral("sanpin3590_app7_t1_daily_food_sets_under7.csv")),
          portions(folder, QStringLiteral("sanpin3590_app9_t1_portion_masses.csv")),
          shares(folder, QStringLiteral("sanpin3590_app10_t3_meal_energy_shares.csv")),
          vitamins(folder, QStringLiteral("vitamins.csv")),
          meals(folder, QStringLiteral("meals.csv")),
          eaters(folder, QStringLiteral("eater_types.csv")),
          groups(folder, QStringLiteral("food_set_groups.csv")),
          collection(folder, QStringLiteral("collection.csv")) {
        for (int i = 0; i < products.size(); ++i) {
            const QString key = products.at(i, QStringLiteral("pname")).toLower();
            if (productNames.contains(key)) {
                Fail(products.where(i) + QStringLiteral(": product named twice"));
            }
            productNames.insert(key);
        }
        for (int i = 0; i < meals.size(); ++i) {
            mealNames[meals.at(i, QStringLiteral("ename")).toLower()] =
                meals.at(i, QStringLiteral("ename"));
            mealNames[meals.at(i, QStringLiteral("source_name")).toLower()] =
                meals.at(i, QStringLiteral("ename"));
        }
        for (int i = 0; i < itemNames.size(); ++i) {
            itemToProduct[itemNames.at(i, QStringLiteral("recipe_item"))] =
                Product(itemNames, i, itemNames.at(i, QStringLiteral("pname")));
        }
        for (int i = 0; i < recipes.size(); ++i) {
            cardNames[recipes.at(i, QStringLiteral("card_no"))] =
                recipes.at(i, QStringLiteral("name"));
        }
        for (int i = 0; i < collection.size(); ++i) {
            settings[collection.at(i, QStringLiteral("field"))] =
                collection.at(i, QStringLiteral("value"));
        }
    }

    // A product name that must exist in products.csv.
    QString Product(const Table& table, int row, const QString& name) const {
        if (!productNames.contains(name.toLower())) {
            Fail(table.where(row) + QStringLiteral(": no product ") + name);
        }
        return name;
    }
    QString Meal(const Table& table, int row, const QString& name) const {
        const auto found = mealNames.find(name.toLower());
        if (found == mealNames.end()) {
            Fail(table.where(row) + QStringLiteral(": no meal ") + name);
        }
        return found.value();
    }
    QString MealTime(const QString& meal) const {
        for (int i = 0; i < meals.size(); ++i) {
            if (meals.at(i, QStringLiteral("ename")) == meal) {
                return meals.at(i, QStringLiteral("time"));
            }
        }
        return {};
    }
    QString ItemProduct(const Table& table, int row, const QString& item) const {
        const auto found = itemToProduct.find(item);
        if (found == itemToProduct.end()) {
            Fail(table.where(row) + QStringLiteral(": the recipe item \"") + item +
                 QStringLiteral("\" has no product in recipe_item_to_pname.csv"));
        }
        return found.value();
    }
    QString Card(const Table& table, int row, const QString& number) const {
        const auto found = cardNames.find(number);
        if (found == cardNames.end()) {
            Fail(table.where(row) + QStringLiteral(": no card ") + number);
        }
        return found.value();
    }
    QString Setting(const QString& name) const {
        if (!settings.contains(name)) {
            Fail(QStringLiteral("collection.csv: no ") + name);
        }
        return settings.value(name);
    }

    Table products, losses, replacements, recipes, lines, outputs, menu, itemNames, needs, foodSets,
        portions, shares, vitamins, meals, eaters, groups, collection;
    QSet<QString> productNames;
    QMap<QString, QString> mealNames;
    QMap<QString, QString> itemToProduct;
    QMap<QString, QString> cardNames;
    QMap<QString, QString> settings;
};

int GroupPosition(const Table& table, int row, const QString& text) {
    bool ok = false;
    const int position = text.toInt(&ok);
    if (!ok || packages::NormGroupNames3().value(position).isEmpty()) {
        Fail(table.where(row) + QStringLiteral(": no product group ") + text);
    }
    return position;
}

// The product's rounding rule, one of the codes the product card offers (1 whole units,
// 2 tenths, 3 hundredths, 4 thousandths). A product without one could not be edited, so the
// sources must give it.
QString RoundingRule(const Table& products, int row) {
    const QString rule = products.at(row, QStringLiteral("rule_okr")).trimmed();
    bool ok = false;
    const int code = rule.toInt(&ok);
    if (!ok || code < 1 || code > 4) {
        Fail(products.where(row) + QStringLiteral(": no rounding rule (rule_okr 1-4): ") + rule);
    }
    return rule;
}

QByteArray ProductsPackage(const Sources& s) {
    pugi::xml_document document;
    pugi::xml_node root = NewPackage(document);
    pugi::xml_node vitamins = root.append_child("vitamins");
    for (int i = 0; i < s.vitamins.size(); ++i) {
        pugi::xml_node vitamin = vitamins.append_child("vitamin");
        Add(vitamin, "vname", s.vitamins.at(i, QStringLiteral("vname")));
        Add(vitamin, "shname", s.vitamins.at(i, QStringLiteral("shname")));
        Add(vitamin, "ispCard", QStringLiteral("true"));
    }
    pugi::xml_node units = root.append_child("ed_izmers");
    QSet<QString> unitNames;
    for (int i = 0; i < s.products.size(); ++i) {
        const QString unit = s.products.at(i, QStringLiteral("unit"));
        if (!unitNames.contains(unit)) {
            unitNames.insert(unit);
            pugi::xml_node row = units.append_child("ed_izmer");
            Add(row, "ename", unit);
            Add(row, "koef", s.products.at(i, QStringLiteral("unit_koef_g")));
        }
    }
    pugi::xml_node eatings = root.append_child("eatings");
    for (int i = 0; i < s.meals.size(); ++i) {
        pugi::xml_node row = eatings.append_child("eating");
        Add(row, "ename", s.meals.at(i, QStringLiteral("ename")));
        Add(row, "time", s.meals.at(i, QStringLiteral("time")));
    }
    pugi::xml_node kinds = root.append_child("type_culinarys");
    QSet<QString> kindNames;
    for (int i = 0; i < s.recipes.size(); ++i) {
        const QString kind = s.recipes.at(i, QStringLiteral("culinary_kind"));
        if (!kindNames.contains(kind)) {
            kindNames.insert(kind);
            Add(kinds.append_child("type_culinary"), "cname", kind);
        }
    }
    QMap<QString, std::vector<int>> lossesOf;
    for (int i = 0; i < s.losses.size(); ++i) {
        lossesOf[s.Product(s.losses, i, s.losses.at(i, QStringLiteral("product"))).toLower()]
            .push_back(i);
    }
    pugi::xml_node products = root.append_child("products");
    for (int i = 0; i < s.products.size(); ++i) {
        const Table& p = s.products;
        pugi::xml_node product = products.append_child("product");
        Add(product, "pname", p.at(i, QStringLiteral("pname")));
        // Digestible carbohydrate, as the Russian tables give it: the SR figure less fibre.
        const double carbohydrate = p.at(i, QStringLiteral("carbohydrate_g")).toDouble() -
                                    p.at(i, QStringLiteral("fiber_g")).toDouble();
        Add(product, "fat", Number(p.at(i, QStringLiteral("fat_g"))));
        Add(product, "protein", Number(p.at(i, QStringLiteral("protein_g"))));
        Add(product, "carbohyd", QString::number(carbohydrate > 0 ? carbohydrate : 0, 'g', 6));
        Add(product, "calories", Number(p.at(i, QStringLiteral("energy_kcal"))));
        if (!p.at(i, QStringLiteral("time_period_code")).isEmpty()) {
            Add(product, "time_storage", p.at(i, QStringLiteral("shelf_life_value")));
            Add(product, "time_period", p.at(i, QStringLiteral("time_period_code")));
        }
        Add(product, "ename", p.at(i, QStringLiteral("unit")));
        Add(product, "rule_okr", RoundingRule(p, i));
        // A product outside the norm groups keeps a group of its own name: the product card
        // requires one.
        const QString group = p.at(i, QStringLiteral("group_no"));
        const QString otherGroup = p.at(i, QStringLiteral("gname")).trimmed();
        if (group.isEmpty() && otherGroup.isEmpty()) {
            Fail(p.where(i) + QStringLiteral(": no product group"));
        }
        Add(product.append_child("products_group"), "pname",
            group.isEmpty() ? otherGroup : packages::NormGroupNames3()[GroupPosition(p, i, group)]);
        pugi::xml_node contents = product.append_child("vitamin_quantitys");
        for (int v = 0; v < s.vitamins.size(); ++v) {
            const QString column = s.vitamins.at(v, QStringLiteral("products_column"));
            if (column.isEmpty() || p.at(i, column).isEmpty()) {
                continue;
            }
            pugi::xml_node content = contents.append_child("vitamin_quantity");
            Add(content, "shname", s.vitamins.at(v, QStringLiteral("shname")));
            Add(content, "quantity", p.at(i, column));
        }
        pugi::xml_node seasons = product.append_child("sezons");
        for (const int row : lossesOf.value(p.at(i, QStringLiteral("pname")).toLower())) {
            pugi::xml_node loss = seasons.append_child("sezon");
            for (const char* field : {"day_n", "mes_n", "day_o", "mes_o", "proz"}) {
                Add(loss, field, s.losses.at(row, QString::fromLatin1(field)));
            }
        }
    }
    return Serialize(document);
}

// The portion rows of the sanitary table a card's dish falls under ("4+5" for a main dish
// with its side); none for a dish the table gives no mass for (bread, baked goods, a sauce).
QStringList PortionRows(const Sources& s, const QString& cardNumber) {
    for (int r = 0; r < s.recipes.size(); ++r) {
        if (s.recipes.at(r, QStringLiteral("card_no")) != cardNumber) {
            continue;
        }
        QStringList rows =
            s.recipes.at(r, QStringLiteral("app9_row")).split(u'+', Qt::SkipEmptyParts);
        for (QString& row : rows) {
            row = row.trimmed();
            bool known = false;
            for (int i = 0; i < s.portions.size(); ++i) {
                known = known || s.portions.at(i, QStringLiteral("no")) == row;
            }
            if (!known) {
                Fail(s.recipes.where(r) + QStringLiteral(": no portion row ") + row);
            }
        }
        return rows;
    }
    return {};
}

// The volume range (lower, upper) of every meal of the scheme for the type of eaters in row
// `eater` of eater_types.csv. A day's range of a meal is the sum of the portion ranges of
// the kinds of dish the meal holds that day, each kind once; the meal's range spans the
// day's ranges of the whole cycle. A meal with a day without any dish of the table, or not
// on the menu at all, has no range and ends the run.
std::vector<std::pair<QString, std::pair<double, double>>> MealVolumes(const Sources& s,
                                                                       int eater) {
    const QString lowerColumn = s.eaters.at(eater, QStringLiteral("portion_min_column"));
    const QString upperColumn = s.eaters.at(eater, QStringLiteral("portion_max_column"));
    const auto portion = [&](const QString& row, const QString& column) {
        for (int i = 0; i < s.portions.size(); ++i) {
            if (s.portions.at(i, QStringLiteral("no")) == row) {
                return s.portions.at(i, column).toDouble();
            }
        }
        Fail(QStringLiteral("sanpin3590_app9_t1_portion_masses.csv: no row ") + row);
    };
    // meal -> day -> kinds of dish
    QMap<QString, QMap<QString, QSet<QString>>> kinds;
    for (int i = 0; i < s.menu.size(); ++i) {
        const QString meal = s.Meal(s.menu, i, s.menu.at(i, QStringLiteral("meal")));
        QSet<QString>& dayKinds = kinds[meal][s.menu.at(i, QStringLiteral("day"))];
        for (const QString& row : PortionRows(s, s.menu.at(i, QStringLiteral("card_no")))) {
            dayKinds.insert(row);
        }
    }
    std::vector<std::pair<QString, std::pair<double, double>>> volumes;
    for (int m = 0; m < s.meals.size(); ++m) {
        const QString meal = s.meals.at(m, QStringLiteral("ename"));
        if (!kinds.contains(meal)) {
            Fail(QStringLiteral("menu_cycle.csv: the meal ") + meal +
                 QStringLiteral(" is not on the menu, so it has no volume range"));
        }
        std::pair<double, double> range{0, 0};
        bool first = true;
        for (auto day = kinds[meal].cbegin(); day != kinds[meal].cend(); ++day) {
            if (day.value().isEmpty()) {
                Fail(QStringLiteral("menu_cycle.csv: on day ") + day.key() + QStringLiteral(", ") +
                     meal + QStringLiteral(" holds no dish with a portion mass"));
            }
            double lower = 0;
            double upper = 0;
            for (const QString& row : day.value()) {
                lower += portion(row, lowerColumn);
                upper += portion(row, upperColumn);
            }
            range = first ? std::pair{lower, upper}
                          : std::pair{std::min(range.first, lower), std::max(range.second, upper)};
            first = false;
        }
        volumes.emplace_back(meal, range);
    }
    return volumes;
}

QByteArray SanPinPackage(const Sources& s) {
    pugi::xml_document document;
    pugi::xml_node root = NewPackage(document);
    Add(root, "sanpin", s.Setting(QStringLiteral("edition")));
    pugi::xml_node replaces = root.append_child("replaces");
    for (int i = 0; i < s.replacements.size(); ++i) {
        const QString product = s.replacements.at(i, QStringLiteral("suggested_pname"));
        const QString replacement = s.replacements.at(i, QStringLiteral("suggested_pname_replace"));
        // Pairs whose replacement the products do not have are not shipped.
        if (product.isEmpty() || replacement.isEmpty()) {
            continue;
        }
        pugi::xml_node pair = replaces.append_child("replace");
        Add(pair, "pname", s.Product(s.replacements, i, product));
        Add(pair, "pname_replace", s.Product(s.replacements, i, replacement));
        Add(pair, "pr_weight", s.replacements.at(i, QStringLiteral("pr_weight_g")));
        Add(pair, "repl_weight", s.replacements.at(i, QStringLiteral("repl_weight_g")));
    }
    for (int e = 0; e < s.eaters.size(); ++e) {
        pugi::xml_node type = root.append_child("type_eating");
        Add(type, "shname", s.eaters.at(e, QStringLiteral("shname")));
        Add(type, "ename", s.eaters.at(e, QStringLiteral("ename")));
        Add(type, "pes", QStringLiteral("0"));
        pugi::xml_node menu = type.append_child("type_menu");
        Add(menu, "tname", s.Setting(QStringLiteral("menu_type")));
        Add(menu, "status", s.Setting(QStringLiteral("menu_type_status")));
        Add(menu, "sumdolpotr", QStringLiteral("100"));
        Add(menu, "sezon", QStringLiteral("0"));
        const QString age = s.eaters.at(e, QStringLiteral("age_column"));
        pugi::xml_node norm = type.append_child("fnorms").append_child("fnorm");
        const auto need = [&](const QString& code) {
            for (int i = 0; i < s.needs.size(); ++i) {
                if (s.needs.at(i, QStringLiteral("code")) == code) {
                    return s.needs.at(i, age);
                }
            }
            Fail(QStringLiteral("sanpin3590_app10_t1_daily_needs.csv: no ") + code);
        };
        Add(norm, "nfat", need(QStringLiteral("fat_g")));
        Add(norm, "nprotein", need(QStringLiteral("protein_g")));
        Add(norm, "ncarbohyd", need(QStringLiteral("carbohydrate_g")));
        Add(norm, "ncalories", need(QStringLiteral("energy_kcal")));
        pugi::xml_node vitaminNorms = norm.append_child("fnorms_vits");
        for (int v = 0; v < s.vitamins.size(); ++v) {
            pugi::xml_node vitamin = vitaminNorms.append_child("fnorms_vit");
            Add(vitamin, "shname", s.vitamins.at(v, QStringLiteral("shname")));
            Add(vitamin, "kol", need(s.vitamins.at(v, QStringLiteral("needs_code"))));
        }
        pugi::xml_node volumes = type.append_child("sobbluds");
        for (const auto& [meal, range] : MealVolumes(s, e)) {
            pugi::xml_node volume = volumes.append_child("sobblud");
            Add(volume, "ename", meal);
            Add(volume, "objemmin", QString::number(range.first, 'g', 8));
            if (range.second != range.first) {
                Add(volume, "objemmax", QString::number(range.second, 'g', 8));
            }
        }
        pugi::xml_node norms = type.append_child("normss");
        const QString setColumn = s.eaters.at(e, QStringLiteral("food_set_column"));
        for (int g = 0; g < s.groups.size(); ++g) {
            const QString setRow = s.groups.at(g, QStringLiteral("food_set_no"));
            const int position =
                GroupPosition(s.groups, g, s.groups.at(g, QStringLiteral("group_no")));
            QString amount;
            for (int i = 0; i < s.foodSets.size(); ++i) {
                if (s.foodSets.at(i, QStringLiteral("no")) == setRow) {
                    amount = s.foodSets.at(i, setColumn);
                }
            }
            if (amount.isEmpty()) {
                Fail(s.groups.where(g) + QStringLiteral(": no daily food set row ") + setRow);
            }
            const double grams =
                amount.toDouble() * s.groups.at(g, QStringLiteral("grams_per_unit")).toDouble();
            for (int i = 0; i < s.products.size(); ++i) {
                if (s.products.at(i, QStringLiteral("group_no")) != QString::number(position)) {
                    continue;
                }
                pugi::xml_node entry = norms.append_child("norm_row");
                Add(entry, "gname", packages::NormGroupNames3()[position]);
                Add(entry, "pname", s.products.at(i, QStringLiteral("pname")));
                Add(entry, "norm", QString::number(grams, 'g', 8));
            }
        }
    }
    pugi::xml_node distribution = root.append_child("rasps_calls");
    const QString stay = s.Setting(QStringLiteral("stay_code"));
    for (int i = 0; i < s.shares.size(); ++i) {
        const QString lower = s.shares.at(i, QStringLiteral("share_min_pct"));
        if (s.shares.at(i, QStringLiteral("stay_code")) != stay || lower.isEmpty()) {
            continue;
        }
        const QString upper = s.shares.at(i, QStringLiteral("share_max_pct"));
        const QString meal = s.Meal(s.shares, i, s.shares.at(i, QStringLiteral("meal_ru")));
        pugi::xml_node row = distribution.append_child("rasps_call");
        pugi::xml_node eating = row.append_child("eating");
        Add(eating, "ename", meal);
        Add(eating, "time", s.MealTime(meal));
        Add(row, "status", lower == upper ? QStringLiteral("false") : QStringLiteral("true"));
        Add(row, "proz1", lower);
        Add(row, "proz2", upper.isEmpty() ? lower : upper);
    }
    pugi::xml_node vitamins = root.append_child("vitamins");
    for (int v = 0; v < s.vitamins.size(); ++v) {
        pugi::xml_node vitamin = vitamins.append_child("vitamin");
        Add(vitamin, "vname", s.vitamins.at(v, QStringLiteral("vname")));
        Add(vitamin, "ispCard", QStringLiteral("true"));
    }
    return Serialize(document);
}

QByteArray CollectionPackage(const Sources& s) {
    pugi::xml_document document;
    pugi::xml_node root = NewPackage(document);
    Add(root, "name", s.Setting(QStringLiteral("title")));
    Add(root, "namesh", s.Setting(QStringLiteral("short_title")));
    QSet<QString> eaterNames;
    for (int e = 0; e < s.eaters.size(); ++e) {
        eaterNames.insert(s.eaters.at(e, QStringLiteral("shname")));
        pugi::xml_node type = root.append_child("type_eating");
        Add(type, "shname", s.eaters.at(e, QStringLiteral("shname")));
        Add(type, "ename", s.eaters.at(e, QStringLiteral("ename")));
        Add(type, "pes", QStringLiteral("0"));
        pugi::xml_node menu = type.append_child("type_menu");
        Add(menu, "tname", s.Setting(QStringLiteral("menu_type")));
        Add(menu, "status", s.Setting(QStringLiteral("menu_type_status")));
    }
    QSet<QString> nestedCards;
    for (int i = 0; i < s.lines.size(); ++i) {
        if (s.lines.at(i, QStringLiteral("line_kind")) == QStringLiteral("card")) {
            nestedCards.insert(s.lines.at(i, QStringLiteral("card_no")));
        }
    }
    for (int r = 0; r < s.recipes.size(); ++r) {
        const QString number = s.recipes.at(r, QStringLiteral("card_no"));
        pugi::xml_node recipe = root.append_child("recipe");
        Add(recipe, "name", s.recipes.at(r, QStringLiteral("name")));
        Add(recipe, "number", number);
        Add(recipe, "type", s.recipes.at(r, QStringLiteral("category")));
        Add(recipe, "sub-type", s.recipes.at(r, QStringLiteral("culinary_kind")));
        pugi::xml_node author = recipe.append_child("author");
        Add(author, "namev", s.Setting(QStringLiteral("title")));
        Add(author, "namesh", s.Setting(QStringLiteral("short_title")));
        for (int o = 0; o < s.outputs.size(); ++o) {
            if (s.outputs.at(o, QStringLiteral("card_no")) != number) {
                continue;
            }
            const QString eater = s.outputs.at(o, QStringLiteral("eater"));
            if (!eaterNames.contains(eater)) {
                Fail(s.outputs.where(o) + QStringLiteral(": no type of eaters ") + eater);
            }
            pugi::xml_node weight = recipe.append_child("weight");
            Add(weight, "type", eater);
            for (const char* field : {"output1", "output2", "output3"}) {
                Add(weight, field, Number(s.outputs.at(o, QString::fromLatin1(field))));
            }
        }
        Add(recipe, "instructions", s.recipes.at(r, QStringLiteral("technology")));
        for (int i = 0; i < s.lines.size(); ++i) {
            if (s.lines.at(i, QStringLiteral("card_no")) != number) {
                continue;
            }
            const QString kind = s.lines.at(i, QStringLiteral("line_kind"));
            pugi::xml_node ingredient = recipe.append_child("ingredient");
            if (kind == QStringLiteral("card")) {
                const QString nested = s.lines.at(i, QStringLiteral("nested_card_no"));
                if (nestedCards.contains(nested)) {
                    Fail(s.lines.where(i) + QStringLiteral(": a nested card holds a nested card"));
                }
                Add(ingredient, "name", s.Card(s.lines, i, nested));
                Add(ingredient, "isCard", QStringLiteral("1"));
                Add(ingredient, "Vloj_Number", nested);
            } else if (kind == QStringLiteral("comment")) {
                Add(ingredient, "isComment", QStringLiteral("1"));
                Add(ingredient, "MainCard",
                    s.ItemProduct(s.lines, i, s.lines.at(i, QStringLiteral("main_item"))));
                Add(ingredient, "comment", s.lines.at(i, QStringLiteral("comment")));
            } else {
                Add(ingredient, "name",
                    s.ItemProduct(s.lines, i, s.lines.at(i, QStringLiteral("item"))));
                Add(ingredient, "isCard", QStringLiteral("0"));
                if (kind == QStringLiteral("variant")) {
                    Add(ingredient, "isVariant", QStringLiteral("1"));
                    Add(ingredient, "MainCard",
                        s.ItemProduct(s.lines, i, s.lines.at(i, QStringLiteral("main_item"))));
                } else if (kind != QStringLiteral("product")) {
                    Fail(s.lines.where(i) + QStringLiteral(": unknown line kind ") + kind);
                }
            }
            if (kind != QStringLiteral("comment")) {
                Add(ingredient, "brutto", Number(s.lines.at(i, QStringLiteral("brutto_per100"))));
                Add(ingredient, "netto", Number(s.lines.at(i, QStringLiteral("netto_per100"))));
                Add(ingredient, "brutto2", Number(s.lines.at(i, QStringLiteral("brutto2"))));
                Add(ingredient, "netto2", Number(s.lines.at(i, QStringLiteral("netto2"))));
                Add(ingredient, "vih_kol", Number(s.lines.at(i, QStringLiteral("vih_kol"))));
            }
        }
    }
    pugi::xml_node plans = root.append_child("plans");
    for (int i = 0; i < s.menu.size(); ++i) {
        const QString number = s.menu.at(i, QStringLiteral("card_no"));
        const QString name = s.Card(s.menu, i, number);
        if (name != s.menu.at(i, QStringLiteral("dish"))) {
            Fail(s.menu.where(i) + QStringLiteral(": card ") + number + QStringLiteral(" is ") +
                 name);
        }
        pugi::xml_node row = plans.append_child("planStr");
        Add(row, "type_menu_Name", s.Setting(QStringLiteral("menu_type")));
        Add(row.append_child("day"), "dname", s.menu.at(i, QStringLiteral("day_name")));
        pugi::xml_node eating = row.append_child("eating");
        const QString meal = s.Meal(s.menu, i, s.menu.at(i, QStringLiteral("meal")));
        Add(eating, "ename", meal);
        Add(eating, "time", s.MealTime(meal));
        pugi::xml_node card = row.append_child("cards");
        Add(card, "cname", name);
        Add(card, "number", number);
    }
    return Serialize(document);
}

bool WriteArchive(const QString& path, const std::map<QString, QByteArray>& entries) {
    QDir().mkpath(QFileInfo(path).path());
    QString error;
    if (!archives::WriteZipEntries(path, entries, error)) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    numeric_locale::KeepCNumbers();
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() != 3) {
        std::fputs("usage: make_reference_packages SOURCE_FOLDER ARCHIVE\n", stderr);
        return 2;
    }
    try {
        const Sources sources(arguments[1]);
        const std::map<QString, QByteArray> entries = {
            {QStringLiteral("Продукты.xml"), ProductsPackage(sources)},
            {QStringLiteral("СанПиН 2.3-2.4.3590-20.xml"), SanPinPackage(sources)},
            {QStringLiteral("Сборник рецептур.xml"), CollectionPackage(sources)},
        };
        if (!WriteArchive(arguments[2], entries)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(arguments[2]));
            return 1;
        }
    } catch (const SourceError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
