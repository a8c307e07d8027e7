#pragma once

#include <QString>
#include <cstdint>

// The program-wide switches of the INF row and the per-user choices that the settings window
// edits, read and written without the window.
struct ProgramSettings {
    // INF row
    bool norms = true;            // use the reference "Нормы питания"
    bool eatings = true;          // plan menu and day menu by meals
    int workWeek = 0;             // 5week: 0 five days, 1 six, 2 seven
    std::int32_t schab = -1;      // menu-requirement template; -1: none chosen, keep the stored
    bool storeAccounting = true;  // VestSkl
    bool noAutoWriteOff = false;  // AvtSpis
    bool seasonality = false;     // Sezonnost
    int edition = 3;              // NewSanpin: 3 or 4 (the earlier editions are raised to 3)
    int storedEdition = -1;       // NewSanpin as read; -1 when it could not be read
    bool vat = false;             // NDS
    QString vatPercent;           // NDS_PR as typed; empty for 0
    bool dishOutputs = true;      // Galka
    bool cardRequisites = false;  // DopRekvizit
    bool cardPerPage = true;      // TKlist
    QString timeout;              // TaimOut as typed
    // Per-user choices
    bool dishVolumes = true;      // User/sumBludOb
    bool portionQuantity = true;  // User/ChOdin
    bool planMenuLocked = false;  // User/zapretPlM
    bool autoComposition = true;  // User/ispAvtRas
    bool approvalVisas = true;    // User/PrintPMSogls
    int roundingDigits = 3;       // Settings/tochOkrugl (written to User/tochOkrugl too), 1..5
    QString updateService;        // Settings/UpdateService
    QString login;                // Settings/Логин
    QString password;             // Settings/Пароль, clear
};

// What a save changed, for the effects that follow it.
struct SettingsChanges {
    bool store = false;
    bool seasonality = false;
    bool edition = false;
    bool passwordKept = false;  // the password could not be kept; the stored one stays
    // False when a value could not be stored (the settings file or the INF row refused it);
    // `failure` then says what, and nothing that follows a save may act on the values.
    bool saved = true;
    QString failure;
};

// Reads the settings: the INF fields of the working database while one is open.
ProgramSettings LoadProgramSettings();
// Writes the settings: the credentials always (empty ones too: they are asked for only by the
// commands that use them), the rest while a database is open. When the edition changed, the
// vitamin list of the new edition is written in the INF row's transaction: both or neither.
SettingsChanges SaveProgramSettings(const ProgramSettings& values);

// The leading number of a typed text, "," read as "."; 0 when the text starts with none.
double LeadingNumber(const QString& text);
