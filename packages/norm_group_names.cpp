#include "packages/norm_group_names.h"

namespace packages {

const QString& SausagesGroupName() {
    static const QString name = QStringLiteral("Колбасные изделия");
    return name;
}

const QStringList& NormGroupNames1() {
    static const QStringList names = {
        QStringLiteral("Молоко и кисломолочные продукты с м.ж.д. не ниже 2,5 %"),
        QStringLiteral("Творог, творожные изделия с м.д.ж не менее 5%"),
        QStringLiteral("Сметана с м.д.ж. не более 15%"),
        QStringLiteral("Сыр твердый"),
        QStringLiteral("Мясо (бескостное/на кости)"),
        QStringLiteral("Птица (куры 1 кат.потр./цыплята-бройлеры 1 кат.потр./индейка 1 кат.потр)"),
        QStringLiteral("Рыба (филе), в т.ч. филе слабо или малосоленое"),
        QStringLiteral("Яйцо куриное столовое"),
        QStringLiteral("Картофель"),
        QStringLiteral("Овощи, зелень"),
        QStringLiteral("Фрукты (плоды) свежие"),
        QStringLiteral("Фрукты (плоды) сухие"),
        QStringLiteral("Соки фруктовые (овощные)"),
        QStringLiteral("Напитки витаминизированные (готовый напиток)"),
        QStringLiteral("Хлеб ржаной (ржано-пшеничный)"),
        QStringLiteral("Хлеб пшеничный или хлеб зерновой"),
        QStringLiteral("Крупы (злаки), бобовые"),
        QStringLiteral("Макаронные изделия"),
        QStringLiteral("Мука пшеничная хлебопекарная"),
        QStringLiteral("Масло коровье сладкосливочное"),
        QStringLiteral("Масло растительное"),
        QStringLiteral("Кондитерские изделия"),
        QStringLiteral("Чай, включая фиточай"),
        QStringLiteral("Какао-порошок"),
        QStringLiteral("Кофейный напиток"),
        QStringLiteral("Сахар"),
        QStringLiteral("Дрожжи хлебопекарные"),
        QStringLiteral("Мука картофельная (крахмал)"),
        QStringLiteral("Соль пищевая поваренная"),
        QString(),
        SausagesGroupName(),
    };
    return names;
}

const QStringList& NormGroupNames2() {
    static const QStringList names = {
        QStringLiteral("Молоко, молочные и кисломолочные продукты"),
        QStringLiteral("Творог"),
        QStringLiteral("Сметана"),
        QStringLiteral("Сыр"),
        QStringLiteral("Мясо бескостное"),
        QStringLiteral("Птица (куры, цыплята-бройлеры, индейка - потрошенная, 1 кат)"),
        QStringLiteral("Рыба (филе)"),
        QStringLiteral("Яйцо (г)"),
        QStringLiteral("Картофель"),
        QStringLiteral("Овощи"),
        QStringLiteral("Фрукты свежие"),
        QStringLiteral("Сухофрукты"),
        QStringLiteral("Сок фруктовые и овощные"),
        QStringLiteral("Витаминизированные напитки"),
        QStringLiteral("Хлеб ржаной"),
        QStringLiteral("Хлеб пшеничный"),
        QStringLiteral("Крупы, бобовые"),
        QStringLiteral("Макаронные изделия"),
        QStringLiteral("Мука пшеничная"),
        QStringLiteral("Масло сливочное"),
        QStringLiteral("Масло растительное"),
        QStringLiteral("Кондитерские изделия"),
        QStringLiteral("Чай"),
        QStringLiteral("Какао-порошок"),
        QStringLiteral("Кофейный напиток"),
        QStringLiteral("Сахар"),
        QStringLiteral("Дрожжи хлебопекарные"),
        QStringLiteral("Крахмал"),
        QStringLiteral("Соль пищевая поваренная йодированная"),
        QString(),
        SausagesGroupName(),
    };
    return names;
}

const QStringList& NormGroupNames3() {
    static const QStringList names = {
        QStringLiteral("Молоко, молочная и кисломолочная продукция"),
        QStringLiteral("Творог (5%-9% м.д.ж.)"),
        QStringLiteral("Сметана"),
        QStringLiteral("Сыр"),
        QStringLiteral("Мясо 1-й категории"),
        QStringLiteral("Птица (куры, цыплята-бройлеры, индейка - потрошенная, 1 кат.)"),
        QStringLiteral("Рыба (филе), в т.ч. филе слабо или малосоленое"),
        QStringLiteral("Яйцо (г)"),
        QStringLiteral("Картофель"),
        QStringLiteral("Овощи (свежие, замороженные, консервированные)"),
        QStringLiteral("Фрукты свежие"),
        QStringLiteral("Сухофрукты"),
        QStringLiteral("Сок фруктовые и овощные"),
        QStringLiteral("Витаминизированные напитки"),
        QStringLiteral("Хлеб ржаной"),
        QStringLiteral("Хлеб пшеничный"),
        QStringLiteral("Крупы, бобовые"),
        QStringLiteral("Макаронные изделия"),
        QStringLiteral("Мука пшеничная"),
        QStringLiteral("Масло сливочное"),
        QStringLiteral("Масло растительное"),
        QStringLiteral("Кондитерские изделия"),
        QStringLiteral("Чай"),
        QStringLiteral("Какао-порошок"),
        QStringLiteral("Кофейный напиток"),
        QStringLiteral("Сахар"),
        QStringLiteral("Дрожжи хлебопекарные"),
        QStringLiteral("Крахмал"),
        QStringLiteral("Соль пищевая поваренная йодированная"),
        QStringLiteral("Субпродукты (печень, язык, сердце)"),
        QString(),
    };
    return names;
}

}  // namespace packages
