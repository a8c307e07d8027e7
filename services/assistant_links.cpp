/*
 * Decides what the assistant window does when its page follows a link, without carrying it out.
 * DecideAssistantLink reduces the address to its decoded last path component and tests that in a
 * fixed order: the page itself, a non-local address, a command keyword, the thank-you word, and
 * finally any other local page. Keywords are looked up in one constant table that gives the
 * main-menu item, and a second table supplies the wording for keywords that have no item. There is
 * no state here: the caller remembers whether the page was shown and passes it in.
 */
#include "services/assistant_links.h"

#include <QStringList>
#include <utility>

namespace services {
namespace {

// Keyword, main-menu item; matched in this order, the first equal one wins. An empty item is a
// list the program does not keep, named in kMissingLists.
// clang-format off
const std::pair<const char*, const char*> kKeywords[] = {
    {"АнализПланаМенюПродуктыИБлюда", "mnuAnProdCard"},
    {"РуководствоПользователя", "mnuHelpManual"},
    {"АнализПовтораБлюд", "mnuPMPovtor"},
    {"ОтчетПоДетодням", "mnuOtchDetodni"},
    {"Инвентаризация", "mnuInVed"},
    {"ДокументыХАССП", "keyHass"},
    {"СправочникКалорийности", "mnuRaspred"},
    {"ОстаткиНаДату", "mnuStr"},
    {"АнализКалорийности", "mnuAnKall"},
    {"СправочникСезонныеПроцентыПотерь", "mnuSSezon"},
    {"СправочникСуммарныеОбъемыБлюд", "mnuObjem"},
    {"Отделения", ""},
    {"СправочникРаспределенияКалорийности", "mnuRaspred"},
    {"СервисПараметрыАвтозаказа", "mnuAvtPrich"},
    {"СервисПараметры", "mnuToolsOptions"},
    {"БлюдаДиеты", ""},
    {"СоздатьБазуДанных", "mnuFileCr"},
    {"СправочникУчреждение", "mnuUchr"},
    {"СправочникПриемыПищи", "mnuEating"},
    {"СправочникТипыДовольствующихся", "mnuTEating"},
    {"СправочникНормыПитания", "mnuNorms"},
    {"СправочникФизиологическиеНормы", "mnuFnorms"},
    {"СправочникВалюты", "mnuVal"},
    {"СправочникФикс", "mnuFPLS"},
    {"СправочникГруппыПродуктов", "mnuPGroup"},
    {"СправочникЕдиницыИзмерения", "mnuEdIzmer"},
    {"Накладная", "mnuNaklSkl"},
    {"СправочникВитаминыМинералы", "mnuVitamin"},
    {"СправочникПродукты", "mnuProducts1"},
    {"СправочникСодержаниеВитаминовМинералов", "mnuVitaKol"},
    {"СправочникЗамена", "mnuReplace"},
    {"СправочникКатегорииБлюд", "mnuTMeal"},
    {"СправочникВидыКулинарнойОбработки", "mnuCType"},
    {"СправочникТехнологическиеКарты", "mnuCards2"},
    {"СправочникВыходы", "mnuOutput"},
    {"СправочникРецептуры", "mnuRecipes"},
    {"СправочникТипыМеню", "mnuTypeMenu"},
    {"СправочникПлановыеДни", "mnuDays"},
    {"СправочникСклады", "mnuStorage1"},
    {"СправочникПоставщики", "mnuSupplier1"},
    {"СправочникРецептурники", "mnuReceptur"},
    {"СправочникПланМеню", "mnuPlan"},
    {"АнализПланаМеню", "mnuPM"},
    {"СправочникМенюНаДень", "mnuDayMenu"},
    {"МенюТребование", "mnuM"},
    {"Заказы", "mnuOrder"},
    {"Приходы", "mnuReceip"},
    {"Расходы", "mnuExpense"},
    {"Списание", "mnuSpisanie"},
    {"СправочникОстатки", "mnuOstatok"},
    {"БракеражПродукции", "mnuBrakeragGP"},
    {"ЖурналВитаминизации", "mnuRVitamin"},
    {"ВедомостьРациона", "mnuVedKon"},
    {"ВедомостьРациона1", "mnuVedKon1"},
    {"СправочникБлюда", "mnuCards1"},
    {"АнСебестоим", "mnuAnDD"},
    {"Брутто", "mnuSostav1"},
    {"Нетто", "mnuSostav"},
    {"БракеражПродуктов", "mnuBrakerajProd"},
    {"ОСВедомость", "mnuObr1"},
    {"ВедомостьОстатков", "mnuVedost"},
    {"НакопительнаяПрихода", "mnuVed3"},
    {"НакопительнаяПриходаНарастающая", "mnuVed2"},
    {"НакопительнаяРасхода", "mnuVed1"},
    {"НакопительнаяРасходаНарастающая", "mnuVed"},
    {"ЖурналУчета", "mnuJur"},
};
// clang-format on

// Keyword, the list's name as the page shows it. The menu's "Блюда - Диеты" opens the recipe
// collections, which its page link would not name.
const std::pair<const char*, const char*> kMissingLists[] = {
    {"Отделения", "Отделения"},
    {"БлюдаДиеты", "Блюда - Диеты"},
};

// Gives an empty string for a word that is not in kMissingLists. A keyword added to kKeywords with
// an empty item therefore needs an entry there too, or the user would get a message without text.
QString MissingListMessage(const QString& keyword) {
    for (const auto& [word, list] : kMissingLists) {
        if (keyword == QString::fromUtf8(word)) {
            return QStringLiteral("В программе нет списка \"") + QString::fromUtf8(list) +
                   QStringLiteral("\".");
        }
    }
    return {};
}

}  // namespace

// An empty result has two meanings, so callers must look at `isKeyword`, which is written on both
// paths and must not be null.
QString MenuItemOfKeyword(const QString& name, bool* isKeyword) {
    for (const auto& [keyword, item] : kKeywords) {
        // The whole word has to match, case included, so "ВедомостьРациона1" is not caught by the
        // shorter "ВедомостьРациона" above it. The table's text is read as UTF-8.
        if (name == QString::fromUtf8(keyword)) {
            *isKeyword = true;
            return QString::fromUtf8(item);
        }
    }
    *isKeyword = false;
    return {};
}

// Keywords with an empty item are listed as well, since they too are recognised in links.
QStringList AssistantKeywords() {
    QStringList keywords;
    for (const auto& entry : kKeywords) {
        keywords.append(QString::fromUtf8(entry.first));
    }
    return keywords;
}

// The order of the tests matters: each one relies on the earlier ones having returned.
AssistantLinkDecision DecideAssistantLink(const QUrl& target, const QString& pageFileName,
                                          bool pageShown) {
    // Full decoding is needed because Cyrillic letters in an address may be percent-encoded, while
    // the keywords are plain text. A path ending in a slash gives an empty name, which matches no
    // keyword.
    const QString name = target.fileName(QUrl::FullyDecoded);
    // Only the file name is compared, not the folder. The first time the navigation goes ahead;
    // once the page is shown, the same link is cancelled so that the page is not loaded again.
    if (name == pageFileName) {
        return {pageShown ? AssistantLinkAction::Cancel : AssistantLinkAction::ShowPage, {}, {}};
    }
    // Must stay ahead of the keyword lookup, so that a web address ending in a keyword does not
    // run a menu item.
    if (!target.isLocalFile()) {
        return {AssistantLinkAction::OpenOutside, {}, {}};
    }
    bool isKeyword = false;
    const QString item = MenuItemOfKeyword(name, &isKeyword);
    if (isKeyword) {
        // For example, "Отделения" is a keyword without an item and gets the message, while
        // "Заказы" goes on to run mnuOrder.
        if (item.isEmpty()) {
            return {AssistantLinkAction::NoSuchList, {}, MissingListMessage(name)};
        }
        return {AssistantLinkAction::RunMenuItem, item, {}};
    }
    // Matching is case-sensitive, so the two accepted spellings are listed one by one.
    if (name == QStringLiteral("Ссылка") || name == QStringLiteral("ссылка")) {
        return {AssistantLinkAction::ThankYou, {}, {}};
    }
    return {AssistantLinkAction::ShowInWindow, {}, {}};
}

}  // namespace services
