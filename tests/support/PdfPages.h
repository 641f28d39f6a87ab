// Pages of a PDF file: counted by its page objects, and read as text by
// pdftotext (which the set-up installs).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// Pages counted by their page objects (the page tree's own "/Type /Pages"
// nodes left out); -1 when the file cannot be read.
inline int PdfPageCount(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray bytes = file.readAll();
    int pages = 0;
    for (qsizetype at = bytes.indexOf("/Type /Page"); at >= 0; at = bytes.indexOf("/Type /Page", at + 1))
        if (bytes.mid(at + 11, 1) != "s")
            ++pages;
    return pages;
}

// The text of each page, laid out as printed. A missing tool or an unreadable
// file is an error (`error` says which), never an empty document that passes.
inline QStringList PdfPageTexts(const QString &path, QString &error)
{
    error.clear();
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        error = QStringLiteral("pdftotext is not installed (scripts/install-deps.sh)");
        return {};
    }
    QProcess process;
    process.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        error = QStringLiteral("pdftotext could not read %1: %2")
                    .arg(path, QString::fromLocal8Bit(process.readAllStandardError()));
        return {};
    }
    QStringList pages = QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\f'));
    if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
        pages.removeLast();
    return pages;
}

// A page's lines without their layout: trimmed, blank ones dropped.
inline QStringList PdfPageLines(const QString &page)
{
    QStringList lines = page.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    lines.removeAll(QString());
    return lines;
}
