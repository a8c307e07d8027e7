#include "platform/sheet/face_lines.h"

#include <QByteArray>
#include <QFont>
#include <QGuiApplication>
#include <QRawFont>
#include <QtEndian>
#include <map>
#include <tuple>

namespace sheet {
namespace {

// A big-endian field of a font table; 0 past its end.
int Signed16(const QByteArray& table, qsizetype offset) {
    return offset + 2 <= table.size() ? qFromBigEndian<qint16>(table.constData() + offset) : 0;
}
int Unsigned16(const QByteArray& table, qsizetype offset) {
    return offset + 2 <= table.size() ? qFromBigEndian<quint16>(table.constData() + offset) : 0;
}

std::optional<FaceLine> MeasureFaceLine(const CellStyle& style) {
    QFont font(style.fontName);
    font.setPointSizeF(style.fontSize > 0 ? style.fontSize : 10.0);
    font.setBold(style.bold);
    font.setItalic(style.italic);
    const QRawFont raw = QRawFont::fromFont(font);
    const QByteArray head = raw.fontTable("head");
    const QByteArray hhea = raw.fontTable("hhea");
    const QByteArray os2 = raw.fontTable("OS/2");
    const int unitsPerEm = Unsigned16(head, 18);
    if (unitsPerEm <= 0) {
        return std::nullopt;
    }
    double ascent = Signed16(hhea, 4);
    double descent = -Signed16(hhea, 6);
    if (!os2.isEmpty()) {
        if (ascent == 0 && descent == 0) {
            ascent = Unsigned16(os2, 74);
            descent = Unsigned16(os2, 76);
        }
        constexpr int kUseTypoMetrics = 1 << 7;
        const int typoAscender = Signed16(os2, 68);
        const int typoDescender = Signed16(os2, 70);
        if ((Unsigned16(os2, 62) & kUseTypoMetrics) != 0 && typoAscender != 0) {
            ascent = typoAscender;
            descent = -typoDescender;
        }
    }
    if (ascent + descent <= 0) {
        return std::nullopt;
    }
    return FaceLine{ascent / unitsPerEm, descent / unitsPerEm};
}

}  // namespace

std::optional<FaceLine> OfficeFaceLine(const CellStyle& style) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return std::nullopt;
    }
    thread_local std::map<std::tuple<QString, bool, bool>, std::optional<FaceLine>> known;
    const auto key = std::tuple{style.fontName, style.bold, style.italic};
    const auto found = known.find(key);
    if (found != known.end()) {
        return found->second;
    }
    return known.emplace(key, MeasureFaceLine(style)).first->second;
}

}  // namespace sheet
