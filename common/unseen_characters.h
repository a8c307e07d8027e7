#pragma once

#include <QString>

// Characters a name must not hold: the C0 and C1 controls (DEL included), which are stored but
// not seen, and the bidirectional controls (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066
// to U+2069), which turn what follows them around on screen and on paper: "3,2%" shows as
// "%2,3". A text of several lines may keep its line breaks and tabs.
enum class LineBreaks { Refused, Allowed };

bool HoldsUnseenCharacters(const QString& text, LineBreaks lineBreaks = LineBreaks::Refused);

// `text` with each such character written as U+FFFD, so that a message echoing it reads straight.
QString UnseenCharactersShown(const QString& text, LineBreaks lineBreaks = LineBreaks::Refused);

// What a field holding such a character is refused with, in the words of any value its field
// cannot hold; each such character is echoed as U+FFFD, so the message itself reads straight.
QString UnseenCharactersMessage(const QString& text, const QString& caption,
                                LineBreaks lineBreaks = LineBreaks::Refused);
