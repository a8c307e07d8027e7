#pragma once

#include <QString>

// The page of program changes shown by the update information window, built from the list the
// update service sends: entries of versions, newest first, each behind a line-break tag "<br…"
// and a three-character tag before its version number.
namespace services {

// Entities decoded (&amp; first, then &lt; and &gt;), the entries from the running `version`
// on cut off at the "<br" before it (the version matched as a whole number: 2.1.4 is not found
// in 2.1.45 or 12.1.4), wrapped as an HTML page, every anchor replaced by its inner text and
// the link text "Смотреть все изменения >>" removed.
QString BuildUpdatePage(const QString& changes, const QString& version);

}  // namespace services
