#pragma once

// Once the working database is open: names the main recipe collection in INF.nazvSbornik
// ("160 блюд, мет. указания, Москва") when no collection is named there yet. Failures leave
// INF as it was, silently.
void DefaultCollectionName();
