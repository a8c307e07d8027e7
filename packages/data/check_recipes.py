#!/usr/bin/env python3
"""Check the sample recipe collection and its two-week menu.

Reads, from the folder of this script:
  recipes.csv, recipe_lines.csv, outputs.csv, menu_cycle.csv,
  sanpin3590_app7_t1_daily_food_sets_under7.csv, sanpin3590_app9_t1_portion_masses.csv

Step 1 checks the data for faults (exit status 1 when any is found):
  - every card has an output for "ясли" and "сад"; output1 lies in its App. 9 range;
  - the stored per-100 g values, the typed values (brutto2/netto2 at vih_kol) and the
    per-portion values agree; netto <= brutto; netto/brutto matches the product's
    cold-processing yield (YIELD below);
  - nested card lines name an existing card that has no nested card itself;
    variant and comment lines follow the line they belong to;
  - product names are in the shared product list (names outside it are listed);
  - menu lines name existing cards.
Step 2 sums the menu, per eater type, by App. 7 product group (netto; eggs in pieces)
and prints the daily average against the daily food set in percent.
Step 3 (only when products.csv and recipe_item_to_pname.csv are present) estimates protein,
fat, digestible carbohydrate and energy from the raw netto masses (cooking losses ignored)
against App. 10 Table 1, and the share of energy per meal for "сад".

Usage: python3 check_recipes.py [--days]   (--days also prints the per-day sums for "сад")
"""
import csv
import os
import sys
from collections import defaultdict

HERE = os.path.dirname(os.path.abspath(__file__))

# Product names agreed with the products list (plain kitchen names).
SHARED_PRODUCTS = {
    "молоко 3,2%", "кефир 3,2%", "творог 9%", "сметана 15%", "сыр твердый",
    "масло сливочное 72,5%", "масло подсолнечное", "яйцо куриное", "говядина 1 кат.",
    "куры 1 кат.", "печень говяжья", "минтай филе", "треска филе", "картофель", "морковь",
    "свекла", "капуста белокочанная", "лук репчатый", "огурцы свежие", "томаты свежие",
    "яблоки", "бананы", "апельсины", "изюм", "курага", "смесь сухофруктов", "сок яблочный",
    "крупа гречневая", "крупа манная", "хлопья овсяные", "крупа рисовая", "пшено",
    "крупа перловая", "крупа ячневая", "крупа кукурузная", "макаронные изделия",
    "мука пшеничная", "хлеб пшеничный", "хлеб ржаной", "сахар", "чай черный",
    "какао-порошок", "кофейный напиток", "дрожжи хлебопекарные", "крахмал картофельный",
    "соль йодированная", "горошек зеленый консервированный", "фасоль", "повидло", "печенье",
    "сухари панировочные", "лимон", "петрушка зелень", "укроп зелень", "вода питьевая",
}
# Names this collection adds; products.csv must carry them too.
EXTRA_PRODUCTS = {"кабачки", "шиповник сушеный", "огурцы соленые"}

# Cold-processing yield, netto / brutto. Products not listed: 1.0 (no waste).
# Brutto is netto / yield, rounded to 0.1 g below 20 g netto and to whole grams from 20 g.
YIELD = {
    "картофель": 0.75, "морковь": 0.80, "свекла": 0.80, "капуста белокочанная": 0.80,
    "лук репчатый": 0.84, "огурцы свежие": 0.97, "огурцы соленые": 0.80,
    "томаты свежие": 0.85, "кабачки": 0.75, "петрушка зелень": 0.95, "укроп зелень": 0.59,
    "яблоки": 0.90, "бананы": 0.64, "апельсины": 0.73, "лимон": 0.88,
    "говядина 1 кат.": 0.74, "куры 1 кат.": 0.69, "печень говяжья": 0.87,
    "яйцо куриное": 0.88,
}

# Product -> row number of App. 7 Table 1 (None: not counted, e.g. water).
GROUP = {
    "молоко 3,2%": 1, "кефир 3,2%": 1, "творог 9%": 2, "сметана 15%": 3, "сыр твердый": 4,
    "говядина 1 кат.": 5, "куры 1 кат.": 6, "печень говяжья": 7,
    "минтай филе": 8, "треска филе": 8, "яйцо куриное": 9, "картофель": 10,
    "морковь": 11, "свекла": 11, "капуста белокочанная": 11, "лук репчатый": 11,
    "огурцы свежие": 11, "огурцы соленые": 11, "томаты свежие": 11, "кабачки": 11,
    "горошек зеленый консервированный": 11, "петрушка зелень": 11, "укроп зелень": 11,
    "яблоки": 12, "бананы": 12, "апельсины": 12, "лимон": 12,
    "изюм": 13, "курага": 13, "смесь сухофруктов": 13, "шиповник сушеный": 13,
    "сок яблочный": 14, "хлеб ржаной": 16, "хлеб пшеничный": 17, "сухари панировочные": 17,
    "крупа гречневая": 18, "крупа манная": 18, "хлопья овсяные": 18, "крупа рисовая": 18,
    "пшено": 18, "крупа перловая": 18, "крупа ячневая": 18, "крупа кукурузная": 18,
    "фасоль": 18, "макаронные изделия": 19, "мука пшеничная": 20,
    "масло сливочное 72,5%": 21, "масло подсолнечное": 22, "печенье": 23, "повидло": 23,
    "чай черный": 24, "какао-порошок": 25, "кофейный напиток": 26, "сахар": 27,
    "дрожжи хлебопекарные": 28, "крахмал картофельный": 29, "соль йодированная": 30,
    "вода питьевая": None,
}
EGG_GRAMS = 40.0  # netto grams of one egg (row 9 of App. 7 is in pieces)
# Groups the brief calls main: aim for 80-120 % of the daily set.
MAIN_GROUPS = {1, 2, 5, 6, 8, 9, 10, 11, 12, 16, 17, 18, 21, 22, 27}
EATERS = ("ясли", "сад")
MEALS = ("Завтрак", "Второй завтрак", "Обед", "Полдник", "Ужин")

errors = []


def err(msg):
    errors.append(msg)


def read(name):
    with open(os.path.join(HERE, name), newline="", encoding="utf-8") as f:
        return list(csv.DictReader(f))


def num(s):
    return float(s) if s not in ("", None) else 0.0


def near(a, b, tol):
    return abs(a - b) <= tol + 1e-9


def load():
    cards = {}
    for r in read("recipes.csv"):
        no = int(r["card_no"])
        if no in cards:
            err(f"card {no}: number used twice")
        r["vih_kol"] = num(r["vih_kol"])
        r["lines"] = []
        r["out"] = {}
        cards[no] = r
    by_name = {}
    for no, c in cards.items():
        if c["name"] in by_name:
            err(f"card {no}: name '{c['name']}' used twice")
        by_name[c["name"]] = no
    for r in read("outputs.csv"):
        no = int(r["card_no"])
        if no not in cards:
            err(f"outputs.csv: unknown card {no}")
            continue
        cards[no]["out"][r["eater"]] = (num(r["output1"]), num(r["output2"]), num(r["output3"]))
    for r in read("recipe_lines.csv"):
        no = int(r["card_no"])
        if no not in cards:
            err(f"recipe_lines.csv: unknown card {no}")
            continue
        for k in ("brutto_per100", "netto_per100", "vih_kol", "brutto2", "netto2",
                  "brutto_yasli", "netto_yasli", "brutto_sad", "netto_sad"):
            r[k] = num(r[k])
        cards[no]["lines"].append(r)
    return cards, by_name


def app9_ranges():
    rows = {}
    for r in read("sanpin3590_app9_t1_portion_masses.csv"):
        rows[r["no"]] = {"ясли": (num(r["age_1_3_min_g"]), num(r["age_1_3_max_g"])),
                         "сад": (num(r["age_3_7_min_g"]), num(r["age_3_7_max_g"]))}
    return rows


def check_cards(cards, by_name):
    app9 = app9_ranges()
    unknown = set()
    for no, c in sorted(cards.items()):
        tag = f"card {no} '{c['name']}'"
        for e in EATERS:
            if e not in c["out"]:
                err(f"{tag}: no output for '{e}'")
            elif c["out"][e][0] <= 0 or c["out"][e][0] != int(c["out"][e][0]):
                err(f"{tag}: output1 for '{e}' must be a positive whole number")
        row = c["app9_row"].strip()
        if row and all(e in c["out"] for e in EATERS):
            parts = row.split("+")
            for e in EATERS:
                lo = sum(app9[p][e][0] for p in parts)
                hi = sum(app9[p][e][1] for p in parts)
                o1 = c["out"][e][0]
                if not lo <= o1 <= hi:
                    err(f"{tag}: output1 {o1:g} for '{e}' outside App. 9 row {row} ({lo:g}-{hi:g})")
        if not c["lines"]:
            err(f"{tag}: no lines")
        earlier = []  # (kind, item) of the lines before
        for ln in sorted(c["lines"], key=lambda r: int(r["line_no"])):
            lt = f"{tag} line {ln['line_no']}"
            kind = ln["line_kind"]
            vk = ln["vih_kol"]
            if vk != c["vih_kol"]:
                err(f"{lt}: vih_kol {vk:g} differs from the card's {c['vih_kol']:g}")
            if kind == "comment":
                if any(ln[k] for k in ("brutto_per100", "netto_per100", "brutto2", "netto2")):
                    err(f"{lt}: a comment line carries weights")
                if not ln["comment"].strip():
                    err(f"{lt}: comment line without text")
                if ln["main_item"] not in [i for _, i in earlier]:
                    err(f"{lt}: comment belongs to '{ln['main_item']}', not an earlier line")
                continue
            # typed -> per 100 g -> per portion
            for a, b in (("brutto2", "brutto_per100"), ("netto2", "netto_per100")):
                if vk > 0 and not near(ln[a] * 100 / vk, ln[b], 0.006):
                    err(f"{lt}: {b} {ln[b]:g} does not match {a} {ln[a]:g} at vih_kol {vk:g}")
            for e, suf in (("ясли", "yasli"), ("сад", "sad")):
                o1 = c["out"].get(e, (0,))[0]
                for w in ("brutto", "netto"):
                    if not near(ln[f"{w}_per100"] * o1 / 100, ln[f"{w}_{suf}"], 0.006):
                        err(f"{lt}: {w}_{suf} does not equal {w}_per100 x output1 / 100")
            if ln["netto2"] > ln["brutto2"] + 1e-9:
                err(f"{lt}: netto above brutto")
            item = ln["item"]
            if kind in ("product", "variant"):
                if item not in SHARED_PRODUCTS:
                    if item in EXTRA_PRODUCTS:
                        unknown.add(item)
                    else:
                        err(f"{lt}: product '{item}' is in neither list")
                if item not in GROUP:
                    err(f"{lt}: product '{item}' has no App. 7 group")
                y = YIELD.get(item, 1.0)
                tol = 0.5 * y if ln["netto2"] >= 20 else 0.05 * y
                if not near(ln["brutto2"] * y, ln["netto2"], tol):
                    err(f"{lt}: netto {ln['netto2']:g} / brutto {ln['brutto2']:g} is not the yield {y} of '{item}'")
                if kind == "variant":
                    mains = [i for k, i in earlier if k == "product"]
                    if ln["main_item"] not in mains:
                        err(f"{lt}: variant of '{ln['main_item']}', which is no earlier product line")
                    if GROUP.get(item) != GROUP.get(ln["main_item"]):
                        err(f"{lt}: variant '{item}' is in another App. 7 group than '{ln['main_item']}'")
            elif kind == "card":
                if item not in by_name:
                    err(f"{lt}: nested card '{item}' does not exist")
                else:
                    sub = cards[by_name[item]]
                    if str(by_name[item]) != ln["nested_card_no"]:
                        err(f"{lt}: nested_card_no {ln['nested_card_no']} is not card {by_name[item]}")
                    if any(s["line_kind"] == "card" for s in sub["lines"]):
                        err(f"{lt}: nested card '{item}' holds a nested card itself")
                if ln["brutto2"] != ln["netto2"]:
                    err(f"{lt}: a nested card line has brutto = netto (the weight of the nested dish)")
            else:
                err(f"{lt}: unknown line kind '{kind}'")
            earlier.append((kind, item))
    return unknown


def expand(cards, no, grams, acc, depth=0):
    """Add the netto grams of products for `grams` g of card `no` (its output1 basis)."""
    if depth > 5:
        err(f"card {no}: nesting deeper than 5")
        return
    for ln in cards[no]["lines"]:
        kind = ln["line_kind"]
        if kind in ("variant", "comment"):
            continue  # alternatives and remarks are not eaten
        if kind == "card":
            sub = int(ln["nested_card_no"])
            expand(cards, sub, ln["netto_per100"] * grams / 100, acc, depth + 1)
        else:
            acc[ln["item"]] += ln["netto_per100"] * grams / 100


def nutrients(per_day, per_meal, days):
    if not all(os.path.exists(os.path.join(HERE, f))
               for f in ("products.csv", "recipe_item_to_pname.csv", "sanpin3590_app10_t1_daily_needs.csv")):
        print("\n(energy estimate skipped: products.csv or recipe_item_to_pname.csv not present)")
        return
    comp = {r["pname"]: r for r in read("products.csv")}
    name_map = {r["recipe_item"]: r["pname"] for r in read("recipe_item_to_pname.csv")}
    needs = {r["code"]: r for r in read("sanpin3590_app10_t1_daily_needs.csv")}
    missing = set()

    def values(item):
        row = comp.get(name_map.get(item, ""))
        if row is None:
            missing.add(item)
            return None
        carb = num(row["carbohydrate_g"]) - num(row["fiber_g"])
        return {"protein_g": num(row["protein_g"]), "fat_g": num(row["fat_g"]),
                "carbohydrate_g": carb, "energy_kcal": num(row["energy_kcal"])}

    def total(products):
        t = defaultdict(float)
        for item, g in products.items():
            v = values(item)
            if v:
                for k, x in v.items():
                    t[k] += x * g / 100
        return t

    print()
    print("Nutrients per day (raw netto x products.csv composition per 100 g; cooking losses ignored;")
    print("carbohydrate = carbohydrate_g - fiber_g) against App. 10 Table 1 daily needs")
    print(f"{'':<26} {'1-3 need':>8} {'menu':>7} {'%':>5}   {'3-7 need':>8} {'menu':>7} {'%':>5}")
    avg = {}
    for e in EATERS:
        t = defaultdict(float)
        for d in days:
            for k, x in total(per_day[e][d]).items():
                t[k] += x / len(days)
        avg[e] = t
    for code, label in (("protein_g", "белки, г"), ("fat_g", "жиры, г"),
                        ("carbohydrate_g", "углеводы, г"), ("energy_kcal", "энергия, ккал")):
        cells = []
        for e, col in (("ясли", "age_1_3"), ("сад", "age_3_7")):
            need = num(needs[code][col])
            cells.append(f"{need:8g} {avg[e][code]:7.0f} {100 * avg[e][code] / need:5.0f}")
        print(f"{label:<26} {cells[0]}   {cells[1]}")
    day_kcal = sum(total(per_meal["сад"][m])["energy_kcal"] for m in MEALS)
    shares = ", ".join(f"{m} {100 * total(per_meal['сад'][m])['energy_kcal'] / day_kcal:.0f} %" for m in MEALS)
    print(f"Energy by meal, 'сад': {shares}")
    if missing:
        print("No composition for:", ", ".join(sorted(missing)))


def main():
    show_days = "--days" in sys.argv[1:]
    cards, by_name = load()
    extras = check_cards(cards, by_name)

    menu = read("menu_cycle.csv")
    days = sorted({int(r["day"]) for r in menu})
    per_day = {e: defaultdict(lambda: defaultdict(float)) for e in EATERS}
    per_meal = {e: defaultdict(lambda: defaultdict(float)) for e in EATERS}
    used = set()
    for r in menu:
        if r["meal"] not in MEALS:
            err(f"menu day {r['day']}: unknown meal '{r['meal']}'")
        no = int(r["card_no"])
        if no not in cards or cards[no]["name"] != r["dish"]:
            err(f"menu day {r['day']}: card {no} '{r['dish']}' not found")
            continue
        used.add(no)
        for e in EATERS:
            acc = defaultdict(float)
            expand(cards, no, cards[no]["out"][e][0], acc)
            for p, g in acc.items():
                per_day[e][int(r["day"])][p] += g
                per_meal[e][r["meal"]][p] += g

    norms = {int(r["no"]): r for r in read("sanpin3590_app7_t1_daily_food_sets_under7.csv")}

    print(f"Cards: {len(cards)}; lines: {sum(len(c['lines']) for c in cards.values())}; "
          f"menu: {len(days)} days, {len(menu)} dish places, {len(used)} cards used")
    not_used = sorted(no for no in cards if no not in used)
    if not_used:
        print("Cards not on the menu:", ", ".join(f"{no} {cards[no]['name']}" for no in not_used))
    if extras:
        print("Product names added to the agreed plain list:", ", ".join(sorted(extras)))
    if os.path.exists(os.path.join(HERE, "recipe_item_to_pname.csv")):
        mapped = {r["recipe_item"]: r["pname"] for r in read("recipe_item_to_pname.csv")}
        pnames = ({r["pname"] for r in read("products.csv")}
                  if os.path.exists(os.path.join(HERE, "products.csv")) else None)
        items = {ln["item"] for c in cards.values() for ln in c["lines"]
                 if ln["line_kind"] in ("product", "variant")}
        no_row = sorted(i for i in items if i not in mapped)
        if no_row:
            print("Recipe items without a row in recipe_item_to_pname.csv:", ", ".join(no_row))
        if pnames is not None:
            bad = sorted(f"{i} -> {mapped[i]}" for i in items if i in mapped and mapped[i] not in pnames)
            if bad:
                print("Mapped to a name that products.csv lacks:", "; ".join(bad))

    def group_avg(e):
        tot = defaultdict(float)
        for d in days:
            for p, g in per_day[e][d].items():
                gr = GROUP.get(p)
                if gr is None:
                    continue
                tot[gr] += g / EGG_GRAMS if gr == 9 else g
        return {gr: v / len(days) for gr, v in tot.items()}

    avg = {e: group_avg(e) for e in EATERS}
    print()
    print("Daily average of the menu against SanPiN App. 7 Table 1 (netto g/ml; eggs in pieces)")
    hdr = f"{'№':>2}  {'group':<44} {'1-3 norm':>8} {'menu':>7} {'%':>5}   {'3-7 norm':>8} {'menu':>7} {'%':>5}"
    print(hdr)
    print("-" * len(hdr))
    outside = []
    for no in sorted(norms):
        r = norms[no]
        label = r["product_group_ru"].split(",")[0].split("(")[0].strip()
        if len(label) > 42:
            label = label[:41] + "…"
        mark = "*" if no in MAIN_GROUPS else " "
        cells = []
        for e, col in (("ясли", "age_1_3_per_day"), ("сад", "age_3_7_per_day")):
            norm = num(r[col])
            have = avg[e].get(no, 0.0)
            pct = f"{100 * have / norm:5.0f}" if norm else "    -"
            cells.append(f"{norm:8g} {have:7.1f} {pct}")
            if no in MAIN_GROUPS and norm and not 80 <= 100 * have / norm <= 120:
                outside.append(f"{e} {no} {label} {100 * have / norm:.0f}%")
        print(f"{no:>2}{mark} {label:<44} {cells[0]}   {cells[1]}")
    print("(* main group: aim 80-120 %)")
    if outside:
        print("Main groups outside 80-120 %:", "; ".join(outside))
    else:
        print("All main groups within 80-120 % for both types of eaters.")

    nutrients(per_day, per_meal, days)

    if show_days:
        print()
        print("Per day, 'сад' (netto g; eggs in pieces), main groups:")
        gs = sorted(MAIN_GROUPS)
        print("day " + " ".join(f"{g:>6}" for g in gs))
        for d in days:
            tot = defaultdict(float)
            for p, g in per_day["сад"][d].items():
                gr = GROUP.get(p)
                if gr is not None:
                    tot[gr] += g / EGG_GRAMS if gr == 9 else g
            print(f"{d:>3} " + " ".join(f"{tot.get(g, 0):6.1f}" for g in gs))

    if errors:
        print()
        print(f"{len(errors)} fault(s):")
        for m in errors:
            print("  " + m)
        return 1
    print()
    print("Data checks: no faults.")
    return 0


if __name__ == "__main__":
    sys.exit(main())
