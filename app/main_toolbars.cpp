#include "app/main_toolbars.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// clang-format off
const ToolbarEntry kMainEntries[] = {
    {"keyUch", "Организация", "go-home", false, false},
    {"keyTip", "Типы довольствующихся", "system-users", false, false},
    {"", "", "", false, false},
    {"keyNew", "Создать базу данных", "document-new", false, false},
    {"Open", "Открыть базу данных", "document-open", false, false},
    {"Save", "Сохранить базу данных как", "document-save-as", false, false},
    {"", "", "", false, false},
    {"Print", "Печать справочника", "document-print", false, false},
    {"", "", "", false, false},
    {"keyDiet", "Типы меню: Диеты", "emblem-favorite", false, false},
    {"kyePlan", "План-меню", "x-office-calendar", false, false},
    {"keyPl", "Анализ плана-меню", "applications-science", false, false},
    {"keyPlAn", "Анализ распределения пищевых веществ и энергии", "accessories-calculator", false, false},
    {"keyPlAnPov", "Анализ плана-меню на повтор блюд в разрезе 3х дней", "view-refresh", false, false},
    {"", "", "", false, false},
    {"keyMenuDay", "Журнал меню на день", "appointment-new", false, false},
    {"keyMT", "Журнал меню-требований", "x-office-document", false, false},
    {"keyVedKontr", "Ведомость контроля за рационом питания", "x-office-spreadsheet", true, false},
    {"keyVedBr", "Ведомость контроля за рационом питания (брутто)", "", false, true},
    {"keyVedNt", "Ведомость контроля за рационом питания (нетто)", "", false, true},
    {"keyVed", "Отчеты о химическом составе", "applications-engineering", true, false},
    {"keyNet", "Отчет о химическом составе (нетто)", "", false, true},
    {"keyBru", "Отчет о химическом составе (брутто)", "", false, true},
    {"", "", "", false, false},
    {"SpravProducts", "Продукты", "package-x-generic", false, false},
    {"keySod", "Содержание витаминов и минералов", "starred", false, false},
    {"keyNorm", "Нормы питания", "format-justify-fill", false, false},
    {"keyBlu", "Добавить технологическую карту", "list-add", false, false},
    {"SpravCards", "Блюда ", "accessories-text-editor", true, false},
    {"keyBl", "Блюда", "", false, true},
    {"keySep", "-", "", false, true},
    {"keyTex", "Технологические карты", "", false, true},
    {"keyVih", "Выходы", "", false, true},
    {"keyRez", "Рецептуры", "", false, true},
    {"", "", "", false, false},
    {"keyBrakeraj", "Бракераж готовой продукции", "emblem-documents", false, false},
    {"keyBr", "Бракераж пищевых продуктов", "document-properties", false, false},
    {"keyVitamin", "Журнал витаминизации", "bookmark-new", false, false},
    {"", "", "", false, false},
    {"keyStart", "Ваш помощник", "web-browser", false, false},
    {"keyHelp", "Руководство пользователя", "help-browser", false, false},
    {"keyMailTP", "Письмо в техническую поддержку", "mail-message-new", false, false},
};

const ToolbarEntry kOperationsEntries[] = {
    {"keySkl", "Склады", "drive-harddisk", false, false},
    {"keyPost", "Поставщики", "contact-new", false, false},
    {"", "", "", false, false},
    {"keySklad", "Остатки на складе", "folder", false, false},
    {"", "", "", false, false},
    {"keyZak", "Заказ", "mail-send", false, false},
    {"keyPrih", "Приход", "go-down", false, false},
    {"keyRasch", "Расход", "go-up", false, false},
    {"keySps", "Списание", "edit-delete", false, false},
    {"", "", "", false, false},
    {"keyJur", "Журнал учета движения товаров на складе", "x-office-address-book", false, false},
    {"kyeObr", "Оборотно-сальдовая ведомость", "view-sort-ascending", false, false},
    {"kyeVedUch", "Ведомость учета остатков продуктов на складе", "text-x-generic", false, false},
    {"keyNak", "Накопительные ведомости", "folder-documents", true, false},
    {"keyNakprNar", "Накопительная ведомость прихода продуктов питания нарастающим итогом", "", false, true},
    {"keyNakpr", "Накопительная ведомость прихода продуктов питания", "", false, true},
    {"keyOKUD_Ved", "Накопительная ведомость прихода продуктов питания (ОКУД 0504037)", "", false, true},
    {"keyNakrasNar", "Накопительная ведомость расхода продуктов питания нарастающим итогом", "", false, true},
    {"keyNakras", "Накопительная ведомость расхода продуктов питания", "", false, true},
    {"keyOKUD_Ved1", "Накопительная ведомость расхода продуктов питания (ОКУД 0504038)", "", false, true},
};
// clang-format on

}  // namespace

std::span<const ToolbarEntry> MainToolbarEntries() {
    return kMainEntries;
}

std::span<const ToolbarEntry> OperationsToolbarEntries() {
    return kOperationsEntries;
}

void BuildToolbar(QToolBar* bar, std::span<const ToolbarEntry> entries) {
    QMenu* dropDown = nullptr;
    for (const ToolbarEntry& entry : entries) {
        const QString key = QString::fromLatin1(entry.key);
        const QString text = QString::fromUtf8(entry.tooltip);
        if (entry.item) {
            QAction* item =
                text == QLatin1String("-") ? dropDown->addSeparator() : dropDown->addAction(text);
            item->setObjectName(key);
            continue;
        }
        if (key.isEmpty()) {
            bar->addSeparator();
            continue;
        }
        // The text is not shown (icon-only buttons); it names the button in the action log.
        auto* action = new QAction(QIcon::fromTheme(QString::fromLatin1(entry.icon)), text, bar);
        action->setObjectName(key);
        action->setToolTip(text);
        bar->addAction(action);
        dropDown = nullptr;
        if (entry.dropDown) {
            dropDown = new QMenu(bar);
            action->setMenu(dropDown);
            if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action))) {
                button->setPopupMode(QToolButton::MenuButtonPopup);
            }
        }
    }
}
