#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStringList>
#include <optional>
#include <vector>

// LibreOffice's own program, or an empty text where it is not installed.
inline QString OfficeProgram() {
    QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (office.isEmpty()) {
        office = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    }
    return office;
}

// Converts `files` to PDF into `outputFolder` with LibreOffice in one run, its profile kept in
// `profileFolder`; the error output, or an empty text when it ended well.
inline QString ConvertToPdf(const QString& office, const QStringList& files,
                            const QString& outputFolder, const QString& profileFolder) {
    QProcess convert;
    convert.start(office,
                  QStringList{QStringLiteral("--headless"),
                              QStringLiteral("-env:UserInstallation=file://") + profileFolder,
                              QStringLiteral("--convert-to"), QStringLiteral("pdf"),
                              QStringLiteral("--outdir"), outputFolder} +
                      files);
    if (!convert.waitForFinished(600000)) {
        convert.kill();
        convert.waitForFinished();
        return QStringLiteral("LibreOffice did not end in time");
    }
    if (convert.exitStatus() != QProcess::NormalExit || convert.exitCode() != 0) {
        return QString::fromUtf8(convert.readAllStandardError());
    }
    return QString();
}

// The PDF beside `outputFolder` that LibreOffice made of `file`.
inline QString PdfOf(const QString& file, const QString& outputFolder) {
    return QDir(outputFolder).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".pdf"));
}

// The pages of a PDF as LibreOffice writes one (its page objects uncompressed); -1 when the
// file cannot be read or is no PDF.
inline int PdfPageCount(const QString& path) {
    QFile pdf(path);
    if (!pdf.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray bytes = pdf.readAll();
    if (!bytes.startsWith("%PDF")) {
        return -1;
    }
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page(?![a-zA-Z])"));
    return static_cast<int>(QString::fromLatin1(bytes).count(page));
}

// The text of each page of a PDF as poppler's pdftotext reads it, in the order the pages were
// drawn; none where pdftotext is not installed or cannot read the file (`error` says which).
inline std::optional<QStringList> PdfPageTexts(const QString& path, QString* error) {
    const QString reader = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (reader.isEmpty()) {
        *error = QStringLiteral("pdftotext is not installed");
        return std::nullopt;
    }
    QProcess read;
    read.start(reader, {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"),
                        path, QStringLiteral("-")});
    if (!read.waitForFinished(60000) || read.exitStatus() != QProcess::NormalExit ||
        read.exitCode() != 0) {
        read.kill();
        *error = QStringLiteral("pdftotext cannot read ") + path + QStringLiteral(": ") +
                 QString::fromUtf8(read.readAllStandardError());
        return std::nullopt;
    }
    // A form feed ends each page.
    QStringList pages = QString::fromUtf8(read.readAllStandardOutput()).split(u'\f');
    if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) {
        pages.removeLast();
    }
    return pages;
}

// The pages' texts of each of `files` as LibreOffice prints them, converted in one run under
// `folder`; none where LibreOffice or pdftotext is missing or the conversion fails (`error`
// says which, `missing` whether a program is not installed).
inline std::optional<std::vector<QStringList>> OfficePageTexts(const QStringList& files,
                                                               const QString& folder,
                                                               QString* error, bool* missing) {
    *missing = true;
    const QString office = OfficeProgram();
    if (office.isEmpty()) {
        *error = QStringLiteral("LibreOffice is not installed");
        return std::nullopt;
    }
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        *error = QStringLiteral("pdftotext is not installed");
        return std::nullopt;
    }
    *missing = false;
    const QString pdfFolder = folder + QStringLiteral("/pdf");
    *error = ConvertToPdf(office, files, pdfFolder, folder + QStringLiteral("/office"));
    if (!error->isEmpty()) {
        return std::nullopt;
    }
    std::vector<QStringList> texts;
    for (const QString& file : files) {
        std::optional<QStringList> pages = PdfPageTexts(PdfOf(file, pdfFolder), error);
        if (!pages) {
            return std::nullopt;
        }
        texts.push_back(std::move(*pages));
    }
    return texts;
}

// The first of `pages` that holds `text`, or -1.
inline int PageHolding(const QStringList& pages, const QString& text) {
    for (int p = 0; p < pages.size(); ++p) {
        if (pages[p].contains(text)) {
            return p;
        }
    }
    return -1;
}
