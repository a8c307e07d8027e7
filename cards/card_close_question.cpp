#include "cards/card_close_question.h"

namespace cards {

ui::Answer AskSaveBeforeClosing() {
    return ui::MsgBox(
        QStringLiteral("Были внесены изменения. Сохранить и закрыть? \"Да\" – сохранить, "
                       "\"Нет\" – не сохранять, \"Отмена\" – не выходить."),
        ui::Icon::Warning, ui::Buttons::YesNoCancel);
}

}  // namespace cards
