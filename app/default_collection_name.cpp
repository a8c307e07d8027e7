#include "app/default_collection_name.h"

#include "common/app_database.h"
#include "common/program_values.h"
#include "common/skipped_error.h"
#include "platform/jet/recordset.h"

void DefaultCollectionName() {
    if (!DatabaseOpened) {
        return;
    }
    try {
        jet::Recordset inf = AppDatabase().OpenRecordset(QStringLiteral("select * from inf"));
        // The name of a collection actually imported is kept.
        if (inf.EOF_() || !inf.value(QStringLiteral("nazvSbornik")).toString().isEmpty()) {
            return;
        }
        inf.Edit();
        inf.setValue(QStringLiteral("nazvSbornik"),
                     QStringLiteral("160 блюд, мет. указания, Москва"));
        inf.Update();
    } catch (const jet::Error& error) {
        // The default name is a convenience; the program goes on without it.
        LogSkippedError(error);
    }
}
