#include "app/database_file_name.h"

#include <gtest/gtest.h>

namespace {

// A name typed without an extension gets ".mdb", so the open dialog lists the file.
TEST(DatabaseFileName, MdbIsAddedWhenNoExtensionWasTyped) {
    const std::pair<const char*, const char*> cases[] = {
        {"/data/база", "/data/база.mdb"},
        {"/data/база.mdb", "/data/база.mdb"},
        {"/data/база.MDB", "/data/база.MDB"},
        {"/data/база.accdb", "/data/база.accdb"},
        {"/data/Копия 12.12.2026", "/data/Копия 12.12.2026.mdb"},
        {"/data/база.", "/data/база.mdb"},
        {"/data.old/база", "/data.old/база.mdb"},
        {"", ""},
    };
    for (const auto& [typed, saved] : cases) {
        EXPECT_EQ(WithDatabaseExtension(QString::fromUtf8(typed)), QString::fromUtf8(saved))
            << typed;
    }
}

}  // namespace
