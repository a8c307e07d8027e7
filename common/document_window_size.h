#pragma once

#include <QPoint>
#include <QSize>
#include <optional>

class QWidget;

// The size a document window (a window of the main window's document area) opens at, and the
// size it is remembered at between openings (section User, "DocWindow" followed by its mode,
// as "width,height" in twips).

// The size of the inside of a new window of `mode` in a document area of `area` pixels: the
// size it was last closed at, else the size the window gave itself while it was made, else four
// fifths of the area. Never smaller than 6000 by 3000 twips or its layout's minimum, and never
// larger than the area unless that minimum is.
QSize OpeningDocumentWindowSize(const QWidget* window, int mode, const QSize& area);

// The remembered size of windows of `mode`, in pixels; none when nothing (or no usable value)
// is stored.
std::optional<QSize> RememberedDocumentWindowSize(int mode, int dotsPerInch);
void RememberDocumentWindowSize(int mode, const QSize& size, int dotsPerInch);

// The same for windows remembered under a key of their own (section User, `key`).
std::optional<QSize> RememberedWindowSize(const QString& key, int dotsPerInch);
void RememberWindowSize(const QString& key, const QSize& size, int dotsPerInch);

// Where a window of `mode` was last closed, for the windows that reopen where they were
// (section User, "DocPlace" followed by its mode, as "left,top,state": the frame's corner in
// the document area in twips, and 2 when it was maximised, else 0, as the main window keeps
// its state).
struct DocumentWindowPlace {
    QPoint topLeft;  // pixels
    bool maximised = false;
};
std::optional<DocumentWindowPlace> RememberedDocumentWindowPlace(int mode, int dotsPerInch);
void RememberDocumentWindowPlace(int mode, const DocumentWindowPlace& place, int dotsPerInch);
