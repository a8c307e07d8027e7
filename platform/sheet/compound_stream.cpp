#include "platform/sheet/compound_stream.h"

// The container library speaks GLib; its headers stay out of every other source of this layer.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-utils.h>

#include <QFile>
#include <QStringList>

namespace sheet {
namespace {

// Releases a GLib object at the end of a scope.
template <typename T>
struct Owned {
    T* object = nullptr;
    ~Owned() {
        if (object != nullptr) {
            g_object_unref(object);
        }
    }
};

struct ErrorHolder {
    GError* error = nullptr;
    ~ErrorHolder() {
        if (error != nullptr) {
            g_error_free(error);
        }
    }
};

}  // namespace

bool ReadCompoundStream(const QString& path, const QStringList& names, qint64 maxBytes,
                        QByteArray* stream, QString* error) {
    static const bool initialised = [] {
        gsf_init();
        // The container library warns on stderr about every oddity of a damaged file; the
        // caller reports the file as unreadable instead.
        g_log_set_handler("libgsf:msole",
                          GLogLevelFlags(G_LOG_LEVEL_WARNING | G_LOG_LEVEL_MESSAGE),
                          [](const gchar*, GLogLevelFlags, const gchar*, gpointer) {}, nullptr);
        return true;
    }();
    (void)initialised;
    ErrorHolder failure;
    Owned<GsfInput> file{gsf_input_stdio_new(QFile::encodeName(path).constData(), &failure.error)};
    if (file.object == nullptr) {
        *error = QStringLiteral("Не удалось открыть файл ") + path;
        return false;
    }
    Owned<GsfInfile> container{gsf_infile_msole_new(file.object, &failure.error)};
    if (container.object == nullptr) {
        *error = QStringLiteral("Файл не является книгой xls: ") + path;
        return false;
    }
    Owned<GsfInput> found;
    for (const QString& name : names) {
        found.object = gsf_infile_child_by_name(container.object, name.toUtf8().constData());
        if (found.object != nullptr) {
            break;
        }
    }
    if (found.object == nullptr) {
        *error = QStringLiteral("В файле нет книги xls: ") + path;
        return false;
    }
    const gsf_off_t size = gsf_input_size(found.object);
    if (size < 0 || size > maxBytes) {
        *error = QStringLiteral("Книга %1 слишком велика").arg(path);
        return false;
    }
    stream->resize(static_cast<qsizetype>(size));
    if (size > 0 &&
        gsf_input_read(found.object, static_cast<size_t>(size),
                       reinterpret_cast<guint8*>(stream->data())) == nullptr) {
        *error = QStringLiteral("Не удалось прочитать книгу ") + path;
        return false;
    }
    return true;
}

}  // namespace sheet
