#include "app/main_menu_layout.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <vector>

#include "common/ref_mode.h"

namespace {

using E = MainMenuEntry;
constexpr unsigned H = E::kHidden;
constexpr unsigned O = E::kOff;
constexpr unsigned S = E::kSubmenu;

// clang-format off
const MainMenuEntry kEntries[] = {
    {0, "mnuFile", "&Файл", "", 0, -1},
    {1, "mnuFileCr", "&Создать базу данных...", "Ctrl+N", 0, -1},
    {1, "mnuFileOpen", "&Открыть базу данных...", "Ctrl+O", 0, -1},
    {1, "mnuFileOpenR", "&Открыть расположение базы данных...", "", 0, -1},
    {1, "mnuFileClose", "&Закрыть окно", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnu1C", "Экспорт данных в XML...", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuFileSaveAs", "Сохранить базу данных &как...", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuFileSaveTo", "Скопировать на съемный &диск", "", 0, -1},
    {1, "mnuFileOpenFrom", "Восстановить cо съем&ного дискa", "", 0, -1},
    {1, "mnufilebar1", "-", "", 0, -1},
    {1, "mnuFilePrint", "&Печать...", "Ctrl+P", 0, -1},
    {1, "mnuFileBar33", "-", "", H, -1},
    {1, "mnuExportXML", "Выгрузить в XML", "", H, -1},
    {1, "mnuImpSbor", "Импортировать идеальное меню", "", 0, -1},
    {1, "mnuFileBar3", "-", "", H, -1},
    {1, "mnuFileExit", "&Выход", "", 0, -1},

    {0, "mnuEdit", "&Правка", "", 0, -1},
    {1, "mnuEditCut", "&Вырезать", "Ctrl+X", H, -1},
    {1, "mnuEditCopy", "&Копировать", "Ctrl+C", H, -1},
    {1, "mnuEditPaste", "Вст&авить", "Ctrl+V", H, -1},
    {1, "mnuEditBar", "-", "", H, -1},
    {1, "mnuPoisk", "Найти...", "Ctrl+F", O, -1},
    {1, "mnuPoiskd", "Найти далее...", "F3", O, -1},

    {0, "mnuView", "&Вид", "", 0, -1},
    {1, "mnuViewToolbar", "&Панель инструментов", "", E::kCheckable, -1},
    {1, "mnuOper", "&Панель операций", "", E::kCheckable, -1},
    {1, "mnuViewStatusBar", "&Статус строка", "", E::kCheckable | E::kTicked, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuViewRefresh", "&Обновить", "F5", 0, -1},
    {1, "mnuViewOptions", "&Параметры...", "", H, -1},

    {0, "mnuDeySpr", "Действия", "", H, -1},
    {1, "mnuDS0", "Открыть рецептуру", "", H, -1},
    {1, "mnuDS00", "-", "", H, -1},
    {1, "mnuDS1", "Новая строка", "", 0, -1},
    {1, "mnuDS2", "Изменить (открыть)", "", 0, -1},
    {1, "mnuDS3", "Копировать строку", "", 0, -1},
    {1, "mnuDS4", "Удалить строку", "", 0, -1},

    {0, "keyAct", "Действия", "", H, -1},
    {1, "mnuOpenPM", "Открыть рецептуру", "", 0, -1},
    {1, "mnuS0PM", "-", "", 0, -1},
    {1, "keyAddPM", "Добавить блюдо", "", 0, -1},
    {1, "mnuEditPM", "Изменить блюдо", "", 0, -1},
    {1, "mnuDelPM", "Удалить", "", 0, -1},
    {1, "keySeparPM", "-", "", 0, -1},
    {1, "mnuCopyPM", "Копировать", "", 0, -1},
    {1, "mnuCutPM", "Вырезать", "", O, -1},
    {1, "mnuPastePM", "Вставить", "", 0, -1},

    {0, "mnuSpravohnik", "Спр&авочники", "", 0, -1},
    {1, "mnuUchr", "Организация", "", 0, -1},
    {1, "mnuSprUsers", "Пользователи", "", 0, ref_mode::Users},
    {1, "", "-", "", 0, -1},
    {1, "mnuCards", "Технологические карты", "", S, -1},
    {2, "mnuCards1", "&Блюда", "", 0, ref_mode::Dishes},
    {2, "", "-", "", 0, -1},
    {2, "mnuCards2", "Технологические карты", "", 0, ref_mode::TechCards},
    {2, "mnuOutput", "Выходы", "", 0, ref_mode::Outputs},
    {2, "mnuRecipes", "Рецептуры", "", 0, ref_mode::Recipes},
    {2, "", "-", "", 0, -1},
    {2, "mnuNovCard", "Добавить технологическую карту", "", 0, -1},
    {2, "mnuFileBar25", "-", "", 0, -1},
    {2, "mnuDiet", "Блюда - Диеты", "", 0, ref_mode::RecipeCollections},
    {2, "", "-", "", 0, -1},
    {2, "mnuTMeal", "Категории блюд", "", 0, ref_mode::DishCategories},
    {2, "mnuCType", "Виды кулинарной обработки", "", 0, ref_mode::CulinaryKinds},
    {2, "mnuReceptur", "Сборники рецептур", "", 0, ref_mode::RecipeCollections},
    {1, "mnuProducts", "Продукты", "", S, -1},
    {2, "mnuProducts1", "Продукты", "", 0, ref_mode::Products},
    {2, "mnuVitaKol", "Содержание витаминов и минералов", "", 0, ref_mode::VitaminContents},
    {2, "mnuReplace", "Замена", "", 0, ref_mode::Replacements},
    {2, "mnuSSezon", "Сезонные проценты потерь", "", 0, ref_mode::SeasonLosses},
    {2, "", "-", "", 0, -1},
    {2, "mnuPGroup", "Группы продуктов", "", 0, ref_mode::ProductGroups},
    {2, "", "-", "", 0, -1},
    {2, "mnuEdIzmer", "Единицы измерения", "", 0, ref_mode::Units},
    {1, "mnuGen", "Общие ", "", S, -1},
    {2, "mnuVitamin", "Витамины и минералы", "", 0, ref_mode::Vitamins},
    {2, "mnuEating", "Приемы пищи", "", 0, ref_mode::Meals},
    {2, "mnuTEating", "Типы довольствующихся", "", 0, ref_mode::EaterTypes},
    {2, "mnuFPLS", "Фиксированная плановая стоимость", "", 0, ref_mode::PlanCosts},
    {2, "", "-", "", 0, -1},
    {2, "mnuNorms", "Нормы питания", "", 0, ref_mode::Norms},
    {2, "mnuFnorms", "Физиологические нормы", "", 0, ref_mode::PhysiologicalNorms},
    {2, "mnuObjem", "Суммарные объемы блюд по приемам пищи", "", 0, ref_mode::DishVolumes},
    {2, "mnuRaspred", "Распределение пищевых веществ и энергии", "", 0, ref_mode::EnergyDistribution},
    {2, "", "-", "", 0, -1},
    {2, "mnuVal", "Валюты", "", 0, ref_mode::Currencies},
    {2, "mnuFileBar24", "-", "", H, -1},
    {2, "mnuVidZhir", "Виды фритюрных жиров", "", H, ref_mode::FryingFats},
    {2, "mnuTipZhar", "Типы жарочного оборудования", "", H, ref_mode::FryingEquipment},

    {0, "mnuMenu", "Меню", "", 0, -1},
    {1, "mnuPlan", "План-меню", "", 0, ref_mode::PlanMenus},
    {1, "mnuDayMenu", "Журнал меню на день", "", 0, ref_mode::DayMenus},
    {1, "mnuM", "Журнал меню-требований", "", 0, ref_mode::Requirements},
    {1, "", "-", "", 0, -1},
    {1, "mnuTypeMenu", "Типы меню", "", 0, ref_mode::MenuTypes},
    {1, "mnuDays", "Плановые дни", "", 0, -1},
    {1, "mnuOtdelenia", "Отделения", "", H, -1},

    {0, "mnuStorage", "Ск&лад", "", 0, -1},
    {1, "mnuStorage1", "Склады", "", 0, ref_mode::Stores},
    {1, "mnuOstatok", "Остатки на складе", "", 0, ref_mode::Stock},
    {1, "mnuOperation", "Операции ", "", S, -1},
    {2, "mnuReceip", "Приход", "", 0, ref_mode::Receipts},
    {2, "mnuExpense", "Расход", "", 0, ref_mode::Expenses},
    {2, "mnuReturn", "Возврат", "", H | O, -1},
    {2, "mnuSpisanie", "Списание", "", 0, ref_mode::WriteOffs},
    {2, "mnuOrder", "Заказ", "", 0, ref_mode::Orders},
    {1, "mnuOtchet", "Отчеты", "", S, -1},
    {2, "mnuOtBr", "Бракераж пищевых продуктов", "", 0, -1},
    {2, "mnufilebar23", "-", "", 0, -1},
    {2, "mnuNacopVed", "Накопительные ведомости", "", S, -1},
    {3, "mnuOtN1", "Накопительная ведомость расхода продуктов нарастающим итогом", "", 0, -1},
    {3, "mnuOtN2", "Накопительная ведомость расхода продуктов", "", 0, -1},
    {3, "mnuVedROKUD1", "Накопительная ведомость расхода (ОКУД 0504038)", "", 0, -1},
    {3, "mnuOtN3", "Накопительная ведомость прихода продуктов нарастающим итогом", "", 0, -1},
    {3, "mnuOtN4", "Накопительная ведомость прихода продуктов", "", 0, -1},
    {3, "mnuVedNacopOKUD", "Накопительная ведомость прихода (ОКУД 0504037)", "", 0, -1},
    {2, "mnuFileBar22", "-", "", 0, -1},
    {2, "mnuOtJ1", "Учет движения товаров на складе", "", S, -1},
    {3, "mnuOtJ", "Журнал учета движения товаров на складе", "", 0, -1},
    {3, "MnuBookUsch", "Книга учета материальных ценностей", "", 0, -1},
    {2, "mnuOtV", "Ведомость учета остатков продуктов и товаров на складе", "", 0, -1},
    {2, "mnuObrOb", "Оборотно-сальдовая ведомость", "", S, -1},
    {3, "mnuObrOkud", "Оборотно-сальдовая ведомость (ОКУД 0504035)", "", 0, -1},
    {3, "mnuObr", "Оборотно-сальдовая ведомость", "", 0, -1},
    {2, "mnuStr1", "Остатки продуктов на выбранную дату", "", 0, -1},
    {2, "mnuSSS", "Накладная на внутреннее перемещение, передачу товаров", "", 0, -1},
    {2, "mnuSlVedSkl", "Сличительная ведомость", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuSupplier", "Поставщики", "", S, -1},
    {2, "mnuSupplier1", "Поставщики", "", 0, ref_mode::Suppliers},
    {2, "mnuCardPost", "Карточка поставщика", "", 0, -1},
    {2, "mnuVedPos", "Оборотно-сальдовая ведомость по поставщикам", "", 0, -1},

    {0, "mnuReports", "Отчеты", "", 0, -1},
    {1, "mnuBrakeragGP", "Бракераж готовой продукции", "", 0, -1},
    {1, "mnuBrakerajProd", "Бракераж пищевых продуктов", "", 0, -1},
    {1, "mnuUchetZhirov", "Схема учета использования фритюрных жиров", "", H, ref_mode::FryingFatUse},
    {1, "mnuFileBar12", "-", "", 0, -1},
    {1, "mnuVedNacop", "Накопительные ведомости", "", S, -1},
    {2, "mnuVed", "Накопительная ведомость расхода продуктов нарастающим итогом", "", 0, -1},
    {2, "mnuVed1", "Накопительная ведомость расхода продуктов", "", 0, -1},
    {2, "mnuVedROKUD", "Накопительная ведомость расхода (ОКУД 0504038)", "", 0, -1},
    {2, "mnuVed2", "Накопительная ведомость прихода продуктов нарастающим итогом", "", 0, -1},
    {2, "mnuVed3", "Накопительная ведомость прихода продуктов", "", 0, -1},
    {2, "mnuVedPOKUD", "Накопительная ведомость прихода (ОКУД 0504037)", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuAnAll", "Анализ план-меню", "", S, -1},
    {2, "mnuPM", "Анализ плана-меню на соответствие нормам питания", "", 0, -1},
    {2, "mnuPMPovtor", "Анализ плана-меню на повтор блюд в разрезе 3х дней", "", 0, -1},
    {2, "mnuAnKall", "Анализ распределения пищевых веществ и энергии плана-меню", "", 0, -1},
    {2, "mnuAnProdCard", "Анализ продуктов в разрезе блюд плана-меню", "", 0, -1},
    {1, "mnuAnDD", "Анализ отклонения фактической себестоимости детодня от плана", "", 0, -1},
    {1, "mnuVedKon", "Ведомость контроля за рационом питания (брутто)", "", 0, -1},
    {1, "mnuVedKon1", "Ведомость контроля за рационом питания (нетто)", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuSostav", "Отчет о химическом составе (нетто)", "", 0, -1},
    {1, "mnuSostav1", "Отчет о химическом составе (брутто)", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuRVitamin", "Журнал витаминизации", "", 0, ref_mode::VitaminJournal},
    {1, "mnuJur1", "Учет движения товаров на складе", "", S, -1},
    {2, "mnuJur", "Журнал учета движения товаров на складе", "", 0, -1},
    {2, "MnuBookUschOtch", "Книга учета материальных ценностей", "", 0, -1},
    {1, "mnuFileBar15", "-", "", 0, -1},
    {1, "mnuOtchDetodni", "Отчет по детодням", "", 0, -1},
    {1, "mnuFileBar155", "-", "", 0, -1},
    {1, "mnuObr22", "Оборотно-сальдовая ведомость", "", S, -1},
    {2, "mnuObr2", "Оборотно-сальдовая ведомость (ОКУД 0504035)", "", 0, -1},
    {2, "mnuObr1", "Оборотно-сальдовая ведомость", "", 0, -1},
    {2, "mnuObrPos", "Оборотно-сальдовая ведомость по поставщикам", "", 0, -1},
    {1, "mnuVedost", "Ведомость учета остатков продуктов и товаров на складе", "", 0, -1},
    {1, "mnuStr", "Остатки продуктов на выбранную дату", "", 0, -1},
    {1, "mnuNaklSkl", "Накладная на внутреннее перемещение, передачу товаров", "", 0, -1},
    {1, "mnuSlVed", "Сличительная ведомость", "", 0, -1},
    {1, "mnuInVed", "Инвентаризационная ведомость", "", 0, -1},

    {0, "keyHASSP", "ХАССП", "", 0, -1},
    {1, "mnuSpravHassp", "Справочники", "", S, -1},
    {2, "mnuRoom", "Помещения", "", 0, ref_mode::Rooms},
    {2, "mnuOborud", "Оборудование", "", 0, ref_mode::Equipment},
    {1, "keyHass", "Документы по организации ХАССП", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuKeyBrSkorProd", "Журнал бракеража скоропортящихся пищевых продуктов", "", 0, -1},
    {1, "mnuKeyBrGotHassp", "Журнал бракеража готовой пищевой (кулинарной) продукции", "", 0, -1},
    {1, "mnuKeyVitHassp", "Журнал проведения витаминизации третьих и сладких блюд", "", 0, ref_mode::VitaminJournal},
    {1, "", "-", "", 0, -1},
    {1, "mnuKeyOsmotrHassp", "Журнал учета результатов медицинских осмотров работников", "", 0, -1},
    {1, "mnuJOsmPersHassp", "Журнал здоровья персонала", "", 0, -1},
    {1, "mnuSkladHassp", "Журнал учета температурного режима в холодильном оборудовании", "", 0, -1},

    {0, "mnuService", "С&ервис", "", 0, -1},
    {1, "mnuToolsLock", "Установить &пароль...", "", 0, -1},
    {1, "mnuTools0", "-", "", 0, -1},
    {1, "mnuToolsAcc", "&Сжать базу данных", "", 0, -1},
    {1, "mnuToolsArh", "&Архивировать базу данных", "", 0, -1},
    {1, "mnuToolsMail", "&Вложить в письмо базу данных", "", 0, -1},
    {1, "mnuNevDB", "Переход на новую &базу данных", "", 0, -1},
    {1, "mnuProverka", "Проверить базу данных", "", 0, -1},
    {1, "mnuNewSanPiN", "Переход на действующий правовой акт", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuObnova", "Обновить программу", "", 0, -1},
    {1, "mnuTools1", "-", "", 0, -1},
    {1, "mnuAvtPrich", "Параметры авто&заказа", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuToolsOptions", "Па&раметры...", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuTeamViewer", "Удаленный доступ", "", S, -1},
    {2, "mnuAnyDesk", "AnyDesk", "", 0, -1},
    {2, "mnuAA", "AmmyyAdmin", "", 0, -1},
    {2, "", "-", "", 0, -1},
    {2, "mnuSpravUD", "Открыть инструкцию", "", 0, -1},

    {0, "mnuWindow", "&Окно", "", 0, -1},
    {1, "mnuWindowCascade", "&Каскад", "", 0, -1},
    {1, "mnuWindowTileHorizontal", "Расположить &горизонтально", "", 0, -1},
    {1, "mnuWindowTileVertical", "Расположить &вертикально", "", 0, -1},

    {0, "mnuHelp", "&Справка", "", 0, -1},
    {1, "mnuHelpManual", "&Руководство пользователя", "F1", 0, -1},
    {1, "mnuBrowser", "Ваш помощник", "Ctrl+F2", 0, -1},
    {1, "mnuTPemail", "Письмо в техническую поддержку", "", 0, -1},
    {1, "", "-", "", 0, -1},
    {1, "mnuHelpAbout", "&О программе", "", 0, -1},
};
// clang-format on

void ApplyStartState(QAction* action, const MainMenuEntry& entry) {
    action->setObjectName(QString::fromUtf8(entry.name));
    action->setVisible((entry.flags & E::kHidden) == 0);
    action->setEnabled((entry.flags & E::kOff) == 0);
    if ((entry.flags & (E::kCheckable | E::kTicked)) != 0) {
        action->setCheckable(true);
        action->setChecked((entry.flags & E::kTicked) != 0);
    }
    if (*entry.shortcut != '\0') {
        action->setShortcut(QKeySequence(QString::fromLatin1(entry.shortcut)));
    }
}

}  // namespace

std::span<const MainMenuEntry> MainMenuEntries() {
    return kEntries;
}

void BuildMainMenu(QMenuBar* bar) {
    // The open menu of each level; menus[0] is unused, the bar holds level 0.
    std::vector<QMenu*> menus(8, nullptr);
    for (const MainMenuEntry& entry : kEntries) {
        const QString caption = QString::fromUtf8(entry.caption);
        if (entry.level == 0 || (entry.flags & E::kSubmenu) != 0) {
            QMenu* menu =
                entry.level == 0 ? bar->addMenu(caption) : menus[entry.level - 1]->addMenu(caption);
            menu->setObjectName(QString::fromUtf8(entry.name));
            ApplyStartState(menu->menuAction(), entry);
            menus[entry.level] = menu;
            continue;
        }
        QMenu* menu = menus[entry.level - 1];
        QAction* action =
            caption == QLatin1String("-") ? menu->addSeparator() : menu->addAction(caption);
        ApplyStartState(action, entry);
    }
}
