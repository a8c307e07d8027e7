#include "recordcard/record_card.h"

#include <QPointer>

#include "common/app_database.h"
#include "common/menu_commands.h"
#include "common/message_box.h"
#include "common/ref_mode.h"
#include "common/reference_search.h"
#include "common/shared_state.h"
#include "recordcard/card_loading.h"
#include "recordcard/record_card_dialog.h"

namespace {

RecordCardSaver& Saver() {
    static RecordCardSaver saver = SaveRecordCard;
    return saver;
}

// The search card stays loaded between searches, beside the list it searches.
QPointer<frmSD1>& SearchCard() {
    static QPointer<frmSD1> card;
    return card;
}

void ShowSearchCard(bool rebuild) {
    QPointer<frmSD1>& card = SearchCard();
    if (rebuild && card) {
        card->deleteLater();
        card.clear();
    }
    if (!card) {
        RefKind = ref_mode::Search;
        auto* created = new frmSD1(AppDatabase());
        created->setAttribute(Qt::WA_DeleteOnClose, false);
        card = created;
    }
    card->setModal(false);
    card->show();
    card->raise();
    card->activateWindow();
}

}  // namespace

RecordCardResult OpenRecordCard(jet::Database& database, const RecordCardRequest& request) {
    const RecordCardResult unconfirmed = UnconfirmedResult(request);
    if (request.action == RecordCardAction::Search) {
        PublishRequest(request);
        ShowSearchCard(false);
        return unconfirmed;
    }
    frmSD1 card(database, request);
    if (!card.loaded()) {
        ui::MsgBox(MissingRecordMessage(request.copies()), ui::Icon::Warning);
        return unconfirmed;
    }
    card.exec();
    return card.state().result.confirmed ? card.state().result : unconfirmed;
}

bool ShowRecordCard() {
    const RecordCardRequest request = RequestFromHandOvers();
    CardContext = RecordCardContext{};
    const RecordCardResult result = OpenRecordCard(AppDatabase(), request);
    if (request.action != RecordCardAction::Search) {
        PublishResult(result);
    }
    return result.confirmed;
}

void SetRecordCardSaver(RecordCardSaver saver) {
    Saver() = saver ? std::move(saver) : RecordCardSaver(SaveRecordCard);
}

const RecordCardSaver& CurrentRecordCardSaver() {
    return Saver();
}

void RegisterRecordCard() {
    RegisterMenuCommand(QStringLiteral("frmSD1"), [](int) { ShowRecordCard(); });
    RegisterMenuCommand(QStringLiteral("frmSD1.Search"),
                        [](int argument) { ShowSearchCard(argument == menu_argument::kRebuild); });
    SetSearchCardOpener([] { ShowSearchCard(false); });
}
