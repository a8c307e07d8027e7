#pragma once

#include <QDate>

#include "platform/jet/database.h"

class QWidget;

// The main window's "Параметры автозаказа" (mnuAvtPrich): the settings window, and after OK,
// while store accounting is kept, the reminder that an order is due with its write-off of
// expired lots and the order run, each document shown in the store document editor.
void RegisterOrderCommands();

void ShowOrderSettings(jet::Database& database, QWidget* parent);

// The reminder and the run with their windows.
void RemindAndRunAutoOrder(jet::Database& database, QWidget* parent, const QDate& today);
